// The spa desk's six tool sets: backdrops, tools with their reflections, plates, strips and
// cucumbers. The layout lays the tools on the table's upper half (the table spans y 468-712).
#include <cmath>
#include <string>

#include "content/art/desk_item.hpp"
#include "content/art/drawing.hpp"
#include "content/scenes/spa/parts.hpp"

namespace content::spa {
using art::darker;
using art::lighter;
using art::Rgb;
using art::set_color;

namespace {

using Draw = std::function<void(cairo_t*, double, double)>;

// The reflection is painted by the tool's own drawing, so a change to the tool shows in both. The
// drawing is taken by value and moved into the painter, which then does not depend on the caller's
// object.
void add_reflection(Catalogue& c, const std::string& key, Draw item) {
    c.add({key + "_reflection.png", [item = std::move(item)](cairo_t* cr, double w, double h) {
               art::mirrored_reflection(cr, w, h, item);
           }});
}

// A tool with its reflection, which the layout puts just below it.
void add_tool(Catalogue& c, const std::string& key, const Draw& item) {
    add_reflection(c, key, item);
    add_desk_item(c, key, item);
}

// Painted from back to front, and the order hides the joints: the neck reaches down to 28% of the
// height and the body, drawn later, starts at 27%, while the pump's top covers the neck's upper
// end.
void pump_bottle(cairo_t* cr, double w, double h) {
    const Rgb body = art::candy_pink;
    const double lw = art::outline_for(w);
    art::rounded_box(cr, w * 0.4, h * 0.12, w * 0.2, h * 0.16, 2, art::silver, lw);
    art::rounded_box(cr, w * 0.22, h * 0.04, w * 0.56, h * 0.1, 4, art::silver, lw);
    art::rounded_box(cr, w * 0.5, h * 0.05, w * 0.42, h * 0.05, 2, art::silver, lw * 0.8);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.12, h * 0.27, w * 0.76, h * 0.68, w * 0.22);
    art::fill_gradient_and_outline(cr, lighter(body, 0.3), body, h * 0.27, h * 0.95, darker(body),
                                   lw);
    cairo_new_path(cr);
    art::heart_path(cr, w / 2, h * 0.6, w * 0.32);
    art::fill_and_outline(cr, art::white, lw * 0.6, 0.9);
    // The middle bubble sits 3% of the height lower than its neighbours, because i % 2 is 1 only
    // for i = 1.
    for (int i = 0; i < 3; ++i)
        art::glossy_blob(cr, w * (0.3 + 0.2 * i), h * (0.34 + 0.03 * (i % 2)), w * 0.05, w * 0.05,
                         art::sky_blue, 0.6);
    art::radial_highlight(cr, w * 0.3, h * 0.45, w * 0.18, 0.5);
}

void sponge(cairo_t* cr, double w, double h) {
    const Rgb c = art::hex(0xFFC7DA);
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.06, h * 0.22, w * 0.88, h * 0.68, h * 0.28);
    art::fill_gradient_and_outline(cr, lighter(c, 0.3), c, h * 0.22, h * 0.9, darker(c, 0.3), lw);
    // A fixed seed, so the sponge and its reflection, which are painted in separate calls, get the
    // same holes.
    art::Rng rng(11);
    for (int i = 0; i < 18; ++i) {
        // The ranges stay well inside the body, which spans 6% to 94% of the width and 22% to 90%
        // of the height, so no hole cuts its outline. The radii are plain units and do not grow
        // with the picture.
        cairo_arc(cr, rng.range(w * 0.14, w * 0.86), rng.range(h * 0.42, h * 0.82),
                  rng.range(0.8, 1.8), 0, 2 * M_PI);
        set_color(cr, darker(c, 0.25), 0.7);
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i)  // foam on top
        art::glossy_blob(cr, w * (0.22 + 0.14 * i), h * (0.25 - 0.05 * (i % 2)), h * 0.11, h * 0.1,
                         art::white, 0.7);
}

