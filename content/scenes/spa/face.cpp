// The spa model and the face issues drawn over her face.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/drawing.hpp"
#include "content/scenes/spa/parts.hpp"

namespace content::spa {
using art::darker;
using art::lighter;
using art::Rgb;
using art::set_color;
using model::Box;

namespace {

// In head units, as x, y, width and height. At spa_head's scale of 1.3 the picture covers 390 x
// 448.5 units of the scene.
constexpr Box model_region{-50, -40, 300, 345};

// The lowest hairline of the three girls' hair: what lies above it is under someone's fringe.
double hairline(double x) {
    // y grows downwards, so the largest value is the lowest hairline. Starting from 0 means the
    // result is never above y 0, even where every hairline is.
    double y = 0;
    for (const model::Look& look : model::looks())
        y = std::max(y, model::hairline_y(look.default_hair, x));
    return y;
}

// Clips to the face oval below every girl's fringe.
void clip_open_face(cairo_t* cr) {
    // Two clips are intersected: the oval, then a polygon that follows the fringe. A clip can only
    // shrink until the context is restored, so callers wrap this in a save and restore if they
    // draw anything else afterwards. The path is left empty.
    cairo_new_path(cr);
    model::face_oval_path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The first line_to after new_path acts as a move_to, so the polygon needs no separate start.
    // The extra 1.5 keeps a small gap below the hair.
    for (double x = 15; x <= 185; x += 2)
        cairo_line_to(cr, x, hairline(x) + 1.5);
    // The lower corners lie well below the chin, so only the fringe edge of this polygon cuts into
    // the face.
    cairo_line_to(cr, 185, 260);
    cairo_line_to(cr, 15, 260);
    cairo_close_path(cr);
    cairo_clip(cr);
}
// Spans both eyes, which are centred at x 70 and 130. Every girl and every frame uses this one
// box, so the frames can be swapped without the lids shifting.
constexpr Box eyelids_region{44, 98, 112, 50};

// An ellipse that fades to nothing at its rim. Circle and gradient are both made at radius 1 and
// stretched together by the scale, so the fade follows the ellipse. Neither rx nor ry may be zero,
// since cairo cannot invert such a scale and puts the context into an error state.
void soft_blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Painted from back to front: the head covers the top of the body, and the hair comes last so that
// the fringe lies over the face.
void draw_model(cairo_t* cr, const model::Look& look) {
    model::draw_body(cr, look);
    model::draw_head(cr, look);
    model::draw_hair(cr, look.default_hair);
}

// The slant of stray hair n (1..40). The hairs stand 20 along and above each brow, a few straying
// below (their places are in the layout); the slant follows the same random draws that chose
// each place.
double stray_hair_slant(int n) {
    // Each hair has its own seed, so its slant can be worked out alone and is the same in every
    // run. The draws below must keep their number and order, or the slants no longer belong to the
    // places in the layout.
    art::Rng rng(static_cast<std::uint32_t>(n) * 7919u + 3u);
    const bool right = n <= 20;
    // The column within the brow, 0 to 19, which puts the hairs 2 units apart. Hair 24 is on the
    // left brow with k = 3, so x is 130 - 19 + 6 = 117, give or take 0.8, and it is one of the
    // hairs that stray below.
    const int k = (n - 1) % 20;
    const double cx = right ? 70 : 130;
    const double x = cx - 19 + k * 2.0 + rng.range(-0.8, 0.8);
    const double u = (x - cx) / 20;
    const double brow_top = 100 + 2.5 * u * u;
    const bool below = k % 4 == 3;
    // Drawn for the hairs below the brow too, so that the random sequence stays in step. The
    // result also depends on hairline(), so a change to a girl's default hair can alter which
    // hairs take the extra draw and with it their slant.
    const double above = brow_top - 3 - rng.range(0, 5);
    // A hair that would lie under the fringe strays below the brow instead.
    if (below || above - 6 < hairline(x))
        rng.range(0, 3);  // how far below the brow it strays
    // A negative angle tips the hair's upper end to the left, so the hairs of both brows tend to
    // lean outwards. On the right brow the slant lies between -0.75 and 0.15, so a few lean
    // slightly inwards.
    const double lean = right ? -1 : 1;
    return lean * rng.range(0.1, 0.5) + rng.range(-0.25, 0.25);
}

// One hair as its own small picture (w x h), a tapered curved stroke.
void paint_hair(cairo_t* cr, double w, double h, Rgb color, double angle) {
    cairo_save(cr);
    // With the origin in the middle of the canvas the hair turns about its own centre, and at 84%
    // of the height it leaves some room for the tilt.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, h * 0.42);
    cairo_curve_to(cr, 0.8, h * 0.1, 0.6, -h * 0.2, 0.2, -h * 0.42);
    set_color(cr, color);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void add_eyebrow_hairs(Catalogue& c, const model::Look& look) {
    for (int n = 1; n <= 40; ++n) {
        const Rgb color = darker(look.brow, 0.1);
        // Colour and slant are worked out here and copied into the painter, so it refers to
        // neither the loop variable nor the look. Hair n has the same slant for every girl; only
        // the colour differs.
        c.add({std::string(look.name) + "_eyebrow_hair_" + std::to_string(n) + ".png",
               [color, angle = stray_hair_slant(n)](cairo_t* cr, double w, double h) {
                   paint_hair(cr, w, h, color, angle);
               }});
    }
}

// A soft swelling under the eye: a pale, puffed-up bag of skin, a warm shade just beneath it
// and a faint crease; no red that could read as a bruise.
void draw_puffy(cairo_t* cr, bool right) {
    const double cx = right ? 70 : 130;
    // The shade goes first so that the skin blob, 5 units higher, leaves only its lower rim
    // showing. It reaches down to 151 + 7 = 158, exactly the bottom of the region given in
    // add_face_issues(), so a lower or taller blob would be cut off.
    soft_blob(cr, cx, 151, 19, 7, art::hex(0xD9A08A), 0.3);   // the shade under the bag
    soft_blob(cr, cx, 146, 18, 7, art::hex(0xFFE3D4), 0.75);  // the puffed-up skin
    soft_blob(cr, cx - 2, 144, 10, 3, art::white, 0.35);      // its shine
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 14, 150);
    cairo_curve_to(cr, cx - 6, 154.5, cx + 6, 154.5, cx + 14, 150);
    set_color(cr, art::hex(0xC48A78), 0.4);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A smudge of mud wiped on with a finger: a few overlapping streaks along one slant, darker
// where the mud lies thick, with a drier, lighter edge.
void mud_smudge(cairo_t* cr, double x, double y, double length, double width, double angle) {
    const Rgb mud = art::hex(0x8A5A32), wet = art::hex(0x5E3A1E), dry = art::hex(0xB08458);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    soft_blob(cr, 0, 0, length * 0.62, width * 0.75, dry, 0.45);
    // The streaks sit at -0.3, 0 and 0.3 of the length and each reaches 0.32 further, so together
    // they end at 0.62, level with the dry edge. For a length of 30 that is 18.6 units either way.
    // The last one is shifted to the other side of the line, which makes the outline uneven.
    for (const double k : {-0.3, 0.0, 0.3})
        soft_blob(cr, length * k, width * 0.12 * (k > 0 ? 1 : -1), length * 0.32, width * 0.42, mud,
                  0.7);
    soft_blob(cr, -length * 0.1, 0, length * 0.2, width * 0.25, wet, 0.55);
    cairo_restore(cr);
}

void draw_dirt(cairo_t* cr) {
    cairo_save(cr);
    clip_open_face(cr);
    struct Smudge {
        double x, y, length, width, angle;
    };
    for (const Smudge s :
         {Smudge{128, 82, 30, 13, -0.35}, Smudge{150, 96, 16, 8, 0.6}, Smudge{100, 152, 12, 6, 0.2},
          Smudge{48, 178, 26, 15, 0.5}, Smudge{152, 172, 28, 14, -0.5},
          Smudge{140, 196, 16, 9, 0.3}, Smudge{62, 198, 14, 8, -0.4}}) {
        mud_smudge(cr, s.x, s.y, s.length, s.width, s.angle);
    }
    // Splashes of mud around the smudges.
    art::Rng rng(41);
    // At most 26 splashes: a rejected one is not replaced. It also skips the radius draw, so
    // moving the limits below changes all the splashes after it.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(40, 160), y = rng.range(55, 205);
        // Clears the eye band from y 112 to 144 and, below y 170, the mouth from x 74 to 126. A
        // splash at (100, 180) is dropped and one at (100, 150) stays. Only the centre is tested.
        if (std::fabs(y - 128) < 16 || (std::fabs(x - 100) < 26 && y > 170))
            continue;  // keep eyes and lips clear
        cairo_arc(cr, x, y, rng.range(0.8, 2.0), 0, 2 * M_PI);
        set_color(cr, art::hex(0x6E4526), 0.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_freckles(cairo_t* cr) {
    art::Rng rng(77);
    const Rgb brown = art::hex(0x95552F);
    for (int i = 0; i < 46; ++i) {
        // Two cheek clusters and a band over the nose.
        const int zone = i % 3;
        const double cx = zone == 0 ? 60 : zone == 1 ? 140 : 100;
        // Cheek freckles fall within 20 units of x 60 or 140 and nose freckles within 18 of x 100.
        // With the largest radius of 1.9 they span x 38.1 to 161.9 and y 137.1 to 168.9, just
        // inside the region in add_face_issues(), so a wider spread needs a larger region.
        const double x = cx + rng.range(-20, 20) * (zone == 2 ? 0.9 : 1);
        const double y = (zone == 2 ? 148 : 158) + rng.range(-9, 9);
        cairo_arc(cr, x, y, rng.range(1.0, 1.9), 0, 2 * M_PI);
        set_color(cr, brown, rng.range(0.45, 0.75));
        cairo_fill(cr);
    }
}

void draw_mist(cairo_t* cr) {
    cairo_save(cr);
    clip_open_face(cr);
    // The blob spans x 20 to 180 and y 35 to 225, which is exactly the picture's region, so its
    // fade ends at the canvas edge instead of being cut.
    soft_blob(cr, 100, 130, 80, 95, art::hex(0xDDF2FF), 0.5);
    art::Rng rng(9);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(30, 170), y = rng.range(45, 215);
        cairo_arc(cr, x, y, rng.range(0.8, 2.2), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.4, 0.8));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Foam, scrub and gel spread over the face oval, a little beyond its edge (the paint mask trims
// them to the face).
void draw_foam(cairo_t* cr) {
    cairo_save(cr);
    clip_open_face(cr);
    cairo_new_path(cr);
    model::face_oval_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    art::Rng rng(5);
    for (int i = 0; i < 90; ++i) {
        // The square root spreads the bubbles evenly over the area; without it they would crowd in
        // the middle. A draw of 0.25 gives d = 0.5, so a quarter of the bubbles falls within half
        // the radius, which is a quarter of the oval.
        const double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next());
        const double x = 100 + 78 * d * std::cos(a), y = 130 + 94 * d * std::sin(a);
        const double r = rng.range(3, 9);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        // Keeps the circle for the outline. The stroke then clears it, so the glint's arc is not
        // joined to the bubble by a line.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.72, 0.82, 0.95, 0.8);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.8, 0.92, 1, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_scrub(cairo_t* cr) {
    cairo_save(cr);
    clip_open_face(cr);
    cairo_new_path(cr);
    model::face_oval_path(cr);
    art::set_vertical_gradient(cr, 40, 220, art::hex(0xD9F5C8), art::hex(0xB7E6A0), 0.92);
    cairo_fill(cr);
    art::Rng rng(6);
    for (int i = 0; i < 260; ++i) {
        // The same even spread as in draw_foam(), reaching 2 units further out; the clip cuts off
        // the grains that cross the face's edge.
        const double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next());
        const double x = 100 + 80 * d * std::cos(a), y = 130 + 96 * d * std::sin(a);
        cairo_arc(cr, x, y, rng.range(0.7, 1.8), 0, 2 * M_PI);
        const bool light = rng.next() < 0.5;
        if (light)
            cairo_set_source_rgba(cr, 1, 1, 0.92, 0.9);
        else
            cairo_set_source_rgba(cr, 0.45, 0.62, 0.32, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_gel(cairo_t* cr) {
    cairo_save(cr);
    clip_open_face(cr);
    cairo_new_path(cr);
    model::face_oval_path(cr);
    // The inner circle is off centre, up and to the left, so the gel looks lit from there, and it
    // grows denser towards the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(85, 100, 10, 100, 130, 110);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.78, 0.93, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.42, 0.7, 0.98, 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Glossy streaks.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 52, 90);
    cairo_curve_to(cr, 58, 70, 72, 58, 90, 52);
    cairo_move_to(cr, 150, 160);
    cairo_curve_to(cr, 148, 175, 140, 188, 128, 198);
    cairo_stroke(cr);
    art::Rng rng(8);
    for (int i = 0; i < 24; ++i) {
        const double x = rng.range(40, 160), y = rng.range(50, 210);
        cairo_arc(cr, x, y, rng.range(1.2, 3.0), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Adds the .png ending and ties the picture to spa_head, so the draw functions work in head units
// and `region` says which part of the head the canvas shows.
void add(Catalogue& c, const std::string& key, const Box& region,
         std::function<void(cairo_t*)> draw) {
    c.add(model::head_record(key + ".png", spa_head, region, std::move(draw)));
}

}  // namespace

// Opens the file-local clip to face_paint_mask(), so the paint masks and the face pictures share
// one edge.
void clip_to_open_face(cairo_t* cr) {
    clip_open_face(cr);
}

// An under-eye gel patch: a soft crescent.
static void strip_path(cairo_t* cr, double cx, double cy, double s) {
    // At s = 1 and cy = 144 the lower edge is at y 157 and half of the 1.6 outline takes it to
    // 157.8, just inside the region's 158.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 27 * s, cy - 8 * s);
    cairo_curve_to(cr, cx - 12 * s, cy - 1 * s, cx + 12 * s, cy - 1 * s, cx + 27 * s, cy - 8 * s);
    cairo_curve_to(cr, cx + 30 * s, cy + 2 * s, cx + 14 * s, cy + 13 * s, cx, cy + 13 * s);
    cairo_curve_to(cr, cx - 14 * s, cy + 13 * s, cx - 30 * s, cy + 2 * s, cx - 27 * s, cy - 8 * s);
    cairo_close_path(cr);
}

void draw_strip(cairo_t* cr, double cx, double cy, double s) {
    strip_path(cr, cx, cy, s);
    cairo_save(cr);
    art::set_vertical_gradient(cr, cy - 8 * s, cy + 13 * s, art::lighter(art::mint, 0.4), art::mint,
                               0.9);
    cairo_fill_preserve(cr);
    set_color(cr, darker(art::mint, 0.35));
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
    cairo_restore(cr);
    art::radial_highlight(cr, cx - 10 * s, cy + 1 * s, 7 * s, 0.6);
    art::sparkle(cr, cx + 12 * s, cy + 3 * s, 4 * s, art::white, 0.9);
}

void draw_cucumber(cairo_t* cr, double cx, double cy, double r) {
    const Rgb rind = art::hex(0x3E9A4A), flesh = art::hex(0xCFF0A8);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    art::fill_and_outline(cr, rind, r * 0.07);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.86);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.99, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, flesh.r, flesh.g, flesh.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Seeds in a ring.
    for (int i = 0; i < 8; ++i) {
        // Eight seeds, 45 degrees apart. Turning by the same angle points each seed's long side
        // away from the centre.
        const double a = i * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, cx + r * 0.42 * std::cos(a), cy + r * 0.42 * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.12, r * 0.06);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Cairo does not save the path along with the state, so the stretched seed survives the
        // restore and is filled after it.
        cairo_restore(cr);
        set_color(cr, art::hex(0xE8F7D0));
        cairo_fill(cr);
    }
    art::radial_highlight(cr, cx - r * 0.35, cy - r * 0.35, r * 0.35, 0.5);
}

void add_models(Catalogue& c) {
    // The painters hold the look by reference, so the looks must stay in place for as long as a
    // painter can still run.
    for (const model::Look& look : model::looks())
        add(c, "model_" + std::string(look.name), model_region,
            [&look](cairo_t* cr) { draw_model(cr, look); });
    for (const model::Look& look : model::looks())
        for (int frame = 1; frame <= 5; ++frame)
            add(c, std::string(look.name) + "_eyelids_" + std::to_string(frame), eyelids_region,
                [&look, frame](cairo_t* cr) { model::draw_eyelids(cr, look, frame); });
    for (const model::Look& look : model::looks())
        add_eyebrow_hairs(c, look);
}

void add_face_issues(Catalogue& c) {
    // Right and left are the girl's own: her right eye is at x 70, on the left of the picture.
    add(c, "eye_puffy_right", {46, 134, 48, 24}, [](cairo_t* cr) { draw_puffy(cr, true); });
    add(c, "eye_puffy_left", {106, 134, 48, 24}, [](cairo_t* cr) { draw_puffy(cr, false); });
    add(c, "eye_strip_right", {40, 134, 60, 24}, [](cairo_t* cr) { draw_strip(cr, 70, 144, 1.0); });
    add(c, "eye_strip_left", {100, 134, 60, 24},
        [](cairo_t* cr) { draw_strip(cr, 130, 144, 1.0); });
    add(c, "eye_right_cucumber", {46, 104, 48, 48},
        [](cairo_t* cr) { draw_cucumber(cr, 70, 128, 23); });
    add(c, "eye_left_cucumber", {106, 104, 48, 48},
        [](cairo_t* cr) { draw_cucumber(cr, 130, 128, 23); });
    add(c, "dirt", model::face_box, draw_dirt);
    add(c, "freckles", {36, 136, 128, 34}, draw_freckles);
    add(c, "mist", {20, 35, 160, 190}, draw_mist);
    // The three masks share face_mask_region because face_paint_mask() is framed by it, and their
    // keys must match face_mask_pictures, which write_paint_masks() uses to look them up.
    add(c, "cleanser_mask", face_mask_region, draw_foam);
    add(c, "exfoliator_mask", face_mask_region, draw_scrub);
    add(c, "gel_mask", face_mask_region, draw_gel);
}

}  // namespace content::spa
