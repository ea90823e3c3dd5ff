// The makeup desk: the table, its page dots and the seven pages of tools and trays. The layout
// stands the items on the table's upper half (the table spans y 468-712) and lays each reflection
// just below its tool.
#include <cmath>
#include <string>

#include "content/art/desk_item.hpp"
#include "content/scenes/makeup/parts.hpp"

namespace content::makeup {
using art::darker;
using art::lighter;
using art::Rgb;
using art::set_color;

namespace {

using Draw = std::function<void(cairo_t*, double, double)>;

// Takes the name without its extension. The drawing is moved into the painter, so the record owns
// what it needs to draw the item again as a mirror image.
Record reflection(const std::string& key, Draw item) {
    return {key + ".png", [item = std::move(item)](cairo_t* cr, double w, double h) {
                art::mirrored_reflection(cr, w, h, item);
            }};
}

// ------------------------------------------------------------------ table and dots

void table(cairo_t* cr, double w, double h) {
    // The top surface ends at 0.78 of the height and the wooden front fills the rest. At the 244
    // units given above (468 to 712) the edge lies about 190 units down.
    const double top = 0, front = h * 0.78;
    // Glossy top, lighter toward the front edge.
    cairo_new_path(cr);
    // The shape reaches 20 units past both sides, more than its corner radius of 18, so the
    // rounded corners fall outside the picture. The 20 units it runs below the edge are covered
    // later by the front.
    art::rounded_rect_path(cr, -20, top, w + 40, front + 20, 18);
    art::set_vertical_gradient(cr, top, front, art::hex(0xC98F58), art::hex(0xE6B27C));
    cairo_fill(cr);
    // Wood grain.
    art::Rng rng(31);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 14; ++i) {
        // Starting at least 8 units from either edge, and bending by no more than 5, a grain line
        // stays on the table top.
        const double y = rng.range(8, front - 8);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + rng.range(-5, 5), w * 0.6, y + rng.range(-5, 5), w,
                       y + rng.range(-4, 4));
        set_color(cr, art::wood_shadow, 0.18);
        cairo_stroke(cr);
    }
    // Gloss.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, w, front);
    // The sheen runs diagonally from the top left corner to the front right one. It is clear at
    // 0.2 and 0.8, and a linear gradient holds its end colours beyond its last stops, so the
    // corners get no tint.
    cairo_pattern_add_color_stop_rgba(gloss, 0.2, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(gloss, 0.45, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(gloss, 0.55, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(gloss, 0.8, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_rectangle(cr, 0, top, w, front);
    cairo_fill(cr);
    // Cairo's context holds its own reference to the source pattern; this releases the one
    // obtained at creation, which would otherwise leak.
    cairo_pattern_destroy(gloss);
    // Back rim.
    cairo_rectangle(cr, 0, 0, w, 6);
    set_color(cr, art::wood_shadow, 0.5);
    cairo_fill(cr);
    // Front edge with a gold trim.
    art::fill_vertical_gradient(cr, 0, front, w, h - front, art::wood, art::wood_shadow);
    // The trim takes 6 units, 4 of gold and 2 of shadow. The drawers start at 9, which leaves 3
    // units of bare wood between them.
    cairo_rectangle(cr, 0, front, w, 4);
    set_color(cr, art::gold);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, front + 4, w, 2);
    set_color(cr, darker(art::gold, 0.3));
    cairo_fill(cr);
    // Two drawers fill the front, told apart by seams in the wood; each has a slim pull sunk
    // into its top edge, so that nothing on the front looks like a button to press.
    const double drawer_top = front + 9, drawer_bottom = h - 4, gap = 3;
    // The list holds the left edge of each drawer: a 6-unit margin for the first, and half the gap
    // past the middle for the second.
    for (const double x0 : {6.0, w / 2 + gap / 2}) {
        // The left edge also tells which drawer this is, so the 6.0 here must match the one in the
        // list. At a width of 450 the drawers run from 6 to 223.5 and from 226.5 to 444, both
        // 217.5 wide.
        const double x1 = x0 == 6.0 ? w / 2 - gap / 2 : w - 6;
        cairo_new_path(cr);
        art::rounded_rect_path(cr, x0, drawer_top, x1 - x0, drawer_bottom - drawer_top, 4);
        set_color(cr, art::wood_shadow, 0.55);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, x0 + 3, drawer_top + 1.5);  // the lit upper bevel
        cairo_line_to(cr, x1 - 3, drawer_top + 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The pull: a shallow groove with a shadow inside, in the wood's own tones.
        const double cx = (x0 + x1) / 2, pull_y = drawer_top + 7;
        cairo_new_path(cr);
        art::rounded_rect_path(cr, cx - 22, pull_y, 44, 6, 3);
        set_color(cr, darker(art::wood_shadow, 0.25), 0.6);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 19, pull_y + 5.5);
        cairo_line_to(cr, cx + 19, pull_y + 5.5);
        set_color(cr, lighter(art::wood, 0.2), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void dot(cairo_t* cr, double w, double h, bool active) {
    if (active) {
        // The glow reaches the picture's sides and is painted first, so it shows as a halo round
        // the smaller blob.
        art::radial_highlight(cr, w / 2, h / 2, w / 2, 0.6);
        art::glossy_blob(cr, w / 2, h / 2, w * 0.36, h * 0.36, art::candy_pink, 1.5);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.32, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        // Keeps the circle's path for the outline; a plain fill would clear it and the stroke
        // below would draw nothing.
        cairo_fill_preserve(cr);
        set_color(cr, art::lilac, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// ------------------------------------------------------------------ trays

void tray(cairo_t* cr, double w, double h, Rgb color) {
    // The tray fills only the lower part of the picture, from 0.45 h to 0.93 h. Callers draw what
    // stands in it first and let the tray cover the lower ends.
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.04, h * 0.45, w * 0.92, h * 0.48, h * 0.16);
    art::fill_gradient_and_outline(cr, lighter(color, 0.35), color, h * 0.45, h * 0.93,
                                   darker(color), lw);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.1, h * 0.5, w * 0.8, h * 0.14, h * 0.07);
    set_color(cr, darker(color, 0.12), 0.6);
    cairo_fill(cr);
}

void comb(cairo_t* cr, double x, double y, double len, double angle, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The teeth are gathered in one path and filled together. With a length of 62 they stand 4
    // apart, the first at -28 and the last at 24, inside a back that runs from -31 to 31.
    for (int i = 0; i < 14; ++i) {
        cairo_rectangle(cr, -len / 2 + 3 + i * (len - 6) / 14, 0, 1.6, 9);
    }
    set_color(cr, darker(color, 0.15));
    cairo_fill(cr);
    // The back goes on after the teeth and overlaps their roots by 1 unit, so no gap shows between
    // them.
    art::rounded_box(cr, -len / 2, -6, len, 7, 3, color, 1.2);
    cairo_restore(cr);
}

void paddle_brush(cairo_t* cr, double x, double y, double len, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The handle starts at the origin and runs right. The pad painted next reaches from -0.48 to
    // 0.08 of the length, so it covers the handle's inner end.
    art::rounded_box(cr, 0, -4, len * 0.55, 8, 4, art::lilac, 1.4);
    cairo_new_path(cr);
    art::ellipse_path(cr, -len * 0.2, 0, len * 0.28, len * 0.17);
    art::fill_and_outline(cr, art::lilac, 1.4);
    cairo_new_path(cr);
    art::ellipse_path(cr, -len * 0.2, 0, len * 0.22, len * 0.12);
    set_color(cr, art::candy_pink);
    cairo_fill(cr);
    for (int i = -3; i <= 3; ++i)
        for (int j = -1; j <= 1; ++j) {
            // Seven columns by three rows. The outermost dots lie 0.165 and 0.06 of the length
            // from the pad's centre, still inside the pink ellipse of 0.22 by 0.12. Filling each
            // dot by itself clears the path, so no line joins it to the next.
            cairo_arc(cr, -len * 0.2 + i * len * 0.055, j * len * 0.06, 0.9, 0, 2 * M_PI);
            set_color(cr, art::white);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void hair_tray(cairo_t* cr, double w, double h) {
    // A paddle brush, a comb and two hair clips in the tray.
    paddle_brush(cr, w * 0.42, h * 0.38, w * 0.62, -0.3);
    comb(cr, w * 0.7, h * 0.4, w * 0.4, 0.4, art::sky_blue);
    // Comes after the brush and comb so that they appear to stand in the tray, and before the star
    // and the clip, which lie on its face.
    tray(cr, w, h, art::mint);
    art::star_shape(cr, w * 0.2, h * 0.7, h * 0.1, art::sunshine, 1.2);
    // The sign mirrors one triangle into the two halves of a bow. They share a point at 0.72 w,
    // which the round knot drawn after the loop covers.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.72, h * 0.7);
        cairo_line_to(cr, w * 0.72 + s * 11, h * 0.62);
        cairo_line_to(cr, w * 0.72 + s * 11, h * 0.78);
        cairo_close_path(cr);
        art::fill_and_outline(cr, art::candy_pink, 1.2);
    }
    art::glossy_blob(cr, w * 0.72, h * 0.7, 3.6, 3.6, art::rose, 1);
}

void contacts_case(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    // The bridge between the two wells is drawn first; the caps, centred at 0.26 w and 0.74 w,
    // then cover its ends.
    art::rounded_box(cr, w * 0.3, h * 0.45, w * 0.4, h * 0.2, 4, art::white, lw);
    const Rgb caps[] = {art::mint, art::candy_pink};
    // Paired by index with the caps: the mint one on the left holds contact_colors[1], the pink
    // one on the right contact_colors[0].
    const Rgb lens[] = {contact_colors[1], contact_colors[0]};
    for (int i = 0; i < 2; ++i) {
        const double cx = w * (0.26 + 0.48 * i), cy = h * 0.55;
        cairo_new_path(cr);
        // Each well is built from the outside in, with radii of 0.34, 0.24, 0.16 and 0.06 of the
        // height, so that every smaller disc leaves a ring of the one beneath.
        cairo_arc(cr, cx, cy, h * 0.34, 0, 2 * M_PI);
        art::fill_gradient_and_outline(cr, lighter(caps[i], 0.3), caps[i], cy - h * 0.34,
                                       cy + h * 0.34, darker(caps[i]), lw);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, h * 0.24, 0, 2 * M_PI);
        set_color(cr, art::hex(0xEAF6FF));
        cairo_fill(cr);
        art::glossy_blob(cr, cx, cy, h * 0.16, h * 0.16, lens[i], lw * 0.6);
        cairo_arc(cr, cx, cy, h * 0.06, 0, 2 * M_PI);
        set_color(cr, darker(lens[i], 0.5));
        cairo_fill(cr);
    }
}

void palette(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    art::rounded_box(cr, w * 0.04, h * 0.1, w * 0.92, h * 0.82, h * 0.16, art::hex(0x4A3A6A), lw);
    for (int i = 0; i < 8; ++i) {
        // The remainder gives the column and the whole-number division gives the row. Pan 6 is in
        // column 2 of row 1, at 0.61 w and 0.68 h. The loop reads eye_shadow_colors[0] to [7], so
        // the table needs at least eight entries.
        const double cx = w * (0.17 + 0.22 * (i % 4)), cy = h * (0.34 + 0.34 * (i / 4));
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, h * 0.14, 0, 2 * M_PI);
        // The silver disc is 0.025 h larger in radius than the colour on it, which leaves a thin
        // rim.
        art::fill_and_outline(cr, art::silver, 1.0);
        art::glossy_blob(cr, cx, cy, h * 0.115, h * 0.115, eye_shadow_colors[i], 0.8);
    }
}

void eyeshadow_brush(cairo_t* cr, double w, double h) {
    // Bristles at the left (the brush's tip), then ferrule and handle.
    const double cy = h / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, cy - h * 0.28);
    // The two curves mirror each other about the middle line and meet at the tip, near the left
    // edge. A change to one needs the same change in the other.
    cairo_curve_to(cr, w * 0.12, cy - h * 0.4, w * 0.01, cy - h * 0.2, w * 0.02, cy);
    cairo_curve_to(cr, w * 0.01, cy + h * 0.2, w * 0.12, cy + h * 0.4, w * 0.3, cy + h * 0.28);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, eye_shadow_colors[0], art::hex(0x6A4A3A), 0, h,
                                   art::hex(0x4A3028), 1.2);
    // Starts at 0.28 w, a little left of the bristles' straight end at 0.3 w, so the metal covers
    // that edge.
    art::rounded_box(cr, w * 0.28, cy - h * 0.25, w * 0.16, h * 0.5, 2, art::silver, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.44, cy - h * 0.22);
    cairo_line_to(cr, w * 0.96, cy - h * 0.12);
    // The half circle starts where the line above ends, at 0.12 h over the middle, and finishes
    // the same distance under it, so the handle gets a round end without a corner.
    cairo_arc(cr, w * 0.96, cy, h * 0.12, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, w * 0.44, cy + h * 0.22);
    cairo_close_path(cr);
    art::fill_and_outline(cr, art::candy_pink, 1.2);
}

void compact(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    // Open lid (mirror) behind, pan in front.
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.3, w * 0.4, h * 0.26);
    art::fill_and_outline(cr, art::gold, lw);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.3, w * 0.32, h * 0.19);
    art::fill_gradient_and_outline(cr, art::hex(0xE8F4FF), art::hex(0xB9D6F2), h * 0.1, h * 0.5,
                                   art::hex(0x9AB8D8), 1);
    cairo_new_path(cr);
    // The pan reaches up to 0.45 h while the lid reaches down to 0.56 h. Being painted later, the
    // pan covers the overlap and looks nearer.
    art::ellipse_path(cr, w / 2, h * 0.7, w * 0.44, h * 0.25);
    art::fill_and_outline(cr, art::gold, lw);
    cairo_new_path(cr);
    art::ellipse_path(cr, w / 2, h * 0.68, w * 0.34, h * 0.17);
    art::fill_and_outline(cr, blush_colors[0], lw * 0.6);
    cairo_new_path(cr);
    art::heart_path(cr, w / 2, h * 0.68, h * 0.2);
    set_color(cr, lighter(blush_colors[0], 0.3));
    cairo_fill(cr);
}

void blush_brush(cairo_t* cr, double w, double h) {
    // A round kabuki brush: the fluffy head on top (its tip), a short handle below.
    art::rounded_box(cr, w * 0.32, h * 0.42, w * 0.36, h * 0.5, w * 0.14, art::lilac, 1.5);
    art::rounded_box(cr, w * 0.28, h * 0.38, w * 0.44, h * 0.1, 2, art::gold, 1.2);
    // The fluffy head is painted last and reaches down to 0.44 h, over the top of the gold ring
    // that starts at 0.38 h.
    art::glossy_blob(cr, w / 2, h * 0.24, w * 0.44, h * 0.2, blush_colors[2], 1.5);
    art::Rng rng(17);
    for (int i = 0; i < 10; ++i) {
        // The ranges keep the specks on the head: even the corner at 0.2 w and 0.14 h lies inside
        // its ellipse.
        cairo_arc(cr, w * rng.range(0.2, 0.8), h * rng.range(0.14, 0.34), 0.9, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
    }
}

// ------------------------------------------------------------------ pencils, mascara, lipsticks

void pencil(cairo_t* cr, double w, double h, Rgb lead) {
    const double lw = 1.3;
    // Lead tip and sharpened wood at the top.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.02);
    cairo_line_to(cr, w * 0.82, h * 0.18);
    cairo_line_to(cr, w * 0.18, h * 0.18);
    cairo_close_path(cr);
    art::fill_and_outline(cr, art::hex(0xF4D2A6), lw);
    cairo_new_path(cr);
    // The lead shares the wood's apex and slope. The wood widens by 0.32 w on each side over 0.16
    // h, so 0.07 h below the tip it is 0.14 w, which gives the corners at 0.36 w and 0.64 w.
    // Moving one triangle alone would break the cone.
    cairo_move_to(cr, w * 0.5, h * 0.02);
    cairo_line_to(cr, w * 0.64, h * 0.09);
    cairo_line_to(cr, w * 0.36, h * 0.09);
    cairo_close_path(cr);
    art::fill_and_outline(cr, lead, 0.8);
    cairo_new_path(cr);
    // The barrel takes up the cone's base exactly, from 0.18 w to 0.82 w at 0.18 h.
    art::rounded_rect_path(cr, w * 0.18, h * 0.18, w * 0.64, h * 0.78, 2);
    art::fill_gradient_and_outline(cr, lighter(lead, 0.3), lead, 0, h, darker(lead, 0.35), lw);
    // A highlight stripe and a cap band.
    cairo_rectangle(cr, w * 0.3, h * 0.22, w * 0.1, h * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    art::rounded_box(cr, w * 0.16, h * 0.86, w * 0.68, h * 0.1, 2, art::gold, 1);
    art::star_shape(cr, w * 0.5, h * 0.5, w * 0.2, art::white, 0.6);
}

void pencil_cup(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.02, h * 0.08, w * 0.96, h * 0.84, h * 0.3);
    art::fill_gradient_and_outline(cr, lighter(art::candy_pink, 0.35), art::candy_pink, 0, h,
                                   darker(art::candy_pink), lw);
    cairo_rectangle(cr, w * 0.05, h * 0.2, w * 0.9, h * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i)
        art::star_shape(cr, w * (0.14 + 0.18 * i), h * 0.58, h * 0.18, art::sunshine, 1);
}

void mascara_closed(cairo_t* cr, double w, double h, Rgb color) {
    art::rounded_box(cr, w * 0.14, h * 0.02, w * 0.72, h * 0.44, w * 0.2, art::silver, 1.4);
    // Overlaps the silver part by 0.02 h, and the gold band drawn next starts on the same line, so
    // the joint stays hidden.
    art::rounded_box(cr, w * 0.1, h * 0.44, w * 0.8, h * 0.52, w * 0.24, color, 1.4);
    cairo_rectangle(cr, w * 0.1, h * 0.44, w * 0.8, h * 0.05);
    set_color(cr, art::gold);
    cairo_fill(cr);
    art::radial_highlight(cr, w * 0.35, h * 0.62, w * 0.2, 0.5);
    art::sparkle(cr, w * 0.6, h * 0.75, w * 0.22, art::white, 0.9);
}

// An open wand: brush on top (its tip), stem, and the cap as a handle.
void mascara_wand(cairo_t* cr, double w, double h, Rgb color, int type) {
    const double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, h * 0.3);
    cairo_line_to(cr, cx, h * 0.52);
    set_color(cr, art::silver);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Top and bottom of the brush; the three shapes below are all fitted between them, and the
    // bottom is where the stem begins.
    const double bt = h * 0.03, bb = h * 0.3;
    const double widths[] = {0.36, 0.44, 0.5, 0.3};
    // Half-widths for types 1 to 4, so the straight brush of type 1 is 0.72 w across. The clamp
    // only protects this lookup: type 9 would take the width of type 4 but the straight shape of
    // the last branch.
    const double bw = w * widths[std::clamp(type, 1, 4) - 1];
    cairo_new_path(cr);
    if (type == 2) {  // curved brush
        cairo_move_to(cr, cx - bw * 0.3, bb);
        // The left side swings out to a control point 1.2 half-widths away and the right side to
        // 0.9, which makes the brush lean. Closing the path draws the flat bottom.
        cairo_curve_to(cr, cx - bw * 1.2, h * 0.2, cx - bw * 0.6, bt, cx, bt);
        cairo_curve_to(cr, cx + bw * 0.9, bt, cx + bw * 0.5, h * 0.2, cx + bw * 0.6, bb);
    } else if (type == 4) {  // a ball tip
        // The centre is one radius below the top, so the ball just touches it.
        cairo_arc(cr, cx, bt + bw, bw, 0, 2 * M_PI);
        // Starts a separate figure so that the stalk is not tied to the ball by a line, while both
        // still share one fill and one outline.
        cairo_new_sub_path(cr);
        // The stalk begins 0.4 of a radius above the ball's lowest point so that they overlap. It
        // has a positive height only while 0.27 h is more than 0.48 w, which calls for a tall,
        // narrow picture.
        art::rounded_rect_path(cr, cx - bw * 0.7, bt + bw * 1.6, bw * 1.4, bb - bt - bw * 1.6,
                               bw * 0.5);
    } else {
        art::rounded_rect_path(cr, cx - bw, bt, bw * 2, bb - bt, bw * (type == 3 ? 0.9 : 0.6));
    }
    cairo_close_path(cr);
    art::fill_and_outline(cr, color, 1.1);
    set_color(cr, lighter(color, 0.45), 0.7);
    cairo_set_line_width(cr, 0.7);
    // The hairs are collected first and stroked once after the loop. At a height of 100 the brush
    // runs from 3 to 30 and gets 11 hairs, from y 5 to 27, each sloping down by 0.6.
    for (double y = bt + 2; y < bb - 1; y += 2.2) {
        cairo_move_to(cr, cx - bw * 0.8, y);
        cairo_line_to(cr, cx + bw * 0.8, y + 0.6);
    }
    cairo_stroke(cr);
    art::rounded_box(cr, w * 0.12, h * 0.52, w * 0.76, h * 0.44, w * 0.28, art::silver, 1.3);
    cairo_rectangle(cr, w * 0.12, h * 0.6, w * 0.76, h * 0.07);
    // The handle's band repeats the brush's colour.
    set_color(cr, color);
    cairo_fill(cr);
    art::radial_highlight(cr, w * 0.35, h * 0.76, w * 0.2, 0.5);
}

void lipstick(cairo_t* cr, double w, double h, Rgb color) {
    // Bullet on top (slanted tip), inner sleeve, then the case.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.26, h * 0.36);
    cairo_line_to(cr, w * 0.26, h * 0.12);
    // The left side stops at 0.12 h and the right side at 0.03 h, which gives the slanted tip.
    cairo_curve_to(cr, w * 0.3, h * 0.05, w * 0.6, h * 0.01, w * 0.74, h * 0.03);
    cairo_line_to(cr, w * 0.74, h * 0.36);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, lighter(color, 0.2), darker(color, 0.1), 0, h * 0.36,
                                   darker(color, 0.35), 1.2);
    cairo_rectangle(cr, w * 0.34, h * 0.1, w * 0.08, h * 0.24);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    // Bullet, sleeve and case are painted in that order, and each covers the lower edge of the one
    // before: the sleeve starts at 0.34 h over a bullet ending at 0.36 h, and the case at 0.46 h
    // over a sleeve ending at 0.48 h.
    art::rounded_box(cr, w * 0.2, h * 0.34, w * 0.6, h * 0.14, 2, art::gold, 1.2);
    art::rounded_box(cr, w * 0.1, h * 0.46, w * 0.8, h * 0.5, 4, art::hex(0x3A2E52), 1.3);
    cairo_rectangle(cr, w * 0.1, h * 0.56, w * 0.8, h * 0.04);
    set_color(cr, art::gold);
    cairo_fill(cr);
    cairo_new_path(cr);
    art::heart_path(cr, w / 2, h * 0.76, w * 0.34);
    set_color(cr, color);
    cairo_fill(cr);
}

