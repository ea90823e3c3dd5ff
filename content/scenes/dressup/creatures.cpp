// The companion creatures: little animals sitting at the girl's feet and flyers near her
// shoulder, each a still picture of its own region.
#include <array>
#include <cmath>
#include <numbers>

#include "content/scenes/dressup/draw.hpp"
#include "content/scenes/dressup/items.hpp"

namespace content::dressup {
namespace {

using art::hex;
using art::Rgb;
constexpr double kPi = std::numbers::pi;

enum class Kind { butterflies, kitten, bunny, puppy, unicorn, owl, bluebird, dragon };

// For a grounded kind, body is the base colour of the head and trunk. accent goes to whichever
// part the drawing code picks for that kind, such as the puppy's ears, the unicorn's tail, the
// dragon's wings or the beak of a bird.
struct CreatureStyle {
    Kind kind;
    Rgb body, accent;
};

// The row order is the catalogue numbering: style 1 is row 0, the butterflies, and style 8 is the
// dragon. Moving a row changes which picture an existing number gives. If creature_count grew
// without a new row, the extra entry would be value-initialised and so become another
// Kind::butterflies.
const std::array<CreatureStyle, creature_count>& creature_styles() {
    static const std::array<CreatureStyle, creature_count> styles{{
        {Kind::butterflies, art::candy_pink, art::sky_blue},
        {Kind::kitten, hex(0xFFC58A), art::candy_pink},
        {Kind::bunny, art::white, art::candy_pink},
        {Kind::puppy, hex(0xE3B27A), hex(0x8A5A2B)},
        {Kind::unicorn, art::white, art::lilac},
        {Kind::owl, hex(0xC9A8FF), art::sunshine},
        {Kind::bluebird, art::sky_blue, art::sunshine},
        {Kind::dragon, art::mint, art::lilac},
    }};
    return styles;
}

// Both creature_region and draw_creature ask this function, which keeps the region and the drawing
// routine in step. A new flying kind must be added here, or it would get the ground region and
// ground_creature.
bool flies(Kind k) {
    return k == Kind::butterflies || k == Kind::owl || k == Kind::bluebird;
}

// Ground creatures sit at the viewer's left of the feet, flyers beside the left shoulder.
constexpr model::Box kGround{-156, 640, 156, 200};
// Spans x 192 to 342 and y 150 to 340. air_creature has its own centre, (267, 244), written to
// match the middle of this box, so the two must be moved together.
constexpr model::Box kAir{192, 150, 150, 190};

// The highlight is offset up and to the left and is not mirrored, so both eyes of a face seem lit
// from the same side. cairo_fill empties the path, which is why the second ellipse needs no
// cairo_new_path.
void eye(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    art::ellipse_path(cr, x, y, r, r * 1.15);
    art::set_color(cr, hex(0x3A2440));
    cairo_fill(cr);
    art::ellipse_path(cr, x - r * 0.35, y - r * 0.4, r * 0.38, r * 0.38);
    art::set_color(cr, art::white);
    cairo_fill(cr);
}

// A round face with big eyes, a blush and a small smile.
void face(cairo_t* cr, double cx, double cy, double r, Rgb body) {
    cairo_new_path(cr);
    art::ellipse_path(cr, cx, cy, r, r * 0.92);
    fill_item(cr, art::lighter(body, 0.3), body, cy - r, cy + r);
    eye(cr, cx - r * 0.38, cy - r * 0.05, r * 0.16);
    eye(cr, cx + r * 0.38, cy - r * 0.05, r * 0.16);
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        art::ellipse_path(cr, cx + s * r * 0.6, cy + r * 0.3, r * 0.16, r * 0.1);
        art::set_color(cr, art::candy_pink, 0.6);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Cairo angles grow from +x towards +y, which is downwards here, so going from 0.15 to 0.85 pi
    // passes through the lowest point and gives a smile. Negative angles would turn it into a
    // frown.
    cairo_arc(cr, cx, cy + r * 0.22, r * 0.14, 0.15 * kPi, 0.85 * kPi);
    art::set_color(cr, art::darker(body, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// base_y is where the body rests, not its centre: the ellipse runs from base_y - 2r to base_y. The
// two paws come after it to lie in front, and reach 0.06r lower, about 2.5 units for r = 42.
void sitting_body(cairo_t* cr, double cx, double base_y, double r, Rgb body) {
    cairo_new_path(cr);
    art::ellipse_path(cr, cx, base_y - r, r * 1.05, r);
    fill_item(cr, art::lighter(body, 0.2), body, base_y - 2 * r, base_y);
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        art::ellipse_path(cr, cx + s * r * 0.45, base_y - r * 0.12, r * 0.3, r * 0.18);
        fill_item(cr, art::lighter(body, 0.35), body, base_y - r * 0.3, base_y);
    }
}

// Works from back to front: tail, dragon wings, body, ears, face, then horn, mane, nose and bow.
// Each later shape hides the raw ends of those behind it, so moving a step would expose the joins.
void ground_creature(cairo_t* cr, const CreatureStyle& c) {
    // cx is the middle of kGround, -156 + 156 / 2 = -78, and base leaves 16 units above its lower
    // edge at 840. These numbers do not follow the box if it is changed.
    const double cx = -78, base = 824, r = 42;
    const Rgb b = c.body, a = c.accent;
    // Tails first, behind the body.
    cairo_new_path(cr);
    switch (c.kind) {
        case Kind::kitten:
            cairo_move_to(cr, cx + 36, base - 18);
            cairo_curve_to(cr, cx + 80, base - 20, cx + 70, base - 90, cx + 52, base - 96);
            art::set_color(cr, art::darker(b, 0.3));
            cairo_set_line_width(cr, 14);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            art::set_color(cr, b);
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
            break;
        case Kind::bunny:
            art::ellipse_path(cr, cx + 40, base - 24, 16, 16);
            fill_item(cr, art::white, art::cream, base - 40, base - 8);
            break;
        case Kind::puppy:
            cairo_move_to(cr, cx + 38, base - 30);
            cairo_curve_to(cr, cx + 60, base - 40, cx + 62, base - 62, cx + 56, base - 74);
            art::set_color(cr, art::darker(b, 0.3));
            cairo_set_line_width(cr, 12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            art::set_color(cr, b);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            break;
        case Kind::unicorn:
        case Kind::dragon:
            cairo_move_to(cr, cx + 36, base - 20);
            cairo_curve_to(cr, cx + 76, base - 10, cx + 80, base - 60, cx + 66, base - 70);
            art::set_color(cr, c.kind == Kind::unicorn ? a : art::darker(b, 0.15));
            cairo_set_line_width(cr, 12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        // The five grounded kinds each have a case above; only flyers would land here, and
        // draw_creature sends those to air_creature.
        default:
            break;
    }
    // The wings come before sitting_body so that the body covers their inner corners at cx ± 20.
    // Multiplying the x offsets by s mirrors one wing into the other.
    if (c.kind == Kind::dragon) {
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + s * 20, base - 60);
            cairo_line_to(cr, cx + s * 62, base - 100);
            cairo_line_to(cr, cx + s * 56, base - 70);
            cairo_line_to(cr, cx + s * 66, base - 60);
            cairo_close_path(cr);
            fill_item(cr, art::lighter(a, 0.3), a, base - 100, base - 56);
        }
    }
    sitting_body(cr, cx, base, r, b);
    // The head centre is at 824 - 84 - 22 = 718. The face is 0.92 * 36, about 33, tall from its
    // centre, so it ends near 751 while the body starts at 740. That overlap of about 11 units
    // stands in for a neck.
    const double hx = cx, hy = base - 2 * r - 22, hr = 36;
    // Ears behind the head.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        switch (c.kind) {
            case Kind::kitten:
            case Kind::dragon:
                cairo_move_to(cr, hx + s * 14, hy - 28);
                cairo_line_to(cr, hx + s * 30, hy - 52);
                cairo_line_to(cr, hx + s * 34, hy - 16);
                cairo_close_path(cr);
                fill_item(cr, b, art::darker(b, 0.05), hy - 52, hy - 16);
                break;
            case Kind::bunny:
                art::ellipse_path(cr, hx + s * 14, hy - 56, 10, 30);
                fill_item(cr, b, art::cream, hy - 86, hy - 26);
                // There is no cairo_new_path before the inner ear, so this relies on fill_item
                // leaving the path empty. If the outer ear were still in the path, the accent
                // would be painted over it as well.
                art::ellipse_path(cr, hx + s * 14, hy - 56, 5, 22);
                art::set_color(cr, a, 0.8);
                cairo_fill(cr);
                break;
            case Kind::puppy:
                // The ears are centred on the edge of the head, 36 units out, so the face drawn
                // later covers roughly their inner halves and they seem to hang from its sides.
                art::ellipse_path(cr, hx + s * 36, hy + 2, 11, 24);
                fill_item(cr, art::lighter(a, 0.1), a, hy - 22, hy + 26);
                break;
            case Kind::unicorn:
                art::ellipse_path(cr, hx + s * 22, hy - 32, 8, 14);
                fill_item(cr, b, art::cream, hy - 46, hy - 18);
                break;
            default:
                break;
        }
    }
    face(cr, hx, hy, hr, b);
    if (c.kind == Kind::unicorn) {
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 7, hy - 30);
        cairo_line_to(cr, hx, hy - 66);
        cairo_line_to(cr, hx + 7, hy - 30);
        cairo_close_path(cr);
        fill_item(cr, art::sunshine, art::gold, hy - 66, hy - 30);
        const Rgb mane[] = {art::candy_pink, art::lilac, art::sky_blue};
        // The locks step 6 right and 16 down, from (hx + 26, hy - 18) to (hx + 38, hy + 14), down
        // one side of the face. They share one gradient range, so each shows a different part of
        // its own gradient.
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            art::ellipse_path(cr, hx + 26 + i * 6, hy - 18 + i * 16, 12, 12);
            fill_item(cr, art::lighter(mane[i], 0.2), mane[i], hy - 30, hy + 30);
        }
    }
    if (c.kind == Kind::kitten || c.kind == Kind::puppy || c.kind == Kind::bunny) {
        cairo_new_path(cr);
        // The nose ends at hy + 10, just where the corners of the smile from face() begin for a
        // radius of 36. Changing hr moves the smile but not this nose.
        art::ellipse_path(cr, hx, hy + 6, 5, 4);
        art::set_color(cr, c.kind == Kind::puppy ? hex(0x3A2440) : art::rose);
        cairo_fill(cr);
    }
    bow(cr, hx + 24, hy - 26, 10, c.kind == Kind::bunny ? art::sky_blue : art::candy_pink);
}

