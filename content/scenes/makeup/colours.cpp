// The painted colour pictures of the makeup scene, each already shaped and placed on the face,
// and the contact lenses.
#include <cmath>
#include <string>

#include "content/scenes/makeup/parts.hpp"

namespace content::makeup {
using art::darker;
using art::lighter;
using art::Rgb;
using art::set_color;
using model::Box;

namespace {

struct Point {
    double x, y;
};

// The upper lid line of an eye, from the inner corner (u = 0) to the outer corner (u = 1).
Point lid_point(bool right, double u) {
    // The right eye lies at the smaller x, so s = -1 mirrors the offsets and u = 0 stays the
    // corner nearest the nose on both sides. The control points equal the first curve in
    // draw_eyeliner; change them together or lashes and glitter leave the line.
    const Box b = right ? model::right_eye_box : model::left_eye_box;
    const double cx = b.center_x(), cy = b.center_y(), s = right ? -1 : 1;
    const Point p0{cx - 20 * s, cy + 1}, p1{cx - 11 * s, cy - 14}, p2{cx + 10 * s, cy - 15},
        p3{cx + 20 * s, cy - 1};
    const double v = 1 - u;
    // This is the cubic Bezier formula, meant for u from 0 to 1. At u = 0.5 the weights are 1/8,
    // 3/8, 3/8 and 1/8, so y is cy + (1 - 42 - 45 - 1) / 8, about 10.9 above the eye's centre.
    return {v * v * v * p0.x + 3 * v * v * u * p1.x + 3 * v * u * u * p2.x + u * u * u * p3.x,
            v * v * v * p0.y + 3 * v * v * u * p1.y + 3 * v * u * u * p2.y + u * u * u * p3.y};
}

// The region is in head units and fixes both the picture's size and its place on the face.
// Anything drawn outside it is lost, so a larger shape needs a larger region in add_colours.
void add(Catalogue& c, const std::string& key, const Box& region,
         std::function<void(cairo_t*)> draw) {
    c.add(model::head_record(key + ".png", makeup_head, region, std::move(draw)));
}

const char* side_name(bool right) {
    return right ? "_right" : "_left";
}

// The eyeliner box {42, 108, 56, 24} covers x 42 to 98. Its mirror starts at 200 - 42 - 56 = 102
// and covers 102 to 158.
Box sided(const Box& right_box, bool right) {
    // Mirror a right-side region about the face's centre line (x = 100).
    return right ? right_box
                 : Box{200 - right_box.x - right_box.w, right_box.y, right_box.w, right_box.h};
}

// ------------------------------------------------------------------ eyeliner

void draw_eyeliner(cairo_t* cr, bool right, Rgb color, bool glitter) {
    const Box b = right ? model::right_eye_box : model::left_eye_box;
    const double cx = b.center_x(), cy = b.center_y(), s = right ? -1 : 1;
    cairo_save(cr);
    cairo_new_path(cr);
    // The outline goes out along the lid, up to the wing's tip, and back along a higher curve. The
    // gap between the two lid curves is the liner's thickness, widest over the middle and thin at
    // the inner corner.
    cairo_move_to(cr, cx - 20 * s, cy + 1);
    cairo_curve_to(cr, cx - 11 * s, cy - 14, cx + 10 * s, cy - 15, cx + 20 * s, cy - 1);
    // The wing.
    cairo_curve_to(cr, cx + 23 * s, cy - 4, cx + 25 * s, cy - 7, cx + 28 * s, cy - 10);
    cairo_curve_to(cr, cx + 23 * s, cy - 9, cx + 20 * s, cy - 9, cx + 17 * s, cy - 9);
    cairo_curve_to(cr, cx + 8 * s, cy - 20, cx - 11 * s, cy - 18, cx - 20 * s, cy - 1);
    cairo_close_path(cr);
    set_color(cr, color);
    // The path must survive the fill because the darker edge below strokes the same shape.
    cairo_fill_preserve(cr);
    set_color(cr, darker(color, 0.3));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // A thin gloss along the line.
    cairo_move_to(cr, cx - 8 * s, cy - 14.5);
    cairo_curve_to(cr, cx, cy - 16, cx + 8 * s, cy - 15, cx + 14 * s, cy - 10);
    set_color(cr, lighter(color, 0.6), 0.7);
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (glitter) {
        // Each eye gets its own seed so that the specks are not copies of each other. They are
        // lifted 0.5 to 2.5 units from the lid line, which puts them on the liner rather than on
        // the eye.
        art::Rng rng(right ? 3 : 4);
        for (int i = 0; i < 14; ++i) {
            const Point p = lid_point(right, rng.range(0.05, 0.95));
            cairo_arc(cr, p.x + rng.range(-1, 1), p.y - rng.range(0.5, 2.5), 0.6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.85, 0.95);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// ------------------------------------------------------------------ mascara

void lash(cairo_t* cr, Point base, double angle, double length, double curl, double width) {
    // The vector (dy, -dx) is at right angles to the lash, so curl pushes the tip sideways without
    // changing its reach along the angle. Pointing straight up with length 10 and curl 2, the tip
    // lands 10 up and 2.8 to the left. The caller sets the colour and cap and clears the path.
    const double dx = std::cos(angle), dy = std::sin(angle);
    cairo_move_to(cr, base.x, base.y);
    cairo_curve_to(cr, base.x + dx * length * 0.5, base.y + dy * length * 0.5,
                   base.x + dx * length * 0.9 + curl * dy, base.y + dy * length * 0.9 - curl * dx,
                   base.x + dx * length + curl * dy * 1.4, base.y + dy * length - curl * dx * 1.4);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void draw_lashes(cairo_t* cr, bool right, Rgb color, int type) {
    const double s = right ? -1 : 1;
    struct Style {
        int count;
        double length, curl, width;
    };
    const Style styles[] = {
        {10, 6.5, 0.6, 1.1}, {8, 11, 2.4, 1.3}, {13, 8.5, 1.0, 1.9}, {7, 12.5, 1.6, 1.4}};
    // Types count from 1 and the clamp keeps the index within the four rows. Type 2, for example,
    // gives 8 long, strongly curled lashes.
    const Style st = styles[std::clamp(type, 1, 4) - 1];
    cairo_save(cr);
    set_color(cr, color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (type == 3) {  // a thick lash line under the dramatic lashes
        cairo_new_path(cr);
        // After cairo_new_path the first line_to acts as a move_to, so the 21 sampled points need
        // no separate start.
        for (int i = 0; i <= 20; ++i) {
            const Point p = lid_point(right, i / 20.0);
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < st.count; ++i) {
        // Lashes sit in the middle of equal slots over u 0.12 to 1, which keeps the inner corner
        // bare. With 10 lashes the first is at 0.164 and the last at 0.956.
        const double u = 0.12 + 0.88 * (i + 0.5) / st.count;
        const Point p = lid_point(right, u);
        // Up from the lid, leaning out toward the outer corner the further out the lash sits.
        const double angle = -M_PI / 2 + s * (0.15 + 0.9 * u);
        // Lashes grow toward the outer corner: a base length of 6.5 gives about 5.2 for the first
        // of ten and 7.1 for the last.
        const double len = st.length * (0.75 + 0.35 * u);
        cairo_new_path(cr);
        lash(cr, p, angle, len, st.curl * s, st.width);
    }
    if (type == 4) {  // a few lower lashes
        const Box b = right ? model::right_eye_box : model::left_eye_box;
        const double cx = b.center_x(), cy = b.center_y();
        for (int i = 0; i < 4; ++i) {
            // The four lower lashes start 2, 6.5, 11 and 15.5 units outward from the eye's centre.
            // Their roots rise by 0.8 each to follow the lower lid, and they lengthen from 3.5 to
            // 4.7.
            const double x = cx + s * (2 + 4.5 * i);
            cairo_new_path(cr);
            lash(cr, {x, cy + 10.5 - i * 0.8}, M_PI / 2 + s * -0.3, 3.5 + i * 0.4, 0, 0.9);
        }
    }
    cairo_restore(cr);
}

// ------------------------------------------------------------------ eye shadow

void draw_eye_shadow(cairo_t* cr, bool right, Rgb color) {
    const Box b = right ? model::right_eye_box : model::left_eye_box;
    const double cx = b.center_x(), cy = b.center_y(), s = right ? -1 : 1;
    cairo_save(cr);
    // The shadow is built in a separate group because the eye shape is erased from it below.
    // Without the group, that erasing would also cut into whatever was already on the surface.
    cairo_push_group(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 21 * s, cy + 1);
    cairo_curve_to(cr, cx - 12 * s, cy - 23, cx + 12 * s, cy - 25, cx + 24 * s, cy - 2);
    cairo_curve_to(cr, cx + 12 * s, cy - 12, cx - 10 * s, cy - 12, cx - 21 * s, cy + 1);
    cairo_close_path(cr);
    // The gradient runs upward, from strong colour near the lid to almost clear at the top of the
    // shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 2, 0, cy - 25);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    art::Rng rng(right ? 21 : 22);
    for (int i = 0; i < 16; ++i) {
        cairo_arc(cr, cx + rng.range(-16, 16), cy - rng.range(11, 19), rng.range(0.4, 0.9), 0,
                  2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
    // Never over the eye itself.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_new_path(cr);
    model::eye_path(cr, right);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// ------------------------------------------------------------------ blush

void draw_blush(cairo_t* cr, bool right, Rgb color, int n) {
    const double cx = right ? 58 : 142, cy = 165;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle and its gradient are stretched together into an ellipse 40 wide and 26 high.
    // The colour fades to zero alpha at the rim, so the blush has no hard edge. The scale is
    // undone before the heart or sparkle, whose sizes are in head units.
    cairo_scale(cr, 20, 13);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.55, color.r, color.g, color.b, 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Colours 4, 8 and so on get a heart, 3, 7 and so on a sparkle, and the rest stay plain. The
    // offset moves the mark toward the outside of the face.
    if (n % 4 == 0) {  // a little heart on some colours
        cairo_new_path(cr);
        art::heart_path(cr, cx + (right ? -6 : 6), cy - 2, 7);
        art::fill_and_outline(cr, lighter(color, 0.3), 0.8, 0.85);
    } else if (n % 4 == 3) {
        art::sparkle(cr, cx + (right ? -7 : 7), cy - 4, 5, art::white, 0.9);
    }
}

// ------------------------------------------------------------------ lips

void draw_lipstick(cairo_t* cr, Rgb color, bool glitter) {
    cairo_save(cr);
    cairo_new_path(cr);
    model::lips_path(cr);
    art::fill_gradient_and_outline(cr, lighter(color, 0.12), darker(color, 0.08), 176, 197,
                                   darker(color, 0.25), 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 78, 186);
    cairo_curve_to(cr, 90, 189, 110, 189, 122, 186);
    set_color(cr, darker(color, 0.4));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    art::ellipse_path(cr, 100, 192, 9, 2.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_new_path(cr);
    art::ellipse_path(cr, 92, 180, 4, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    if (glitter) {
        // The earlier fills used up the path, so the lips are traced again for the clip. It trims
        // the specks, which are scattered over a plain rectangle, to the shape of the lips and
        // lasts until the restore.
        cairo_new_path(cr);
        model::lips_path(cr);
        cairo_clip(cr);
        art::Rng rng(13);
        for (int i = 0; i < 30; ++i) {
            cairo_arc(cr, rng.range(78, 122), rng.range(176, 197), 0.6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// ------------------------------------------------------------------ contacts

void draw_lenses(cairo_t* cr, Rgb iris) {
    for (bool right : {true, false}) {
        const Box b = right ? model::right_eye_box : model::left_eye_box;
        const double cx = b.center_x(), cy = b.center_y();
        // The save and restore belong inside the loop. Clips only ever shrink, so without the
        // restore the second eye would be clipped by the first and nothing of it would show.
        cairo_save(cr);
        cairo_new_path(cr);
        model::eye_path(cr, right);
        cairo_clip(cr);
        // The inner circle sits 2 units below the outer one's centre, so the light part of the
        // iris is low and the upper part looks shaded.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + 3, 1, cx, cy + 1, 10.5);
        const Rgb in = lighter(iris, 0.35), out = darker(iris, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(p, 0.75, iris.r, iris.g, iris.b);
        cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy + 1, 10.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Fine rays in the iris.
        set_color(cr, darker(iris, 0.2), 0.5);
        cairo_set_line_width(cr, 0.6);
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            // Sixteen rays stand 22.5 degrees apart, from 5.5 to 9.5 units out, just short of the
            // iris edge at 10.5. They collect in one path and are stroked together.
            cairo_move_to(cr, cx + 5.5 * std::cos(a), cy + 1 + 5.5 * std::sin(a));
            cairo_line_to(cr, cx + 9.5 * std::cos(a), cy + 1 + 9.5 * std::sin(a));
        }
        cairo_stroke(cr);
        model::draw_pupil(cr, cx, cy);
        model::shade_under_lid(cr, b);
        cairo_restore(cr);
    }
}

}  // namespace

void add_colours(Catalogue& c) {
    // Colour arrays are indexed from 0 while the names count from 1. The painters capture their
    // numbers by value because they outlive the loops. Here the count is written out, so it must
    // not exceed the array's size, and only eyeliner 7 glitters.
    for (int n = 1; n <= 8; ++n)
        for (bool right : {true, false})
            add(c, "eyeliner_makeup_" + std::to_string(n) + side_name(right),
                sided({42, 108, 56, 24}, right), [n, right](cairo_t* cr) {
                    draw_eyeliner(cr, right, eyeliner_colors[n - 1], n == 7);
                });
    // Four colours, four types and two sides make 32 pictures, such as
    // eyelashes_makeup_color_2_type_3_left.png.
    for (int col = 1; col <= 4; ++col)
        for (int type = 1; type <= 4; ++type)
            for (bool right : {true, false})
                add(c,
                    "eyelashes_makeup_color_" + std::to_string(col) + "_type_" +
                        std::to_string(type) + side_name(right),
                    sided({36, 96, 64, 48}, right), [col, type, right](cairo_t* cr) {
                        draw_lashes(cr, right, mascara_colors[col - 1], type);
                    });
    for (int n = 1; n <= 10; ++n)
        add(c, "lips_makeup_" + std::to_string(n), {74, 172, 52, 28},
            [n](cairo_t* cr) { draw_lipstick(cr, lipstick_colors[n - 1], n == 10); });
    for (int n = 1; n <= static_cast<int>(eye_shadow_colors.size()); ++n)
        for (bool right : {true, false})
            add(c, "eye_shadow_makeup_" + std::to_string(n) + side_name(right),
                sided({44, 100, 52, 30}, right),
                [n, right](cairo_t* cr) { draw_eye_shadow(cr, right, eye_shadow_colors[n - 1]); });
    for (int n = 1; n <= static_cast<int>(blush_colors.size()); ++n)
        for (bool right : {true, false})
            add(c, "blush_makeup_" + std::to_string(n) + side_name(right),
                sided({36, 150, 44, 30}, right),
                [n, right](cairo_t* cr) { draw_blush(cr, right, blush_colors[n - 1], n); });
    // Both lenses share one picture with no side in its name. The region covers x 48 to 152,
    // centred on the face's middle line at 100.
    for (int n = 1; n <= static_cast<int>(contact_colors.size()); ++n)
        add(c, "contacts_makeup_" + std::to_string(n), {48, 112, 104, 32},
            [n](cairo_t* cr) { draw_lenses(cr, contact_colors[n - 1]); });
}

}  // namespace content::makeup