void remover_bottle(cairo_t* cr, double w, double h) {
    const Rgb glass = art::hex(0xBDE6FF);
    const double lw = art::outline_for(w);
    art::rounded_box(cr, w * 0.32, h * 0.02, w * 0.36, h * 0.16, 3, art::white, lw);
    cairo_new_path(cr);
    // The body starts at 0.17 h, just over the cap's lower edge at 0.18 h. The liquid and the
    // bubbles follow on top of it.
    art::rounded_rect_path(cr, w * 0.1, h * 0.17, w * 0.8, h * 0.8, w * 0.22);
    art::fill_gradient_and_outline(cr, lighter(glass, 0.4), glass, h * 0.17, h * 0.97,
                                   darker(glass, 0.35), lw);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.16, h * 0.5, w * 0.68, h * 0.42, w * 0.18);
    set_color(cr, art::sky_blue, 0.5);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i)
        art::glossy_blob(cr, w * (0.3 + 0.13 * i), h * (0.62 + 0.08 * (i % 2)), w * 0.06, w * 0.06,
                         art::white, 0.6);
    art::radial_highlight(cr, w * 0.3, h * 0.35, w * 0.18, 0.6);
}

void cotton_pad(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        // Alternating radii give the pad its crimped edge. The number of points must stay even:
        // point 23 is then a short one beside the long point 0, and the pattern closes without a
        // flat spot.
        const double r = (i % 2 ? 0.44 : 0.47);
        // On a new path the first line_to only sets the starting point, so no separate move is
        // needed. Width and height scale separately, which turns the pad into an oval when they
        // differ.
        cairo_line_to(cr, w / 2 + w * r * std::cos(a), h / 2 + h * r * std::sin(a));
    }
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, art::white, art::hex(0xEDEAF6), 0, h, art::hex(0xB8B0D0),
                                   1.3);
    art::Rng rng(19);
    for (int i = 0; i < 14; ++i) {
        // The farthest a speck can be from the middle is about 0.35 of the size, within the edge's
        // smaller radius of 0.44.
        cairo_arc(cr, w * rng.range(0.25, 0.75), h * rng.range(0.25, 0.75), 0.8, 0, 2 * M_PI);
        set_color(cr, art::hex(0xD8D2EA));
        cairo_fill(cr);
    }
}

