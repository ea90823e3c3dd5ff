/*
 * Paints a cartoon girl and her hair and jewellery with cairo, all in one set of head units in
 * which the face is centred on x = 100 and y grows downward. A look supplies skin, iris, brow and
 * lip colours, while a style number picks the hair or jewel design. Callers give a frame and a
 * region; the painter made from them moves the context into head units and runs a drawing callback
 * there. Layers rely on paint order: later shapes hide the joins of earlier ones, and hair is
 * built in its own group so that its face opening can be cut without erasing the head. The eye,
 * lip, face and hairline curves are shared between functions, so parts drawn separately still line
 * up.
 */
#include "content/art/model.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::model {
using art::darker;
using art::hex;
using art::lighter;
using art::Rgb;
using art::set_color;

// The number before the detail matches a row of hair_styles(): 21, 15 and 7 are the rows marked
// there with the same names. The table is static, so references into it stay valid for the rest of
// the program.
const std::array<Look, 3>& looks() {
    static const std::array<Look, 3> all{{
        {"hazel", hex(0xF3C9A5), hex(0x8A5A2B), hex(0x6B4226), hex(0xE07A7A), 21,
         Detail::beauty_mark},
        {"ruby", hex(0xFFDCC7), hex(0x3E8EDE), hex(0xA0482E), hex(0xF08A96), 15,
         Detail::rosy_cheeks},
        {"ivy", hex(0xC98E66), hex(0x3FA36B), hex(0x2E2018), hex(0xC8606A), 7, Detail::dimples},
    }};
    return all;
}

// Exact, case-sensitive search by name. An unknown or empty name does not fail: it gets the first
// entry, hazel, so the order of looks() also decides the fallback.
const Look& look(std::string_view name) {
    for (const Look& l : looks())
        if (l.name == name)
            return l;
    return looks()[0];
}

// Maps the region's top-left corner to (0,0) and its size to w x h. Cairo applies the transform
// added last to the coordinates first, so points are shifted by the region's origin and then
// scaled. The axes scale independently: a box of another aspect ratio stretches the drawing. The
// region needs a non-zero width and height.
void paint_region(cairo_t* cr, const Box& region, double w, double h,
                  const std::function<void(cairo_t*)>& draw) {
    cairo_save(cr);
    cairo_scale(cr, w / region.w, h / region.h);
    cairo_translate(cr, -region.x, -region.y);
    draw(cr);
    cairo_restore(cr);
}

// Rounds outward to whole units so the box covers the entire scaled region. With ox = 10, scale =
// 1.5 and a region from x = 25 to 175, the edges are 47.5 and 272.5, giving left 47 and width 226.
// The 1e-6 absorbs floating-point noise: a right edge computed as 273.0000001 stays 273 instead of
// growing the picture by a unit.
PictureBox picture_box(const HeadFrame& frame, const Box& region) {
    const double l = std::floor(frame.ox + frame.scale * region.x + 1e-6);
    const double t = std::floor(frame.oy + frame.scale * region.y + 1e-6);
    const double r = std::ceil(frame.ox + frame.scale * (region.x + region.w) - 1e-6);
    const double b = std::ceil(frame.oy + frame.scale * (region.y + region.h) - 1e-6);
    return {l, t, r - l, b - t};
}

// A head point p lands at ox - left + scale * p, so the fraction lost by rounding the box is kept:
// for the numbers above, x = 25 lands at 10 - 47 + 37.5 = 0.5. The transform is left in place, so
// the caller must save and restore the context.
void enter_head_units(cairo_t* cr, const HeadFrame& frame, const PictureBox& box) {
    cairo_translate(cr, frame.ox - box.left, frame.oy - box.top);
    cairo_scale(cr, frame.scale, frame.scale);
}

Painter head_painter(const HeadFrame& frame, const Box& region,
                     std::function<void(cairo_t*)> draw) {
    // The box is computed once and captured by value together with the frame and callback, so the
    // painter can run long after the arguments are gone.
    const PictureBox box = picture_box(frame, region);
    return [frame, box, draw = std::move(draw)](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        // Usually the picture has the box's own size and no scaling is needed. Another size
        // stretches the whole box to fit, and this scale must precede enter_head_units so that it
        // acts on the finished picture coordinates.
        if (w != box.width || h != box.height)
            cairo_scale(cr, w / box.width, h / box.height);
        enter_head_units(cr, frame, box);
        draw(cr);
        cairo_restore(cr);
    };
}

// Takes ownership of the callback and moves it into the painter, which keeps it for as long as the
// record lives.
Record head_record(const std::string& key, const HeadFrame& frame, const Box& region,
                   std::function<void(cairo_t*)> draw) {
    return {key, head_painter(frame, region, std::move(draw))};
}

// ---------------------------------------------------------------- head

void draw_pupil(cairo_t* cr, double cx, double cy) {
    // Needs an empty path on entry, because cairo_arc draws a line from an existing current point
    // to its start. Each fill clears the path for the next arc. The two white dots, large at the
    // upper left and small at the lower right, come after the dark disc so they lie on it.
    cairo_set_source_rgb(cr, 0.13, 0.09, 0.1);
    cairo_arc(cr, cx, cy + 1, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_arc(cr, cx - 3.5, cy - 2.5, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 3.5, cy + 4, 1.4, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Paints the entire current clip, so the caller must first clip to the eye. The shade fades from
// 30 % to nothing over the top 9 units of the box, and stays transparent below that because cairo
// extends a gradient's end colours.
void shade_under_lid(cairo_t* cr, const Box& eye) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, eye.y, 0, eye.y + 9);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.35, 0.2, 0.2, 0.3);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.35, 0.2, 0.2, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    // The context holds its own reference to the pattern set as source, so dropping this one only
    // prevents a leak.
    cairo_pattern_destroy(shade);
}