// The lid comes after the body and overlaps it, from 30% to 34% of the height, so no gap shows
// between them. The two colours are parameters because a Draw has no room for them; callers wrap
// this in a lambda.
void jar(cairo_t* cr, double w, double h, Rgb cream_color, Rgb lid) {
    const double lw = art::outline_for(w);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.64, w * 0.16);
    art::fill_gradient_and_outline(cr, lighter(cream_color, 0.35), cream_color, h * 0.3, h * 0.94,
                                   darker(cream_color), lw);
    art::rounded_box(cr, w * 0.06, h * 0.12, w * 0.88, h * 0.22, w * 0.08, lid, lw);
    cairo_new_path(cr);
    art::star_path(cr, w / 2, h * 0.62, w * 0.14, w * 0.06, 5);
    art::fill_and_outline(cr, art::white, lw * 0.6, 0.9);
    art::radial_highlight(cr, w * 0.28, h * 0.52, w * 0.14, 0.5);
}

// The handle is drawn first so that the pad hides its lower end: the handle ends at 38% of the
// height and the pad's top is at 28%.
void scrub_pad(cairo_t* cr, double w, double h) {
    const Rgb c = art::mint;
    const double lw = art::outline_for(h);
    art::rounded_box(cr, w * 0.3, h * 0.08, w * 0.4, h * 0.3, h * 0.12, art::lilac, lw);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.6, w * 0.44, h * 0.32);
    art::fill_gradient_and_outline(cr, lighter(c, 0.3), c, h * 0.3, h * 0.92, darker(c), lw);
    // Each row has one dot fewer and starts half a step further in, which keeps the rows centred:
    // 7 dots from 0.2 to 0.8 of the width, then 6 from 0.25 to 0.75, then 5 from 0.3 to 0.7.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 7 - row; ++i) {
            cairo_arc(cr, w * (0.2 + 0.1 * i + 0.05 * row), h * (0.5 + 0.1 * row), 1.3, 0,
                      2 * M_PI);
            set_color(cr, darker(c, 0.3), 0.8);
            cairo_fill(cr);
        }
}

void gel_tube(cairo_t* cr, double w, double h) {
    const Rgb c = art::sky_blue;
    const double lw = art::outline_for(w);
    // Crimped end at the top, cap at the bottom.
    cairo_new_path(cr);
    // The right side runs down and the left side runs back up with mirrored control points (0.86
    // and 0.14, 0.74 and 0.26, 0.7 and 0.3), so a change to one side needs the same change to the
    // other.
    cairo_move_to(cr, w * 0.14, h * 0.1);
    cairo_line_to(cr, w * 0.86, h * 0.1);
    cairo_curve_to(cr, w * 0.86, h * 0.4, w * 0.74, h * 0.66, w * 0.7, h * 0.78);
    cairo_line_to(cr, w * 0.3, h * 0.78);
    cairo_curve_to(cr, w * 0.26, h * 0.66, w * 0.14, h * 0.4, w * 0.14, h * 0.1);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, lighter(c, 0.4), c, h * 0.1, h * 0.78, darker(c), lw);
    // The crimp and the cap are drawn over the tube's straight ends at 10% and 78% of the height,
    // which hides both edges.
    art::rounded_box(cr, w * 0.1, h * 0.04, w * 0.8, h * 0.08, 2, art::silver, lw * 0.8);
    art::rounded_box(cr, w * 0.26, h * 0.76, w * 0.48, h * 0.18, 4, art::white, lw);
    cairo_new_path(cr);
    // A drop made of two mirrored curves that share the point at the top and the round bottom at
    // 56% of the height.
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_curve_to(cr, w * 0.66, h * 0.44, w * 0.62, h * 0.56, w * 0.5, h * 0.56);
    cairo_curve_to(cr, w * 0.38, h * 0.56, w * 0.34, h * 0.44, w * 0.5, h * 0.3);
    cairo_close_path(cr);
    art::fill_and_outline(cr, art::white, lw * 0.6, 0.85);
    art::radial_highlight(cr, w * 0.3, h * 0.3, w * 0.14, 0.5);
}