// ------------------------------------------------------------------ jewellery trays

void bust_stand(cairo_t* cr, double w, double h) {
    const Rgb velvet = art::hex(0x7A4FC0);
    const double lw = art::outline_for(w);
    // The foot is drawn before the bust, whose lower edge at 0.84 h covers the foot's top at 0.82
    // h.
    art::rounded_box(cr, w * 0.3, h * 0.82, w * 0.4, h * 0.14, 4, art::gold, lw);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.42, h * 0.05);
    cairo_line_to(cr, w * 0.58, h * 0.05);
    cairo_line_to(cr, w * 0.6, h * 0.28);
    // The right side runs down here and the left side comes back up below with mirrored numbers,
    // such as 0.85 and 0.15 or 0.9 and 0.1. Both need the same change to keep the bust even.
    cairo_curve_to(cr, w * 0.85, h * 0.32, w * 0.9, h * 0.6, w * 0.82, h * 0.84);
    cairo_line_to(cr, w * 0.18, h * 0.84);
    cairo_curve_to(cr, w * 0.1, h * 0.6, w * 0.15, h * 0.32, w * 0.4, h * 0.28);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, lighter(velvet, 0.25), velvet, 0, h, darker(velvet), lw);
    // The necklace on the stand.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.38, h * 0.3);
    cairo_curve_to(cr, w * 0.36, h * 0.55, w * 0.64, h * 0.55, w * 0.62, h * 0.3);
    set_color(cr, art::gold);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        // Divided by 6.0 so that the result is a fraction from 0 to 1; whole-number division would
        // leave the first six pearls at 0.
        const double t = i / 6.0;
        const double x = w * (0.38 + 0.24 * t);
        // A sine arch stands in for the chain's curve. At the middle pearl it gives 0.49 h, and
        // the curve's lowest point is at 0.4875 h, so the pearls follow the chain closely.
        // Changing the curve means changing the 0.19 too.
        const double y = h * (0.3 + 0.19 * std::sin(M_PI * t));
        art::glossy_blob(cr, x, y, 2.4, 2.4, art::white, 0.6);
    }
    cairo_new_path(cr);
    art::heart_path(cr, w / 2, h * 0.56, w * 0.12);
    art::fill_and_outline(cr, art::rose, 1);
}