namespace {

constexpr double kLine = 2.6;  // outline width in head units

// Spans x 25 to 175 and y 40 to 220, symmetric about x = 100. draw_hair clips to the same curve
// when it opens the face, so a change here moves the skin and the hair opening together. It
// appends only; callers start the new path.
void face_path(cairo_t* cr) {
    cairo_move_to(cr, 100, 40);
    cairo_curve_to(cr, 145, 40, 175, 72, 175, 118);
    cairo_curve_to(cr, 175, 172, 140, 220, 100, 220);
    cairo_curve_to(cr, 60, 220, 25, 172, 25, 118);
    cairo_curve_to(cr, 25, 72, 55, 40, 100, 40);
    cairo_close_path(cr);
}

void draw_neck(cairo_t* cr, Rgb skin) {
    cairo_new_path(cr);
    cairo_move_to(cr, 76, 170);
    cairo_line_to(cr, 124, 170);
    cairo_line_to(cr, 125, 240);
    cairo_line_to(cr, 75, 240);
    cairo_close_path(cr);
    // The outline width is 0 because the sides are stroked separately below. The gradient starts
    // dark at y = 200, under the chin, and reaches plain skin at 240 where the body takes over.
    art::fill_gradient_and_outline(cr, darker(skin, 0.18), skin, 200, 240, darker(skin, 0.3), 0);
    // Side lines only, so the neck joins the body below without a seam.
    set_color(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, kLine);
    // The lines start at y = 200, behind the face that is painted later and reaches down to about
    // y = 214 at these x values, so their upper ends do not show.
    cairo_move_to(cr, 76, 200);
    cairo_line_to(cr, 75, 240);
    cairo_move_to(cr, 124, 200);
    cairo_line_to(cr, 125, 240);
    cairo_stroke(cr);
}

// Right means the character's right, which is the viewer's left. The sign s makes the inner fold
// bow away from the face on both sides.
void draw_ear(cairo_t* cr, double cx, Rgb skin, bool right) {
    cairo_new_path(cr);
    art::ellipse_path(cr, cx, 140, 9, 16);
    art::fill_and_outline(cr, skin, kLine);
    cairo_new_path(cr);
    const double s = right ? 1 : -1;
    cairo_move_to(cr, cx + 2 * s, 130);
    cairo_curve_to(cr, cx - 5 * s, 132, cx - 5 * s, 148, cx + 1 * s, 150);
    set_color(cr, darker(skin, 0.2), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void draw_face(cairo_t* cr, Rgb skin) {
    cairo_new_path(cr);
    face_path(cr);
    // The inner circle sits up and to the left of the outer one, which puts the lightest skin
    // there and darkens the tone toward the jaw.
    cairo_pattern_t* p = cairo_pattern_create_radial(92, 110, 10, 100, 130, 110);
    const Rgb hi = lighter(skin, 0.18), lo = darker(skin, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.65, skin.r, skin.g, skin.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // Preserving the path lets the same oval be stroked afterwards; a plain fill would leave
    // nothing to outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_color(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, kLine + 0.4);
    cairo_stroke(cr);
}

// Draws a unit circle under a scaled context, which turns the round gradient into an ellipse of
// radii rx and ry. The source must be set after the scale, because cairo fixes a pattern to the
// user space in force at that moment. Both radii must be non-zero, and the current path is
// discarded.
void soft_spot(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Works in two stages: white, iris, pupil and lid shade inside a clip of the eye's outline, then
// lashes and lower lid without the clip. Without the iris the eye stays white but keeps its shade
// and lashes, leaving room for an iris drawn separately.
void draw_eye(cairo_t* cr, const Look& look, bool right, bool with_iris) {
    const Box b = right ? right_eye_box : left_eye_box;
    const double cx = b.center_x(), cy = b.center_y();
    cairo_save(cr);
    cairo_new_path(cr);
    eye_path(cr, right);
    set_color(cr, art::white);
    // The path has to survive the fill because the clip below uses it; cairo_clip then consumes
    // it, so the iris arc starts from an empty path.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    if (with_iris) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + 3, 1, cx, cy + 1, 10.5);
        const Rgb in = lighter(look.iris, 0.3), out = darker(look.iris, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(p, 0.8, look.iris.r, look.iris.g, look.iris.b);
        cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy + 1, 10.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        draw_pupil(cr, cx, cy);
    }
    shade_under_lid(cr, b);
    // Dropping the clip here lets the lashes extend beyond the eye's outline.
    cairo_restore(cr);

    // Lash line along the upper edge, thicker toward the outer corner, with three flicks.
    const double s = right ? -1 : 1;  // toward the outer corner
    const Rgb lash = darker(look.brow, 0.45);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20 * s, cy + 1);
    cairo_curve_to(cr, cx - 11 * s, cy - 14, cx + 10 * s, cy - 15, cx + 20 * s, cy - 1);
    set_color(cr, lash);
    cairo_set_line_width(cr, 2.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The roots step outward and down the curve: the first is 13 units out and 9 above the
        // centre, the third 20 out and 2.6 above. All three go into one path and are stroked
        // together.
        const double bx = cx + (13 + 3.5 * i) * s, by = cy - 9 + 3.2 * i;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + 3 * s, by - 3, bx + 5 * s, by - 4, bx + 7 * s, by - 4.5);
    }
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // This look gets one extra long lash at the outer corner, drawn with the width, colour and cap
    // already set for the flicks.
    if (look.detail == Detail::dimples) {
        cairo_move_to(cr, cx + 17 * s, cy - 3);
        cairo_curve_to(cr, cx + 21 * s, cy - 6, cx + 23 * s, cy - 7, cx + 25 * s, cy - 7);
        cairo_stroke(cr);
    }
    // Lower lid.
    cairo_move_to(cr, cx - 14 * s, cy + 8);
    cairo_curve_to(cr, cx - 5 * s, cy + 13, cx + 8 * s, cy + 13, cx + 17 * s, cy + 5);
    set_color(cr, darker(look.skin, 0.3), 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_brow(cairo_t* cr, const Look& look, bool right) {
    const Box b = right ? right_brow_box : left_brow_box;
    const double cx = b.center_x(), cy = b.center_y();
    const double s = right ? -1 : 1;  // toward the outer end
    cairo_save(cr);
    cairo_new_path(cr);
    // The inner end is blunt, from 18 units in at cy + 3 to 17 at cy + 6, while both curves meet
    // in one point at the outer end, so the brow tapers. The stroke of 2.2 in the same colour
    // thickens it by 1.1 all round and rounds the corners.
    cairo_move_to(cr, cx - 18 * s, cy + 3);
    cairo_curve_to(cr, cx - 8 * s, cy - 4, cx + 6 * s, cy - 6, cx + 19 * s, cy + 1);
    cairo_curve_to(cr, cx + 6 * s, cy - 2, cx - 8 * s, cy + 1, cx - 17 * s, cy + 6);
    cairo_close_path(cr);
    set_color(cr, look.brow);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_nose(cairo_t* cr, Rgb skin) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 95, 151);
    cairo_curve_to(cr, 92, 157, 96, 160, 100, 160);
    cairo_curve_to(cr, 104, 160, 107, 158, 106, 155);
    set_color(cr, darker(skin, 0.3), 0.75);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    art::radial_highlight(cr, 98, 150, 5, 0.35);
    cairo_restore(cr);
}

// One closed outline from the corner (77,186) over the upper lip to (123,186) and back under the
// lower one. Both draw_lips and lips_path use it, so colour laid over the lips by its path matches
// the painted mouth.
void lips_shape(cairo_t* cr) {
    // Upper lip with a soft cupid's bow.
    cairo_move_to(cr, 77, 186);
    cairo_curve_to(cr, 83, 181, 88, 176, 93, 176);
    cairo_curve_to(cr, 96, 176, 98, 178, 100, 179);
    cairo_curve_to(cr, 102, 178, 104, 176, 107, 176);
    cairo_curve_to(cr, 112, 176, 117, 181, 123, 186);
    // Lower lip.
    cairo_curve_to(cr, 116, 197, 108, 197, 100, 197);
    cairo_curve_to(cr, 92, 197, 84, 197, 77, 186);
    cairo_close_path(cr);
}

void draw_lips(cairo_t* cr, Rgb tint) {
    cairo_save(cr);
    cairo_new_path(cr);
    lips_shape(cr);
    art::fill_gradient_and_outline(cr, tint, darker(tint, 0.1), 176, 197, darker(tint, 0.3), 1.8);
    // The helper above has cleared the path, so this mouth line is a separate open curve. It sags
    // to about y = 188 in the middle, and the gloss that follows lies below it on the lower lip.
    cairo_move_to(cr, 78, 186);
    cairo_curve_to(cr, 90, 189, 110, 189, 122, 186);
    set_color(cr, darker(tint, 0.4));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    soft_spot(cr, 100, 192, 8, 2.5, art::white, 0.5);
    cairo_restore(cr);
}

void draw_detail(cairo_t* cr, const Look& look) {
    switch (look.detail) {
        case Detail::beauty_mark:
            cairo_new_path(cr);
            cairo_arc(cr, 131, 176, 1.9, 0, 2 * M_PI);
            set_color(cr, darker(look.brow, 0.2));
            cairo_fill(cr);
            break;
        // Adds to the blush that draw_head has already given every look at the same centres. At
        // the middle of a cheek the two layers of 0.22 and 0.3 cover 1 - 0.78 * 0.7, or about 45
        // %.
        case Detail::rosy_cheeks:
            for (double cx : {58.0, 142.0})
                soft_spot(cr, cx, 165, 20, 13, art::candy_pink, 0.3);
            break;
        case Detail::dimples:
            cairo_new_path(cr);
            // Both dimples, starting at x = 71 and x = 129, are collected in one path and stroked
            // once, so colour and width are set after the loop.
            for (double s : {-1.0, 1.0}) {
                cairo_move_to(cr, 100 + 29 * s, 181);
                cairo_curve_to(cr, 100 + 31 * s, 184, 100 + 31 * s, 187, 100 + 29 * s, 190);
            }
            set_color(cr, darker(look.skin, 0.25), 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
    }
}

}  // namespace

// Like the two path functions after it, this only appends to the current path and sets no colour,
// so a caller can fill, stroke or clip with it.
void lips_path(cairo_t* cr) {
    lips_shape(cr);
}

void face_oval_path(cairo_t* cr) {
    face_path(cr);
}

// The eye spans 20 units to each side of its box's centre, mirrored by s so that the outer corner
// points away from the nose. The upper edge repeats the curve used for the lash line in draw_eye
// and for the cover stroke in draw_eyelids: change all three together, or the lashes leave the
// eye.
void eye_path(cairo_t* cr, bool right) {
    const Box b = right ? right_eye_box : left_eye_box;
    const double cx = b.center_x(), cy = b.center_y();
    const double s = right ? -1 : 1;
    cairo_move_to(cr, cx - 20 * s, cy + 1);
    cairo_curve_to(cr, cx - 11 * s, cy - 14, cx + 10 * s, cy - 15, cx + 20 * s, cy - 1);
    cairo_curve_to(cr, cx + 12 * s, cy + 12, cx - 10 * s, cy + 14, cx - 20 * s, cy + 1);
    cairo_close_path(cr);
}

// Paints from back to front. The neck and ears come before the face, which hides the top of the
// neck and the inner part of the ears; features follow, and the look's detail goes on last. Hair
// is not included, so a caller adds it afterwards with draw_hair.
void draw_head(cairo_t* cr, const Look& look, const HeadOptions& options) {
    cairo_save(cr);
    draw_neck(cr, look.skin);
    // A shadow under the chin on the neck.
    soft_spot(cr, 100, 214, 30, 16, darker(look.skin, 0.4), 0.35);
    draw_ear(cr, 24, look.skin, true);
    draw_ear(cr, 176, look.skin, false);
    draw_face(cr, look.skin);
    for (double cx : {58.0, 142.0})
        soft_spot(cr, cx, 165, 18, 12, art::candy_pink, 0.22);
    draw_nose(cr, look.skin);
    draw_lips(cr, look.lips);
    draw_eye(cr, look, true, options.eyes);
    draw_eye(cr, look, false, options.eyes);
    if (options.brows) {
        draw_brow(cr, look, true);
        draw_brow(cr, look, false);
    }
    draw_detail(cr, look);
    cairo_restore(cr);
}

// Draws lids over a head painted earlier. Frame 1 or below is open, 5 or above is shut; frame 3
// gives t = 0.5. Even the open frame paints a thin lid and the crease.
void draw_eyelids(cairo_t* cr, const Look& look, int frame) {
    const double t = std::clamp(frame - 1, 0, 4) / 4.0;
    for (bool right : {true, false}) {
        const Box b = right ? right_eye_box : left_eye_box;
        const double cx = b.center_x(), cy = b.center_y();
        const double s = right ? -1 : 1;
        // The lid edge travels from the eye's top (open) to just below its middle (closed).
        const double edge = cy - 12 + t * 20;
        // The sag deepens the curve as the lid falls. Fully shut, edge is cy + 8 and sag 10, so
        // the middle of the lid reaches cy + 14.75, past the eye's lower edge at about cy + 9.75,
        // and no white is left.
        const double sag = 4 + 6 * t;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_set_line_width(cr, 3);
        eye_path(cr, right);
        // The lid shape is wider than the eye, from cx - 24 to cx + 24, and relies on this clip to
        // follow the eye's outline.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 24, cy - 20);
        cairo_line_to(cr, cx + 24, cy - 20);
        cairo_line_to(cr, cx + 24, edge - sag * 0.3);
        cairo_curve_to(cr, cx + 10, edge + sag, cx - 10, edge + sag, cx - 24, edge - sag * 0.3);
        cairo_close_path(cr);
        art::fill_gradient_and_outline(cr, darker(look.skin, 0.12), look.skin, cy - 15, edge,
                                       look.skin, 0);
        cairo_restore(cr);
        // The lid's lash edge, and lashes pointing down once the eye is mostly shut.
        cairo_save(cr);
        if (t > 0) {
            // Cover the open eye's lash line with the lid.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 20 * s, cy + 1);
            cairo_curve_to(cr, cx - 11 * s, cy - 14, cx + 10 * s, cy - 15, cx + 20 * s, cy - 1);
            set_color(cr, darker(look.skin, 0.1));
            // Wider than the 2.8 of the lash line in draw_eye, so the skin tone covers it
            // completely. The open frame skips this and keeps the original lashes.
            cairo_set_line_width(cr, 4.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        const Rgb lash = darker(look.brow, 0.45);
        set_color(cr, lash);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(cr);
        if (t > 0) {
            // The lash line follows the falling lid but stops at cy + 1, level with the inner
            // corner. At frame 3 the edge is cy - 2 and is used as it is; at frame 5 it is cy + 8
            // and is limited to cy + 1, leaving the curve's sag to carry the line down.
            const double y0 = std::min(edge, cy + 1);
            cairo_move_to(cr, cx - 20 * s, cy + 1);
            cairo_curve_to(cr, cx - 9 * s, y0 + sag * 0.9, cx + 9 * s, y0 + sag * 0.9, cx + 20 * s,
                           cy - 1);
            cairo_set_line_width(cr, 1.5 + 1.4 * t);
            cairo_stroke(cr);
        }
        // Frames 4 and 5 reach this. Their four lashes start 2, 7, 12 and 17 units out from the
        // centre, each root slightly higher than the one before.
        if (t >= 0.75) {
            for (int i = 0; i < 4; ++i) {
                const double bx = cx + (2 + 5 * i) * s, by = cy + 5 - i * 0.8;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + 2 * s, by + 4);
            }
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        // The crease above the eye.
        cairo_move_to(cr, cx - 16 * s, cy - 12);
        cairo_curve_to(cr, cx - 6 * s, cy - 19, cx + 8 * s, cy - 19, cx + 17 * s, cy - 10);
        set_color(cr, darker(look.skin, 0.3), 0.6);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// ---------------------------------------------------------------- hair

namespace {

// The shape selects the masses of hair, the long strands and the ties. The hairline is chosen
// separately by the fringe, so any shape can be combined with any fringe and colour.
enum class Shape {
    bob,
    long_straight,
    ponytail,
    pigtails,
    space_buns,
    long_wavy,
    curly,
    braid,
    pixie
};
enum class Fringe { straight, side, middle };

struct HairStyle {
    Shape shape;
    Fringe fringe;
    Rgb color;
};

constexpr Rgb kChestnut = hex(0x7A4A26), kCopper = hex(0xC8432B), kBlackBrown = hex(0x2E2018),
              kGolden = hex(0xE8B84A), kPlatinum = hex(0xF1E3C0), kPink = hex(0xFF8CC0),
              kLilac = hex(0xB48CF2), kBlue = hex(0x7CC6FF), kAuburn = hex(0x9A3B22),
              kDarkBrown = hex(0x4A2C1A), kStrawberry = hex(0xE89A62), kMint = hex(0x6FD3B8),
              kRose = hex(0xE94E8A);

// The row's position is its style number. Moving or inserting a row renumbers the ones after it
// and changes which hair the numbers in looks() refer to.
const std::array<HairStyle, hair_style_count>& hair_styles() {
    static const std::array<HairStyle, hair_style_count> styles{{
        {Shape::bob, Fringe::straight, kGolden},             // 1
        {Shape::long_straight, Fringe::middle, kDarkBrown},  // 2
        {Shape::ponytail, Fringe::side, kPink},              // 3
        {Shape::pigtails, Fringe::straight, kStrawberry},    // 4
        {Shape::space_buns, Fringe::middle, kLilac},         // 5
        {Shape::long_wavy, Fringe::side, kAuburn},           // 6
        {Shape::curly, Fringe::middle, kBlackBrown},         // 7: ivy
        {Shape::braid, Fringe::side, kPlatinum},             // 8
        {Shape::pixie, Fringe::side, kBlue},                 // 9
        {Shape::bob, Fringe::middle, kChestnut},             // 10
        {Shape::long_straight, Fringe::straight, kGolden},   // 11
        {Shape::pigtails, Fringe::middle, kMint},            // 12
        {Shape::ponytail, Fringe::straight, kDarkBrown},     // 13
        {Shape::space_buns, Fringe::straight, kPink},        // 14
        {Shape::pigtails, Fringe::side, kCopper},            // 15: ruby
        {Shape::curly, Fringe::side, kGolden},               // 16
        {Shape::braid, Fringe::middle, kChestnut},           // 17
        {Shape::long_straight, Fringe::side, kLilac},        // 18
        {Shape::pixie, Fringe::middle, kBlackBrown},         // 19
        {Shape::ponytail, Fringe::middle, kCopper},          // 20
        {Shape::long_wavy, Fringe::side, kChestnut},         // 21: hazel
        {Shape::bob, Fringe::side, kRose},                   // 22
        {Shape::curly, Fringe::straight, kPlatinum},         // 23
        {Shape::space_buns, Fringe::side, kDarkBrown},       // 24
    }};
    return styles;
}

// Style numbers start at 1. Out-of-range values are clamped rather than rejected: 0 gives the
// first row and anything past the end gives the last.
const HairStyle& hair_style(int style) {
    const int i = std::clamp(style, 1, hair_style_count) - 1;
    return hair_styles()[static_cast<std::size_t>(i)];
}

using Piece = std::function<void(cairo_t*)>;

// The hairline across the forehead: y of the fringe's edge at x.
double fringe_y(Fringe f, double x) {
    switch (f) {
        case Fringe::straight:
            // The cosine makes scallops 32 units apart and the fourth power drops the edge steeply
            // at the temples: y is 87.5 at x = 100 but about 110 at x = 30 or 170.
            return 84 + 3.5 * std::cos((x - 100) / 16.0 * M_PI) + std::pow((x - 100) / 70, 4) * 25;
        case Fringe::side: {
            // The parting is at x = 135, where the edge is highest at 66. The long sweep toward
            // smaller x has an extra linear drop and reaches 66 + 55 + 10 = 131 at x = 25, while x
            // = 175 gives only about 73.
            const double u = (x - 135) / 110;
            return 66 + 55 * u * u + (x < 135 ? 10 * (135 - x) / 110 : 0);
        }
        case Fringe::middle:
            break;
    }
    const double u = (x - 100) / 80;
    // The edge runs from 50 at the centre to 112 at x = 20 and x = 180. The absolute value is
    // required, since pow of a negative base with exponent 1.6 is not a number.
    return 50 + 62 * std::pow(std::fabs(u), 1.6);
}

// Captures by value because the piece runs after this function has returned.
Piece ellipse_piece(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) { art::ellipse_path(cr, cx, cy, rx, ry); };
}

// A curtain of hair down one side (side -1: the viewer's left), inner edge beside the neck.
Piece curtain(double side, double bottom, double wave) {
    return [=](cairo_t* cr) {
        // With side 1 x stays as it is and the outer edge starts near x = 2; with side -1 the
        // shape is mirrored about x = 100, so 2 becomes 198.
        auto px = [&](double x) { return 100 + side * (x - 100); };
        const int steps = 24;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, px(100), 40);
        // Outer edge going down.
        for (int i = 0; i <= steps; ++i) {
            // The outer edge is sampled at 25 points from y = 70 to bottom. It flares outward by
            // up to 8 units at the lower end, and the sine adds the waves; with wave 0 the edge is
            // smooth.
            const double y = 70 + (bottom - 70) * i / steps;
            const double flare = 8 * std::pow(static_cast<double>(i) / steps, 1.5);
            const double w = wave * std::sin(i * 0.9);
            cairo_line_to(cr, px(2 - flare + w), y);
        }
        // Rounded bottom.
        const double in_x = 66 - wave * 0.3;
        cairo_curve_to(cr, px(0), bottom + 16, px(in_x), bottom + 16, px(in_x), bottom - 4);
        // Inner edge going up beside the neck and the face.
        for (int i = steps; i >= 0; --i) {
            // Climbs from bottom - 4, the height at which the rounded end stopped, to y = 120.
            // With wave 0 the inner edge stays at x = 66 or 134, clear of the neck between 75 and
            // 125.
            const double y = 120 + (bottom - 124) * i / steps;
            const double w = wave * 0.6 * std::sin(i * 0.9 + 1.2);
            cairo_line_to(cr, px(in_x + w), y);
        }
        cairo_line_to(cr, px(100), 80);
        cairo_close_path(cr);
    };
}

Piece ponytail_piece() {
    return [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 160, 30);
        cairo_curve_to(cr, 215, 10, 240, 70, 228, 140);
        cairo_curve_to(cr, 222, 190, 232, 230, 214, 262);
        cairo_curve_to(cr, 206, 220, 190, 190, 192, 140);
        cairo_curve_to(cr, 193, 90, 185, 60, 160, 30);
        cairo_close_path(cr);
    };
}

Piece braid_segment(double cx, double cy, double r) {
    return ellipse_piece(cx, cy, r, r * 1.15);
}

// Returns path builders rather than drawing, because draw_hair runs each piece twice, once to
// outline and once to fill. Pieces should overlap, or a gap or an inner outline shows between
// them. The head ellipses also cover the face; draw_hair cuts that part out later.
std::vector<Piece> hair_pieces(Shape shape) {
    std::vector<Piece> p;
    const Piece cap = ellipse_piece(100, 100, 93, 90);
    switch (shape) {
        case Shape::bob:
            p = {cap, [](cairo_t* cr) {
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 8, 100);
                     cairo_curve_to(cr, 2, 160, 6, 205, 30, 214);
                     cairo_curve_to(cr, 60, 222, 60, 200, 56, 150);
                     cairo_line_to(cr, 144, 150);
                     cairo_curve_to(cr, 140, 200, 140, 222, 170, 214);
                     cairo_curve_to(cr, 194, 205, 198, 160, 192, 100);
                     cairo_close_path(cr);
                 }};
            break;
        case Shape::long_straight:
            p = {cap, curtain(-1, 320, 0), curtain(1, 320, 0)};
            break;
        case Shape::long_wavy:
            p = {cap, curtain(-1, 315, 6), curtain(1, 315, 6)};
            break;
        case Shape::ponytail:
            p = {ellipse_piece(100, 98, 90, 86), ponytail_piece()};
            break;
        case Shape::pigtails:
            p = {ellipse_piece(100, 98, 90, 86)};
            for (double s : {-1.0, 1.0}) {
                p.push_back(ellipse_piece(100 + s * 108, 150, 30, 44));
                p.push_back(ellipse_piece(100 + s * 114, 200, 24, 40));
            }
            break;
        case Shape::space_buns:
            p = {ellipse_piece(100, 98, 90, 86), ellipse_piece(38, 20, 36, 34),
                 ellipse_piece(162, 20, 36, 34), curtain(-1, 230, 0), curtain(1, 230, 0)};
            break;
        case Shape::curly:
            p = {ellipse_piece(100, 102, 98, 94)};
            // Seven rows of curls on each side, 26 apart and 44 tall so that neighbours overlap.
            // They move inward from 86 to 65 units off the centre line as y goes from 110 to 266.
            for (int i = 0; i < 7; ++i) {
                const double y = 110 + i * 26;
                for (double s : {-1.0, 1.0})
                    p.push_back(ellipse_piece(100 + s * (86 - i * 3.5), y, 24, 22));
            }
            break;
        case Shape::braid:
            p = {ellipse_piece(100, 98, 90, 86), curtain(-1, 190, 0)};
            // Segments move down and inward while shrinking, from radius 20 at (180,140) to 12.8
            // at (156,284), so the braid tapers to just above its tie at (155,308).
            for (int i = 0; i < 7; ++i)
                p.push_back(braid_segment(180 - i * 4, 140 + i * 24, 20 - i * 1.2));
            break;
        case Shape::pixie:
            p = {ellipse_piece(100, 92, 92, 80), ellipse_piece(18, 120, 18, 30),
                 ellipse_piece(182, 120, 18, 30)};
            break;
    }
    return p;
}

// Strands are drawn without regard to the hair's edge. They depend on the caller's ATOP operator,
// inherited through cairo_save, to stay inside it.
void hair_strands(cairo_t* cr, Shape shape, Rgb color) {
    cairo_save(cr);
    set_color(cr, darker(color, 0.35), 0.45);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        const double x = 40 + i * 20;
        cairo_move_to(cr, 100 + (x - 100) * 0.3, 18);
        cairo_curve_to(cr, x, 30, x + (x - 100) * 0.2, 50, x + (x - 100) * 0.35, 80);
    }
    // These three shapes have curtains on both sides. The strands run to y = 300, and for the
    // space buns, whose curtains end much higher, the operator cuts off the rest.
    if (shape == Shape::long_straight || shape == Shape::long_wavy || shape == Shape::space_buns) {
        for (double s : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i) {
                const double x = 100 + s * (78 - i * 14);
                cairo_move_to(cr, x, 150);
                cairo_curve_to(cr, x + s * 6, 200, x - s * 4, 250, x + s * 2, 300);
            }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The positions are fixed to where the pieces of hair_pieces() meet the head or end, so moving a
// pigtail, tail, bun or braid there means moving its tie here.
void hair_ties(cairo_t* cr, Shape shape) {
    switch (shape) {
        case Shape::pigtails:
            for (double s : {-1.0, 1.0})
                art::glossy_blob(cr, 100 + s * 96, 112, 9, 9, art::candy_pink, 1.8);
            break;
        case Shape::ponytail:
            art::glossy_blob(cr, 180, 34, 10, 10, art::mint, 1.8);
            break;
        case Shape::braid:
            art::glossy_blob(cr, 155, 308, 8, 8, art::sky_blue, 1.6);
            break;
        case Shape::space_buns:
            for (double s : {-1.0, 1.0})
                art::glossy_blob(cr, 100 + s * 50, 44, 7, 7, art::sunshine, 1.6);
            break;
        default:
            break;
    }
}

}  // namespace

// Returns the same curve that draw_hair cuts and outlines, so things placed with it follow the
// visible edge. Style 1 at x = 100 gives 87.5.
double hairline_y(int style, double x) {
    return fringe_y(hair_style(style).fringe, x);
}

Rgb hair_color(int style) {
    return hair_style(style).color;
}

void draw_hair(cairo_t* cr, int style) {
    const HairStyle& hs = hair_style(style);
    const std::vector<Piece> pieces = hair_pieces(hs.shape);
    const Rgb outline = darker(hs.color, 0.4);
    cairo_save(cr);
    // The group gives the hair its own transparent layer. ATOP and DEST_OUT below then act on hair
    // alone; drawn directly, they would also colour or erase the head underneath.
    cairo_push_group(cr);
    // Outline first at double width, then every piece filled on top: one outline round the union.
    for (const Piece& piece : pieces) {
        cairo_new_path(cr);
        piece(cr);
        set_color(cr, outline);
        // The stroke is 5.8 wide, of which the outer 2.9 stays visible; the fills cover the inner
        // half and every outline that runs through a neighbouring piece. This is why all strokes
        // must finish before the first fill.
        cairo_set_line_width(cr, kLine * 2 + 0.6);
        cairo_stroke(cr);
    }
    for (const Piece& piece : pieces) {
        cairo_new_path(cr);
        piece(cr);
        // Every piece uses the same gradient range in head units, so overlapping pieces have equal
        // colour at equal height and no seam appears.
        art::set_vertical_gradient(cr, -20, 330, lighter(hs.color, 0.15), darker(hs.color, 0.12));
        cairo_fill(cr);
    }
    // Strands and the gloss only where there is hair.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    hair_strands(cr, hs.shape, hs.color);
    cairo_restore(cr);
    // A glossy band across the crown of the head.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down, so the arc runs from the upper left,
    // at 207 degrees, to just past the top, at 279.
    cairo_arc(cr, 100, 110, 84, M_PI * 1.15, M_PI * 1.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Open the face below the fringe.
    cairo_save(cr);
    cairo_new_path(cr);
    face_path(cr);
    // Limits both the cut and the fringe outline to the face oval, so hair beside the cheeks and
    // neck remains.
    cairo_clip(cr);
    cairo_new_path(cr);
    // The first cairo_line_to after a new path acts as a move, so no separate start point is
    // needed. The polygon follows the fringe and closes well below the chin.
    for (double x = 15; x <= 185; x += 2)
        cairo_line_to(cr, x, fringe_y(hs.fringe, x));
    cairo_line_to(cr, 185, 260);
    cairo_line_to(cr, 15, 260);
    cairo_close_path(cr);
    // Removes existing hair in proportion to the source's alpha. With alpha 1 the opening becomes
    // fully transparent, and the colour itself has no effect.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    // Normal drawing has to return before the fringe is outlined, since the stroke would otherwise
    // erase a line of hair.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    for (double x = 15; x <= 185; x += 2)
        cairo_line_to(cr, x, fringe_y(hs.fringe, x));
    set_color(cr, outline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Ties come after the clip and special operators have been restored, so they may reach beyond
    // the hair and are not cut by the face opening.
    hair_ties(cr, hs.shape);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- jewellery

namespace {

struct Jewel {
    Rgb metal, gem;
};

// Metal and gem cycle with periods 3 and 7, so a pair repeats only after 21 styles. Style 9 gives
// index 8: the third metal and the second gem. Styles below 1 count as 1.
Jewel jewel(int style) {
    static const std::array<Rgb, 3> metals{art::gold, art::silver, hex(0xF2A98A)};
    static const std::array<Rgb, 7> gems{art::rose,     art::sky_blue, art::mint,      art::lilac,
                                         hex(0xFF5A5A), art::sunshine, art::candy_pink};
    const int i = std::max(style, 1) - 1;
    return {metals[static_cast<std::size_t>(i % 3)], gems[static_cast<std::size_t>(i % 7)]};
}

// A pendant or an ornament of kind k (0 heart, 1 star, 2 round gem, 3 drop, 4 flower).
void ornament(cairo_t* cr, int kind, double cx, double cy, double r, const Jewel& j) {
    cairo_new_path(cr);
    // The kind wraps at 5, and 4 takes the default branch, the flower. Sizes and line widths are
    // all fractions of r, so an ornament keeps its proportions on a crown, necklace or earring.
    switch (kind % 5) {
        case 0:
            art::heart_path(cr, cx, cy, r * 2.1);
            art::fill_gradient_and_outline(cr, lighter(j.gem, 0.35), j.gem, cy - r, cy + r,
                                           darker(j.gem), r * 0.16);
            art::radial_highlight(cr, cx - r * 0.35, cy - r * 0.3, r * 0.4, 0.7);
            break;
        case 1:
            art::star_shape(cr, cx, cy, r * 1.15, j.gem, r * 0.15);
            break;
        case 2:
            art::glossy_blob(cr, cx, cy, r * 0.9, r * 0.9, j.gem, r * 0.15);
            break;
        case 3:
            cairo_move_to(cr, cx, cy - r * 1.1);
            cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.1, cx + r * 0.9, cy + r, cx, cy + r);
            cairo_curve_to(cr, cx - r * 0.9, cy + r, cx - r * 0.9, cy - r * 0.1, cx, cy - r * 1.1);
            cairo_close_path(cr);
            art::fill_gradient_and_outline(cr, lighter(j.gem, 0.4), j.gem, cy - r, cy + r,
                                           darker(j.gem), r * 0.15);
            art::radial_highlight(cr, cx - r * 0.25, cy, r * 0.35, 0.7);
            break;
        default:
            for (int i = 0; i < 5; ++i) {
                // Petals are 72 degrees apart, starting at the top. The yellow centre is drawn
                // after them to cover where they meet.
                const double a = i * 2 * M_PI / 5 - M_PI / 2;
                art::glossy_blob(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a),
                                 r * 0.45, r * 0.45, j.gem, r * 0.1);
            }
            art::glossy_blob(cr, cx, cy, r * 0.35, r * 0.35, art::sunshine, r * 0.1);
            break;
    }
}

}  // namespace

void draw_crown(cairo_t* cr, int style) {
    const Jewel j = jewel(style);
    // Styles count from 1 here; the number of points changes with each style and repeats after
    // three.
    const int points = 3 + 2 * ((style - 1) % 3);  // 3, 5 or 7
    const double x0 = 50, x1 = 150, base_top = 22, base_bottom = 42;
    cairo_save(cr);
    // The crown's front: points rising from the band, tallest in the middle.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, base_bottom);
    cairo_line_to(cr, x0 - 2, base_top);
    const double step = (x1 - x0) / points;
    for (int i = 0; i < points; ++i) {
        // Each tip stands midway in its step and sinks with distance from the centre. Three points
        // give tips at x = 66.7, 100 and 133.3 with y = 4, -8 and 4, with the valleys between them
        // at y = 24.
        const double mid = x0 + step * (i + 0.5);
        const double d = std::fabs(mid - 100) / 50;
        const double tip = -8 + 18 * d;
        cairo_line_to(cr, mid, tip);
        cairo_line_to(cr, x0 + step * (i + 1), base_top + 2);
    }
    cairo_line_to(cr, x1 + 2, base_top);
    cairo_line_to(cr, x1, base_bottom);
    cairo_curve_to(cr, 120, base_bottom + 3, 80, base_bottom + 3, x0, base_bottom);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, lighter(j.metal, 0.45), darker(j.metal, 0.1), -10,
                                   base_bottom, darker(j.metal, 0.4), 2.2);
    // The band.
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - 2, base_top + 6);
    cairo_curve_to(cr, 80, base_top + 10, 120, base_top + 10, x1 + 2, base_top + 6);
    cairo_line_to(cr, x1, base_bottom);
    cairo_curve_to(cr, 120, base_bottom + 3, 80, base_bottom + 3, x0, base_bottom);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, j.metal, darker(j.metal, 0.15), base_top, base_bottom,
                                   darker(j.metal, 0.4), 2);
    // Orbs on the tips and gems on the band.
    for (int i = 0; i < points; ++i) {
        // Repeats the tip formula of the outline above; change both together or the orbs come off
        // the points.
        const double mid = x0 + step * (i + 0.5);
        const double d = std::fabs(mid - 100) / 50;
        art::glossy_blob(cr, mid, -8 + 18 * d, 3.2, 3.2, lighter(j.metal, 0.3), 1);
    }
    for (int i = -2; i <= 2; ++i)
        art::glossy_blob(cr, 100 + i * 18, base_top + 13, i == 0 ? 6.5 : 4, i == 0 ? 6 : 3.8,
                         i == 0 ? j.gem : lighter(j.gem, 0.2), 1.2);
    // The ornament changes every third style: 1 to 3 have a heart, 4 to 6 a star, 7 to 9 a round
    // gem, then it starts over. Together with the point count this gives nine crown shapes.
    ornament(cr, (style - 1) / 3 % 3, 100, 4, 7, j);
    art::sparkle(cr, 70, 0, 6);
    art::sparkle(cr, 138, 12, 4.5);
    cairo_restore(cr);
}

void draw_necklace(cairo_t* cr, int style) {
    // The offset, like the 3 in draw_earrings, gives the same style number other metals and gems
    // on different jewellery: style 1 is gold with rose on the crown but silver with sky blue
    // here.
    const Jewel j = jewel(style + 1);
    cairo_save(cr);
    // The chain from each side of the neck, dipping onto the chest.
    auto chain_point = [](double t) {
        const double x = 76 + 48 * t;
        // u runs from -1 to 1 along the chain, making a parabola from (76,222) through (100,270)
        // to (124,222). The pendant centred at y = 280 therefore hangs from the lowest point.
        const double u = 2 * t - 1;
        return std::pair{x, 226 + 44 * (1 - u * u) - 4 * u * u};
    };
    // Even styles are beads on a thin thread, odd ones a plain thicker chain.
    const bool beads = style % 2 == 0;
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const auto [x, y] = chain_point(i / 40.0);
        cairo_line_to(cr, x, y);
    }
    set_color(cr, darker(j.metal, 0.35));
    cairo_set_line_width(cr, beads ? 1.5 : 3.4);
    // Keeps the path for a second, narrower and lighter stroke, which leaves a dark rim of 0.8 on
    // each side of the plain chain.
    cairo_stroke_preserve(cr);
    set_color(cr, lighter(j.metal, 0.2));
    cairo_set_line_width(cr, beads ? 0.8 : 1.8);
    cairo_stroke(cr);
    if (beads) {
        // Starts at 1 and stops at 17 so that no bead sits on the chain's two ends at the neck.
        // Odd beads are white, even ones tinted with the gem.
        for (int i = 1; i < 18; ++i) {
            const auto [x, y] = chain_point(i / 18.0);
            art::glossy_blob(cr, x, y, 3, 3, i % 2 ? art::white : lighter(j.gem, 0.3), 0.8);
        }
    }
    ornament(cr, (style - 1) % 5, 100, 280, 9.5, j);
    cairo_restore(cr);
}

void draw_earrings(cairo_t* cr, int style) {
    const Jewel j = jewel(style + 3);
    cairo_save(cr);
    for (double ex : {24.0, 176.0}) {
        // The ears of draw_head are centred at y = 140 and 16 high each way, so the stud sits just
        // above the lobe's lower end at 156.
        const double top = 153;
        art::glossy_blob(cr, ex, top, 2.6, 2.6, j.metal, 0.8);
        // Every third style is a hoop, from y = 154 to 176, with its gem on the lowest point. The
        // others hang an ornament on a short wire, its kind following the style: 1 is a heart, 5 a
        // flower.
        if (style % 3 == 0) {
            // A hoop.
            cairo_new_path(cr);
            cairo_arc(cr, ex, top + 12, 11, 0, 2 * M_PI);
            set_color(cr, darker(j.metal, 0.35));
            cairo_set_line_width(cr, 3.4);
            cairo_stroke_preserve(cr);
            set_color(cr, lighter(j.metal, 0.25));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            art::glossy_blob(cr, ex, top + 23, 3.5, 3.5, j.gem, 0.8);
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, ex, top);
            cairo_line_to(cr, ex, top + 10);
            set_color(cr, darker(j.metal, 0.3));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            ornament(cr, (style - 1) % 5, ex, top + 19, 8, j);
        }
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------- body

void draw_body(cairo_t* cr, const Look& look) {
    // Uses the same units as the head, so both fit together without an offset. Limbs come first,
    // then neck and chest, and the leotard last: it covers the upper ends of the legs and forms
    // the whole torso between the chest's lower edge at 320 and the hips.
    const Rgb skin = look.skin, line = darker(skin, 0.3);
    const Rgb suit = art::lighter(art::lilac, 0.45);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Legs.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 100 + s * 4, 470);
        cairo_curve_to(cr, 100 + s * 5, 600, 100 + s * 12, 700, 100 + s * 14, 800);
        cairo_line_to(cr, 100 + s * 34, 800);
        cairo_curve_to(cr, 100 + s * 40, 700, 100 + s * 52, 600, 100 + s * 56, 470);
        cairo_close_path(cr);
        art::fill_gradient_and_outline(cr, skin, darker(skin, 0.08), 470, 800, line, kLine);
        // Feet in soft slippers.
        cairo_new_path(cr);
        art::ellipse_path(cr, 100 + s * 28, 812, 20, 13);
        art::fill_and_outline(cr, art::candy_pink, kLine);
    }
    // Arms.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 100 + s * 58, 262);
        cairo_curve_to(cr, 100 + s * 84, 268, 100 + s * 88, 300, 100 + s * 88, 330);
        cairo_curve_to(cr, 100 + s * 90, 400, 100 + s * 96, 460, 100 + s * 94, 520);
        cairo_line_to(cr, 100 + s * 76, 520);
        cairo_curve_to(cr, 100 + s * 74, 460, 100 + s * 66, 400, 100 + s * 62, 330);
        cairo_close_path(cr);
        art::fill_and_outline(cr, skin, kLine);
        cairo_new_path(cr);
        art::ellipse_path(cr, 100 + s * 86, 532, 12, 16);
        art::fill_and_outline(cr, skin, kLine);
    }
    // Neck continuing the head's neck stub.
    cairo_new_path(cr);
    cairo_move_to(cr, 75, 190);
    cairo_line_to(cr, 125, 190);
    cairo_line_to(cr, 127, 262);
    cairo_line_to(cr, 73, 262);
    cairo_close_path(cr);
    // Filled without an outline, since the side lines drawn by draw_neck continue to y = 240 and a
    // second set would show at the join.
    art::set_vertical_gradient(cr, 190, 262, darker(skin, 0.1), skin);
    cairo_fill(cr);
    // Shoulders and chest.
    cairo_new_path(cr);
    cairo_move_to(cr, 75, 236);
    cairo_curve_to(cr, 72, 252, 50, 258, 38, 266);
    cairo_curve_to(cr, 22, 276, 22, 300, 34, 320);
    cairo_line_to(cr, 166, 320);
    cairo_curve_to(cr, 178, 300, 178, 276, 162, 266);
    cairo_curve_to(cr, 150, 258, 128, 252, 125, 236);
    cairo_close_path(cr);
    // Painted after the arms, so the chest covers their inner upper ends, and after the neck,
    // whose lower end it overlaps from y = 236.
    art::fill_gradient_and_outline(cr, skin, darker(skin, 0.05), 236, 320, line, kLine);
    // The leotard: chest to hips, strapless, its top edge below every dress's neckline (the
    // sweetheart's dip included), so that nothing of it shows above a dress.
    cairo_new_path(cr);
    cairo_move_to(cr, 45, 310);
    cairo_curve_to(cr, 70, 309, 130, 309, 155, 310);
    cairo_curve_to(cr, 152, 360, 138, 400, 140, 430);
    cairo_curve_to(cr, 152, 450, 158, 470, 156, 486);
    cairo_curve_to(cr, 130, 480, 112, 488, 100, 506);
    cairo_curve_to(cr, 88, 488, 70, 480, 44, 486);
    cairo_curve_to(cr, 42, 470, 48, 450, 60, 430);
    cairo_curve_to(cr, 62, 400, 48, 360, 45, 310);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, lighter(suit, 0.3), suit, 300, 506, darker(suit, 0.35),
                                   kLine);
    art::sparkle(cr, 100, 330, 7, art::white, 0.9);
    cairo_restore(cr);
}

}  // namespace content::model