void gel_puff(cairo_t* cr, double w, double h) {
    const Rgb c = art::hex(0x9FD8FF);
    const double lw = art::outline_for(w);
    art::glossy_blob(cr, w / 2, h * 0.52, w * 0.42, h * 0.36, c, lw);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.48, w * 0.26, h * 0.18);
    set_color(cr, art::white, 0.35);
    cairo_fill(cr);
    art::sparkle(cr, w * 0.7, h * 0.32, w * 0.12, art::white, 0.9);
}

// The coiled shower hose with its head resting on the coil, nozzle to the left.
void shower_head(cairo_t* cr, double cx, double cy, double size, double angle) {
    // The given point is the centre of the head's face, not of the whole shape. Moving there
    // before rotating makes the head turn about its face, so callers can aim the face and choose
    // the angle freely. At angle 0 the handle points right and ends 1.05 sizes away; a positive
    // angle swings it downwards, since y grows down.
    const double lw = art::outline_for(size);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    art::rounded_box(cr, size * 0.15, -size * 0.12, size * 0.9, size * 0.24, size * 0.1,
                     art::silver, lw);
    cairo_new_path(cr);
    // The face follows the handle because it must cover the handle's near end, which starts 0.15
    // sizes out while the face reaches 0.22.
    art::ellipse_path(cr, 0, 0, size * 0.22, size * 0.36);
    art::fill_gradient_and_outline(cr, lighter(art::sky_blue, 0.5), art::sky_blue, -size * 0.36,
                                   size * 0.36, darker(art::sky_blue), lw);
    for (int i = -2; i <= 2; ++i) {
        cairo_arc(cr, -size * 0.05, i * size * 0.11, size * 0.03, 0, 2 * M_PI);
        set_color(cr, darker(art::sky_blue, 0.4));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void hose_coil(cairo_t* cr, double w, double h) {
    const Rgb c = art::hex(0x9AA7C7);
    // The loops shrink and sink together, so their lower edges nearly meet (86% to 89% of the
    // height) while their upper edges spread from 38% to 53%, which makes the coil look as if seen
    // from above.
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        art::ellipse_path(cr, w * 0.58, h * (0.62 + 0.03 * i), w * (0.36 - 0.03 * i),
                          h * (0.24 - 0.02 * i));
        set_color(cr, darker(c, 0.35));
        cairo_set_line_width(cr, h * 0.09);
        // The path is kept for a second, narrower stroke on top; the dark one then shows as a rim
        // of 1.75% of the height on each side.
        cairo_stroke_preserve(cr);
        set_color(cr, c);
        cairo_set_line_width(cr, h * 0.055);
        cairo_stroke(cr);
    }
    shower_head(cr, w * 0.22, h * 0.4, h * 0.5, -0.5);
}

// The hose in hand: the head's face 40 left of and 20 above the centre (where it washes),
// pointing up-left, the hose trailing away.
void hose_in_hand(cairo_t* cr, double w, double h) {
    const Rgb c = art::hex(0x9AA7C7);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.52);
    cairo_curve_to(cr, w * 0.75, h * 0.75, w * 0.8, h * 0.95, w, h * 0.98);
    set_color(cr, darker(c, 0.35));
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    set_color(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Drawn last so that the handle lies over the start of the hose. The offset and size are plain
    // units, so the washing point keeps its distance from the centre if the picture is resized.
    // With this angle the handle ends about 4 right of and 12 below the centre, close to where the
    // hose begins.
    shower_head(cr, w / 2 - 40, h / 2 - 20, 52, M_PI / 5);
}

// Tweezers lying flat, the tips (where they pluck) 44 left of and 7 below the centre.
void tweezers(cairo_t* cr, double w, double h, bool open) {
    const Rgb c = art::candy_pink;
    // The tip and the root are set in plain units, the tip from the centre and the root from the
    // right edge. Only the bend between them follows the width, so resizing the picture does not
    // shift the plucking point from the centre.
    const double tip_x = w / 2 - 44, tip_y = h / 2 + 7, root_x = w - 4;
    // Draws one arm, 9 thick at the root and tapering to a point. tip_dy is an offset from the
    // shared tip height, while root_y is a position in the picture.
    auto arm = [&](double tip_dy, double root_y) {
        cairo_new_path(cr);
        cairo_move_to(cr, root_x, root_y - 4.5);
        cairo_curve_to(cr, w * 0.6, root_y - 4.5, w * 0.35, tip_y + tip_dy - 3.5, tip_x + 5,
                       tip_y + tip_dy - 2);
        cairo_line_to(cr, tip_x, tip_y + tip_dy);
        cairo_line_to(cr, tip_x + 5, tip_y + tip_dy + 2);
        cairo_curve_to(cr, w * 0.35, tip_y + tip_dy + 3.5, w * 0.6, root_y + 4.5, root_x,
                       root_y + 4.5);
        cairo_close_path(cr);
        art::fill_gradient_and_outline(cr, lighter(c, 0.35), c, root_y - 4.5, root_y + 4.5,
                                       darker(c), 1.3);
        // A ridged grip.
        for (int i = 0; i < 4; ++i) {
            const double x = w * (0.55 + 0.06 * i);
            cairo_move_to(cr, x, root_y - 2.5);
            cairo_line_to(cr, x, root_y + 2.5);
        }
        set_color(cr, lighter(c, 0.5), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    // Open, the tips stand 10 apart (-9 and 1); closed, 2.4 apart (-1.2 and 1.2). Nearly all the
    // movement is in the upper arm, so the lower tip stays in place when the two pictures are
    // swapped.
    arm(open ? -9 : -1.2, h * 0.42);
    arm(open ? 1 : 1.2, h * 0.58);
    // The band goes over both arms, joining their separate roots into one piece.
    art::rounded_box(cr, root_x - 12, h * 0.3, 14, h * 0.4, 4, art::gold, 1.2);
    art::sparkle(cr, w * 0.55, h * 0.3, 4, art::white, 0.9);
}

// Serves both the eye strips and the cucumbers, so it is drawn empty. The inner ellipse sits
// slightly higher than the rim's, leaving 15% of the height in front and 9% behind, which tilts
// the plate towards the viewer.
void plate(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.55, w * 0.47, h * 0.4);
    art::fill_gradient_and_outline(cr, art::white, art::lighter(art::lilac, 0.6), h * 0.15,
                                   h * 0.95, darker(art::lilac, 0.2), lw);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.52, w * 0.36, h * 0.28);
    set_color(cr, art::lighter(art::lilac, 0.75));
    cairo_fill(cr);
}

void mist_bottle(cairo_t* cr, double w, double h) {
    const Rgb glass = art::lighter(art::lilac, 0.3);
    const double lw = art::outline_for(w);
    art::rounded_box(cr, w * 0.38, h * 0.04, w * 0.24, h * 0.09, 3, art::silver, lw);
    art::rounded_box(cr, w * 0.3, h * 0.12, w * 0.4, h * 0.12, 3, art::gold, lw);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.1, h * 0.24, w * 0.8, h * 0.72, w * 0.3);
    art::fill_gradient_and_outline(cr, lighter(glass, 0.4), glass, h * 0.24, h * 0.96,
                                   darker(glass, 0.35), lw);
    cairo_new_path(cr);
    // The liquid is a see-through shape inside the glass, filling it from half height down and set
    // in by 6% of the width on each side. The highlight and sparkle come after it so that they are
    // not tinted.
    art::rounded_rect_path(cr, w * 0.16, h * 0.5, w * 0.68, h * 0.42, w * 0.26);
    set_color(cr, art::sky_blue, 0.55);
    cairo_fill(cr);
    art::radial_highlight(cr, w * 0.32, h * 0.42, w * 0.16, 0.6);
    art::sparkle(cr, w * 0.62, h * 0.66, w * 0.13, art::white, 0.9);
}