void jewel_box(cairo_t* cr, double w, double h, Rgb box, const std::function<void()>& inside) {
    const double lw = art::outline_for(h);
    // Lid standing open behind.
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.08, h * 0.05, w * 0.84, h * 0.42, h * 0.12);
    art::fill_gradient_and_outline(cr, lighter(box, 0.3), box, 0, h * 0.47, darker(box), lw);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.15, h * 0.1, w * 0.7, h * 0.3, h * 0.08);
    set_color(cr, art::hex(0xFFE3F0));
    cairo_fill(cr);
    art::star_shape(cr, w / 2, h * 0.25, h * 0.1, art::sunshine, 1);
    // The velvet inside, then what it holds, then the front.
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.06, h * 0.42, w * 0.88, h * 0.2, h * 0.06);
    set_color(cr, art::hex(0x5B3A8E));
    cairo_fill(cr);
    // Called once, after the velvet and before the front, so the contents lie on the lining and
    // the front hides whatever reaches below 0.55 h. As the call ends before this function
    // returns, callers can capture their locals by reference.
    inside();
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.04, h * 0.55, w * 0.92, h * 0.4, h * 0.12);
    art::fill_gradient_and_outline(cr, lighter(box, 0.25), box, h * 0.55, h * 0.95, darker(box),
                                   lw);
    art::glossy_blob(cr, w / 2, h * 0.7, h * 0.06, h * 0.06, art::gold, 1);
}