// Moves the origin to the butterfly before rotating, so tilt, in radians, turns it about its own
// centre. Sizes are multiplied by s rather than set with cairo_scale, so line widths stay the same
// and a small butterfly has relatively heavier outlines.
void butterfly(cairo_t* cr, double x, double y, double s, Rgb wing, Rgb spot, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        art::ellipse_path(cr, side * s * 0.55, -s * 0.3, s * 0.55, s * 0.6);
        fill_item(cr, art::lighter(wing, 0.35), wing, -s * 0.9, s * 0.3);
        cairo_new_path(cr);
        art::ellipse_path(cr, side * s * 0.4, s * 0.45, s * 0.38, s * 0.4);
        fill_item(cr, art::lighter(spot, 0.3), spot, s * 0.05, s * 0.85);
        cairo_new_path(cr);
        art::ellipse_path(cr, side * s * 0.6, -s * 0.35, s * 0.18, s * 0.18);
        art::set_color(cr, art::white, 0.8);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    art::ellipse_path(cr, 0, 0, s * 0.12, s * 0.7);
    fill_item(cr, hex(0x6A4FB3), hex(0x4A3590), -s * 0.7, s * 0.7);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -s * 0.6);
    cairo_curve_to(cr, -s * 0.1, -s * 0.9, -s * 0.3, -s * 1.0, -s * 0.35, -s * 1.05);
    // The second cairo_move_to starts a separate subpath, so one stroke draws both antennae
    // without a line joining their tips.
    cairo_move_to(cr, 0, -s * 0.6);
    cairo_curve_to(cr, s * 0.1, -s * 0.9, s * 0.3, -s * 1.0, s * 0.35, -s * 1.05);
    art::set_color(cr, hex(0x4A3590));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void air_creature(cairo_t* cr, const CreatureStyle& c) {
    const double cx = 267, cy = 244;
    switch (c.kind) {
        case Kind::butterflies:
            butterfly(cr, cx - 20, cy - 40, 40, c.body, c.accent, -0.3);
            butterfly(cr, cx + 34, cy + 50, 28, c.accent, art::sunshine, 0.35);
            butterfly(cr, cx - 40, cy + 60, 18, art::lilac, art::candy_pink, 0.1);
            break;
        case Kind::owl: {
            // The wings are centred 48 units out, which is also the half width of the body, so the
            // body painted next hides their inner parts.
            for (double s : {-1.0, 1.0}) {
                cairo_new_path(cr);
                art::ellipse_path(cr, cx + s * 48, cy + 10, 20, 40);
                fill_item(cr, art::darker(c.body, 0.05), art::darker(c.body, 0.15), cy - 30,
                          cy + 50);
            }
            cairo_new_path(cr);
            art::ellipse_path(cr, cx, cy + 10, 48, 58);
            fill_item(cr, art::lighter(c.body, 0.3), c.body, cy - 48, cy + 68);
            cairo_new_path(cr);
            art::ellipse_path(cr, cx, cy + 34, 28, 28);
            art::set_color(cr, art::cream, 0.8);
            cairo_fill(cr);
            for (double s : {-1.0, 1.0}) {
                cairo_new_path(cr);
                art::ellipse_path(cr, cx + s * 20, cy - 10, 17, 17);
                fill_item(cr, art::white, art::cream, cy - 27, cy + 7);
                eye(cr, cx + s * 20, cy - 9, 9);
                cairo_new_path(cr);
                cairo_move_to(cr, cx + s * 22, cy - 44);
                cairo_line_to(cr, cx + s * 40, cy - 64);
                cairo_line_to(cr, cx + s * 42, cy - 34);
                cairo_close_path(cr);
                fill_item(cr, c.body, art::darker(c.body, 0.1), cy - 64, cy - 34);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 7, cy + 4);
            cairo_line_to(cr, cx + 7, cy + 4);
            cairo_line_to(cr, cx, cy + 16);
            cairo_close_path(cr);
            fill_item(cr, c.accent, art::gold, cy + 4, cy + 16);
            break;
        }
        case Kind::bluebird: {
            cairo_new_path(cr);
            // The tail's point at cx + 40 lies inside the face of radius 48 drawn next, which
            // hides it. That face serves as the bird's whole body, and the beak and wing then go
            // on top.
            cairo_move_to(cr, cx + 40, cy + 10);
            cairo_line_to(cr, cx + 78, cy - 6);
            cairo_line_to(cr, cx + 74, cy + 26);
            cairo_close_path(cr);
            fill_item(cr, c.body, art::darker(c.body, 0.15), cy - 6, cy + 26);
            face(cr, cx, cy + 6, 48, c.body);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 10, cy + 14);
            cairo_line_to(cr, cx - 34, cy + 20);
            cairo_line_to(cr, cx - 10, cy + 26);
            cairo_close_path(cr);
            fill_item(cr, c.accent, art::gold, cy + 14, cy + 26);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + 4, cy + 10);
            // The second curve ends at the point where the first began, so the wing outline meets
            // itself without cairo_close_path.
            cairo_curve_to(cr, cx + 30, cy - 50, cx + 70, cy - 60, cx + 62, cy - 28);
            cairo_curve_to(cr, cx + 56, cy - 6, cx + 30, cy + 10, cx + 4, cy + 10);
            fill_item(cr, art::lighter(c.body, 0.4), art::darker(c.body, 0.05), cy - 60, cy + 10);
            break;
        }
        default:
            break;
    }
    // These come after the switch, so the flyers share the same three sparkles whatever was drawn.
    // The lowest is centred at y 330, 10 units above the lower edge of kAir.
    art::sparkle(cr, cx - 56, cy - 70, 9);
    art::sparkle(cr, cx + 60, cy - 60, 7);
    art::sparkle(cr, cx + 50, cy + 86, 6);
}

}  // namespace

// Numbers start at 1. Zero and negatives count as 1, and larger ones wrap: 9 gives (9 - 1) % 8 =
// 0, the first row. draw_creature must use the same formula, or a picture would be drawn outside
// its region.
model::Box creature_region(int style) {
    const Kind k = creature_styles()[(std::max(1, style) - 1) % creature_count].kind;
    return flies(k) ? kAir : kGround;
}

// The save and restore pair keeps the round joins, and the line caps and widths set by the
// helpers, from reaching the caller.
void draw_creature(cairo_t* cr, int style) {
    const CreatureStyle& c = creature_styles()[(std::max(1, style) - 1) % creature_count];
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (flies(c.kind))
        air_creature(cr, c);
    else
        ground_creature(cr, c);
    cairo_restore(cr);
}

}  // namespace content::dressup