void powder_jar(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.62, w * 0.44, h * 0.3);
    art::fill_gradient_and_outline(cr, lighter(art::rose, 0.5), art::rose, h * 0.35, h * 0.92,
                                   darker(art::rose), lw);
    cairo_new_path(cr);
    // The powder's surface overlaps the top of the jar, and the puff and its small handle are laid
    // over it in that order, so each piece rests on the one before.
    art::ellipse_path(cr, w / 2, h * 0.48, w * 0.42, h * 0.18);
    art::fill_and_outline(cr, art::hex(0xFFE3D2), lw * 0.8);
    // A puff resting on the powder.
    art::glossy_blob(cr, w * 0.56, h * 0.36, w * 0.2, h * 0.14, art::white, lw * 0.8);
    art::rounded_box(cr, w * 0.5, h * 0.2, w * 0.12, h * 0.1, 2, art::candy_pink, lw * 0.6);
}

void powder_shaker(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(w);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.12, h * 0.32, w * 0.76, h * 0.62, w * 0.3);
    art::fill_gradient_and_outline(cr, art::hex(0xFFF0F6), art::hex(0xFFC9DD), h * 0.32, h * 0.94,
                                   darker(art::candy_pink, 0.2), lw);
    // The lid reaches down to 34% of the height, just over the body's top at 32%, and must be
    // drawn before the holes, which would otherwise be hidden under it.
    art::rounded_box(cr, w * 0.2, h * 0.12, w * 0.6, h * 0.22, w * 0.1, art::gold, lw);
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, w * 0.5 + i * w * 0.14, h * 0.2, 1.4, 0, 2 * M_PI);
        set_color(cr, darker(art::gold, 0.45));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    art::heart_path(cr, w / 2, h * 0.63, w * 0.34);
    art::fill_and_outline(cr, art::rose, lw * 0.6);
    art::radial_highlight(cr, w * 0.3, h * 0.5, w * 0.14, 0.5);
}