void earring_box(cairo_t* cr, double w, double h) {
    jewel_box(cr, w, h, art::mint, [&] {
        for (int i = 0; i < 3; ++i) {
            // Three pairs, centred at 0.25, 0.5 and 0.75 of the width, with the two earrings a
            // fixed 5 units to either side.
            const double x = w * (0.25 + 0.25 * i);
            art::glossy_blob(cr, x - 5, h * 0.47, 2, 2, art::gold, 0.6);
            art::glossy_blob(cr, x + 5, h * 0.47, 2, 2, art::gold, 0.6);
            const Rgb gem = i == 0 ? art::rose : i == 1 ? art::sky_blue : art::lilac;
            // The drops are centred on the line where the box front begins, so their lower halves
            // are covered and they seem to hang into the box.
            art::glossy_blob(cr, x - 5, h * 0.55, 3.5, 4.2, gem, 0.8);
            art::glossy_blob(cr, x + 5, h * 0.55, 3.5, 4.2, gem, 0.8);
        }
    });
}

void gem_box(cairo_t* cr, double w, double h) {
    jewel_box(cr, w, h, art::candy_pink, [&] {
        const Rgb gems[] = {art::sky_blue, art::mint, art::sunshine, art::lilac, art::rose};
        for (int i = 0; i < 5; ++i) {
            // Spreads the five gems evenly from 0.18 w to 0.82 w. Even positions get stars and odd
            // ones round stones, all centred just above the front's edge.
            const double x = w * (0.18 + 0.16 * i);
            if (i % 2 == 0)
                art::star_shape(cr, x, h * 0.52, h * 0.09, gems[i], 1);
            else
                art::glossy_blob(cr, x, h * 0.52, h * 0.07, h * 0.07, gems[i], 1);
        }
    });
}

void crown_cushion(cairo_t* cr, double w, double h) {
    const double lw = art::outline_for(h);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.05, h * 0.7);
    // Top edge first, then the bottom edge back to the start. In the middle they pass 0.55 h and
    // 0.865 h, so the crown placed at 0.6 h sits slightly into the cushion.
    cairo_curve_to(cr, w * 0.05, h * 0.5, w * 0.95, h * 0.5, w * 0.95, h * 0.7);
    cairo_curve_to(cr, w * 0.98, h * 0.92, w * 0.02, h * 0.92, w * 0.05, h * 0.7);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, art::hex(0xFF9CC8), art::rose, h * 0.5, h * 0.92,
                                   darker(art::rose), lw);
    for (double x : {0.06, 0.94}) {
        cairo_new_path(cr);
        cairo_arc(cr, w * x, h * 0.72, h * 0.05, 0, 2 * M_PI);
        art::fill_and_outline(cr, art::gold, 1);
    }
    // The crown on the cushion, drawn from the shared crown art.
    cairo_save(cr);
    // Cairo applies these steps to the drawing in reverse. The head-unit point (100, 42) moves to
    // the origin, is scaled so that 110 head units fill 0.6 w, and lands at the centre of the
    // cushion. Swapping the calls would scale the offsets as well.
    cairo_translate(cr, w / 2, h * 0.6);
    cairo_scale(cr, w * 0.6 / 110, w * 0.6 / 110);
    cairo_translate(cr, -100, -42);
    model::draw_crown(cr, 1);
    // Drops the shift and scale, which would otherwise apply to anything drawn afterwards in the
    // same picture.
    cairo_restore(cr);
}