void add_hose(Catalogue& c) {
    add_tool(c, "hose_table", hose_coil);
    // The hose in use is a picture of its own and gets no reflection, unlike the coil on the
    // table.
    c.add({"hose.png", hose_in_hand});
}

}  // namespace

// Registers the tool sets in order. add_tool is used where a reflection picture is wanted on top
// of what add_desk_item makes; the bottles, jars and plates added with add_desk_item alone have
// none requested here.
void add_desk(Catalogue& c) {
    // 1: cleanser and hose.
    add_desk_item(c, "cleanser_table", pump_bottle);
    add_tool(c, "cleanser_cloth", sponge);
    add_hose(c);
    // 2: exfoliator.
    add_desk_item(c, "exfoliator_table", [](cairo_t* cr, double w, double h) {
        // The lambda fixes the jar's two colours, leaving the three arguments that a Draw takes.
        jar(cr, w, h, art::hex(0xB7E6A0), art::lilac);
    });
    add_tool(c, "exfoliator_cloth", scrub_pad);
    // 3: tweezers and eye strips.
    add_tool(c, "tweezers_table",
             [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, false); });
    // Open and closed share one drawing and one tip position, so the game can swap them without
    // the tweezers jumping. The closed picture matches the one on the table.
    c.add({"tweezers_open.png", [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, true); }});
    c.add({"tweezers_closed.png",
           [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, false); }});
    add_desk_item(c, "eye_strip_plate_table", plate);
    for (const char* key : {"eye_strip_right_table.png", "eye_strip_left_table.png"})
        c.add({key, [](cairo_t* cr, double w, double h) { draw_strip(cr, w / 2, h * 0.4, 1.0); }});
    // 4: gel.
    add_desk_item(c, "gel_table", gel_tube);
    add_tool(c, "gel_cloth", gel_puff);
    // 5: mist and cucumbers.
    add_tool(c, "mist_table", mist_bottle);
    add_desk_item(c, "cucumber_plate_table", plate);
    for (const char* key : {"cucumber_right_eye_table.png", "cucumber_left_eye_table.png"})
        c.add({key, [](cairo_t* cr, double w, double h) {
                   // Half the width less 1.5 leaves a narrow margin at the sides; a picture 40
                   // wide passes 18.5. The height is not looked at, so it should be no smaller
                   // than the width.
                   draw_cucumber(cr, w / 2, h / 2, w / 2 - 1.5);
               }});
    // 6: powder.
    add_desk_item(c, "powder_table", powder_jar);
    add_tool(c, "powder_cloth", powder_shaker);
}

}  // namespace content::spa