// ------------------------------------------------------------------ pages

void add_remover(Catalogue& c) {
    add_desk_item(c, "makeup_remover_bottle", remover_bottle);
    // Names passed to add() carry their extension, while add_desk_item and reflection() are given
    // the bare key.
    c.add({"makeup_remover.png", on_desk(cotton_pad)});
}

void add_eyeliners(Catalogue& c) {
    for (int i = 1; i <= 8; ++i) {
        // Picture names count from 1 and the colour table from 0, so eyeliner_table_3 uses
        // eyeliner_colors[2]. The table needs at least eight entries.
        const Rgb lead = eyeliner_colors[static_cast<std::size_t>(i - 1)];
        // Holds the colour by value, so the painter does not depend on a variable that ends with
        // this turn of the loop. The pencil and its reflection share this drawing and therefore
        // match.
        const Draw draw = [lead](cairo_t* cr, double w, double h) { pencil(cr, w, h, lead); };
        c.add({"eyeliner_table_" + std::to_string(i) + ".png", on_desk(draw)});
        c.add(reflection("eyeliner_table_reflection_" + std::to_string(i), draw));
    }
    add_desk_item(c, "eyeliner_table_tube", pencil_cup);
}

void add_eyeshadow_blush(Catalogue& c) {
    add_desk_item(c, "eyeshadow_box_table", palette);
    // The brush and its mirror image use the same function, so a change to the brush shows in
    // both.
    c.add(reflection("eyeshadow_brush_table_reflection", eyeshadow_brush));
    c.add({"eyeshadow_brush_table.png", eyeshadow_brush});
    add_desk_item(c, "blush_table", compact);
    c.add(reflection("blush_table_cloth_reflection", blush_brush));
    c.add({"blush_table_cloth.png", on_desk(blush_brush)});
}

void add_mascaras(Catalogue& c) {
    // Each of the four colours gives one closed tube and four open wands, 16 wands in all. For
    // example, mascara_table_color_2_type_3.png is drawn with mascara_colors[1] and brush 3.
    for (int col = 1; col <= 4; ++col) {
        const Rgb color = mascara_colors[static_cast<std::size_t>(col - 1)];
        add_desk_item(
            c, "mascara_table_closed_" + std::to_string(col),
            [color](cairo_t* cr, double w, double h) { mascara_closed(cr, w, h, color); });
        for (int type = 1; type <= 4; ++type)
            c.add({"mascara_table_color_" + std::to_string(col) + "_type_" + std::to_string(type) +
                       ".png",
                   on_desk([color, type](cairo_t* cr, double w, double h) {
                       // Colour and type are both captured by value, as they change with the
                       // loops.
                       mascara_wand(cr, w, h, color, type);
                   })});
    }
    // One reflection for every wand: the code moves it to the wand's x and 2 units up.
    c.add(reflection("mascara_table_open_reflection", [](cairo_t* cr, double w, double h) {
        // One fixed colour and the straight brush of type 1 serve for all 16 wands, so the
        // reflection does not follow the shape of the curved or ball brushes.
        mascara_wand(cr, w, h, art::hex(0x5A5060), 1);
    }));
}

void add_lipsticks(Catalogue& c) {
    for (int i = 1; i <= 10; ++i) {
        // lipstick_table_10 reads the entry at index 9, so a longer row needs more colours in the
        // table first.
        const Rgb color = lipstick_colors[static_cast<std::size_t>(i - 1)];
        add_desk_item(c, "lipstick_table_" + std::to_string(i),
                      [color](cairo_t* cr, double w, double h) { lipstick(cr, w, h, color); });
    }
    // One reflection for every lipstick, moved to each one's x by the code.
    c.add(reflection("lipstick_table_reflection", [](cairo_t* cr, double w, double h) {
        // A single fixed colour, because the same picture lies under all ten lipsticks.
        lipstick(cr, w, h, art::hex(0xC86A8A));
    }));
}

}  // namespace

// The only function here visible to the rest of the scene. It adds the table first, then the page
// dots, then the tools and trays from the hair tray to the crown cushion.
void add_desk(Catalogue& c) {
    c.add({"table.png", table});
    // Both dots come from one function, and the flag alone decides between the glowing blob and
    // the pale ring.
    c.add({"circle_active.png", [](cairo_t* cr, double w, double h) { dot(cr, w, h, true); }});
    c.add({"circle_inactive.png", [](cairo_t* cr, double w, double h) { dot(cr, w, h, false); }});
    add_desk_item(c, "hair_comb_table", hair_tray);
    add_desk_item(c, "contacts_container_table", contacts_case);
    add_remover(c);
    add_eyeliners(c);
    add_eyeshadow_blush(c);
    add_mascaras(c);
    add_lipsticks(c);
    add_desk_item(c, "necklace_table", bust_stand);
    add_desk_item(c, "earing_box_table", earring_box);
    add_desk_item(c, "gem_box_table", gem_box);
    add_desk_item(c, "crown_table", crown_cushion);
}

}  // namespace content::makeup
