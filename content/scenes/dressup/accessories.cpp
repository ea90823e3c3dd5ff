// Shoes on the feet, a wand in the right hand and a magic power floating above the left hand.
#include <array>
#include <cmath>
#include <numbers>

#include "content/scenes/dressup/draw.hpp"
#include "content/scenes/dressup/items.hpp"

namespace content::dressup {
namespace {

using art::hex;
using art::Rgb;
// Draws three kinds of accessory from style tables. A public draw function turns a style number
// into a table row, sets round line joins inside a save and restore, and hands the row to a
// drawing helper, which switches on the row's kind for the shape and takes colours from the row.
// Coordinates are fixed in the figure's own space: the shoes mirror about x = 100, while the wand
// tip and the orb hang on shared anchor constants. Paint order matters throughout, as later shapes
// cover the joins of earlier ones.
constexpr double kPi = std::numbers::pi;

// A crescent moon of radius r: a disc with an offset disc cut away, outlined on both edges.
void crescent(cairo_t* cr, double x, double y, double r, Rgb color) {
    // The cut disc sits up and to the right, which leaves the thick part of the moon at the lower
    // left. For r = 26 it is shifted by 11.7 and -7.8 with radius 20.8, so it reaches past the
    // moon's edge and opens the crescent.
    const double cut_x = x + r * 0.45, cut_y = y - r * 0.3, cut_r = r * 0.8;
    // The moon is built in its own group because the CLEAR operator below erases whatever is under
    // it; drawn straight onto the target, it would punch a hole in the picture behind.
    cairo_push_group(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    fill_item(cr, art::white, color, y - r, y + r);
    cairo_save(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    // The clip keeps the dark inner edge from spilling outside the moon where the cut disc sticks
    // out.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cut_x, cut_y, cut_r, 0, 2 * kPi);
    art::set_color(cr, art::darker(color, 0.32));
    // Half of this stroke falls inside the cut disc and is erased with it, so the double width
    // leaves an edge of one kItemLine. The path is preserved because the same disc is then
    // cleared.
    cairo_set_line_width(cr, kItemLine * 2);
    cairo_stroke_preserve(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---------------------------------------------------------------- shoes

enum class Shoe { flat, heel, boot, glass, sneaker, mary_jane, sandal };
enum class Deco { none, bow, gem, star, fur, flower, laces };

struct ShoeStyle {
    Rgb color, deco_color;
    Shoe kind;
    Deco deco;
};

// Row order is the style numbering: style 1 is the first row, so moving a row changes what an
// existing number draws. The array's size is shoes_count, and a list longer than that would not
// compile.
const std::array<ShoeStyle, shoes_count>& shoe_styles() {
    static const std::array<ShoeStyle, shoes_count> styles{{
        {art::candy_pink, art::rose, Shoe::flat, Deco::bow},
        {art::gold, art::white, Shoe::heel, Deco::gem},
        {art::lilac, art::cream, Shoe::boot, Deco::fur},
        {hex(0xBFE6FF), art::white, Shoe::glass, Deco::star},
        {art::mint, art::white, Shoe::sneaker, Deco::laces},
        {art::rose, art::sunshine, Shoe::mary_jane, Deco::gem},
        {art::sky_blue, art::sunshine, Shoe::boot, Deco::star},
        {art::cream, art::candy_pink, Shoe::sandal, Deco::flower},
        {hex(0x6A4FB3), art::sunshine, Shoe::heel, Deco::star},
    }};
    return styles;
}

void shoe_deco(cairo_t* cr, Deco deco, Rgb color, double cx, double cy) {
    switch (deco) {
        // These draw nothing here because one_shoe handles them itself: the fur goes round the top
        // of the boot shaft, and the laces come with the sneaker shape.
        case Deco::none:
        case Deco::fur:
        case Deco::laces:
            break;
        case Deco::bow:
            bow(cr, cx, cy, 9, color);
            break;
        case Deco::gem:
            gem(cr, cx, cy, 5, color);
            break;
        case Deco::star:
            art::star_shape(cr, cx, cy, 7, color, 1.5);
            break;
        case Deco::flower:
            for (int p = 0; p < 5; ++p) {
                // Five petals 72 degrees apart, with centres 5 out and radius 4, reach 9 from the
                // middle, which is why the gradient runs from cy - 9 to cy + 9. The gem comes last
                // to cover the place where they meet.
                const double a = p * 2 * kPi / 5;
                cairo_new_path(cr);
                art::ellipse_path(cr, cx + 5 * std::cos(a), cy + 5 * std::sin(a), 4, 4);
                fill_item(cr, art::lighter(color, 0.3), color, cy - 9, cy + 9);
            }
            gem(cr, cx, cy, 3, art::sunshine);
            break;
    }
}

// Draws the shoe for one foot; s is -1 or +1 and puts its centre at x = 72 or x = 128. The boot
// shaft goes first so that the foot overlaps its lower end, and the ornament goes last.
void one_shoe(cairo_t* cr, const ShoeStyle& st, double s) {
    const double fx = 100 + s * 28, fy = 812;
    const Rgb c = st.color;
    if (st.kind == Shoe::boot) {
        cairo_new_path(cr);
        art::rounded_rect_path(cr, fx - 20, 706, 40, 108, 12);
        fill_item(cr, art::lighter(c, 0.2), c, 706, 812);
        if (st.deco == Deco::fur) {
            // Five discs 9 apart run from fx - 18 to fx + 18, so they overlap into a cuff nearly
            // as wide as the 40 unit shaft.
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                art::ellipse_path(cr, fx - 18 + i * 9, 708, 8, 8);
                fill_item(cr, art::white, st.deco_color, 700, 716);
            }
        }
    }
    // The foot part.
    cairo_new_path(cr);
    art::ellipse_path(cr, fx, fy, 23, 15);
    const double alpha = st.kind == Shoe::glass ? 0.7 : 1.0;
    cairo_save(cr);
    // The foot and its details are gathered in a group so that the glass shoe fades as one
    // picture; painting the parts one by one at 0.7 would let them show through each other. The
    // ellipse path set above carries into the group, as cairo does not keep the path in its saved
    // state.
    cairo_push_group(cr);
    fill_item(cr, art::lighter(c, 0.25), c, fy - 15, fy + 15);
    if (st.kind == Shoe::heel) {
        cairo_new_path(cr);
        // The heel is centred 12 to the outer side of the foot, so the pair mirrors. It ends at fy
        // + 24 = 836, below the foot's own lower edge at 827.
        art::rounded_rect_path(cr, fx + s * 12 - 4, fy + 8, 8, 16, 3);
        fill_item(cr, c, art::darker(c, 0.1), fy + 8, fy + 24);
    }
    if (st.kind == Shoe::sneaker) {
        cairo_new_path(cr);
        // The sole is 48 wide against the foot's 46, so it shows as a slight rim on both sides.
        art::rounded_rect_path(cr, fx - 24, fy + 6, 48, 9, 4);
        fill_item(cr, art::white, art::cream, fy + 6, fy + 15);
        cairo_save(cr);
        art::set_color(cr, art::darker(c, 0.4));
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, fx - 8, fy - 10 + i * 5);
            cairo_line_to(cr, fx + 8, fy - 6 + i * 5);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (st.kind == Shoe::mary_jane || st.kind == Shoe::sandal) {
        cairo_save(cr);
        art::set_color(cr, art::darker(c, st.kind == Shoe::sandal ? 0.1 : 0.3));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, fx - 16, fy - 14);
        // The strap's control points lie at fy - 22, but the curve itself peaks at fy - 20, just
        // above the foot's top edge at fy - 15.
        cairo_curve_to(cr, fx - 6, fy - 22, fx + 6, fy - 22, fx + 16, fy - 14);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (st.kind == Shoe::glass) {
        art::sparkle(cr, fx - 8, fy - 4, 6, art::white);
        art::radial_highlight(cr, fx - 6, fy - 5, 10, 0.7);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    // The ornament is painted after the group, so it stays opaque even on the glass shoe. On a
    // boot it moves up to y = 740, on the shaft, instead of resting on the toe.
    shoe_deco(cr, st.deco, st.deco_color, fx + s * 2, st.kind == Shoe::boot ? 740 : fy - 8);
}

// ---------------------------------------------------------------- wands

enum class Topper { star, heart, moon, crystal, flower, snowflake, butterfly, crown };

struct WandStyle {
    Rgb stick, topper, ribbon;
    Topper kind;
};

// As with the shoes, the row order gives the style numbers, and the kind picks the shape that
// topper draws.
const std::array<WandStyle, wand_count>& wand_styles() {
    static const std::array<WandStyle, wand_count> styles{{
        {art::cream, art::sunshine, art::candy_pink, Topper::star},
        {art::candy_pink, art::rose, art::lilac, Topper::heart},
        {art::lilac, art::silver, art::sky_blue, Topper::moon},
        {art::sky_blue, hex(0x9FE7FF), art::white, Topper::crystal},
        {art::mint, art::candy_pink, art::sunshine, Topper::flower},
        {art::white, hex(0xBFE6FF), art::sky_blue, Topper::snowflake},
        {art::gold, art::lilac, art::mint, Topper::butterfly},
        {art::rose, art::gold, art::sunshine, Topper::crown},
    }};
    return styles;
}

// The wand's tip, shared by the stick, the bow, the topper and the sparkles. Moving it carries
// them along, while the stick's other end stays at the hand's fixed coordinates.
constexpr double kTipX = -42, kTipY = 386;

// Draws the wand's head around the tip. The path is emptied first because the crystal and the
// crown add their points to the current path directly.
void topper(cairo_t* cr, const WandStyle& w) {
    const double x = kTipX, y = kTipY;
    cairo_new_path(cr);
    switch (w.kind) {
        case Topper::star:
            art::star_shape(cr, x, y, 30, w.topper, kItemLine);
            break;
        case Topper::heart:
            art::heart_path(cr, x, y, 50);
            fill_item(cr, art::lighter(w.topper, 0.3), w.topper, y - 25, y + 25);
            break;
        case Topper::moon:
            crescent(cr, x, y, 26, w.topper);
            break;
        case Topper::crystal:
            cairo_move_to(cr, x, y - 34);
            cairo_line_to(cr, x + 18, y - 6);
            cairo_line_to(cr, x, y + 22);
            cairo_line_to(cr, x - 18, y - 6);
            cairo_close_path(cr);
            fill_item(cr, art::white, w.topper, y - 34, y + 22);
            break;
        case Topper::flower:
            for (int p = 0; p < 6; ++p) {
                // Six petals at 60 degree steps, 16 out with radius 12, reach 28 from the centre
                // and match the gradient's range.
                const double a = p * kPi / 3;
                cairo_new_path(cr);
                art::ellipse_path(cr, x + 16 * std::cos(a), y + 16 * std::sin(a), 12, 12);
                fill_item(cr, art::lighter(w.topper, 0.3), w.topper, y - 28, y + 28);
            }
            gem(cr, x, y, 9, art::sunshine);
            break;
        case Topper::snowflake:
            // The darker, larger flake underneath shows around the white one and serves as its
            // outline.
            motif(cr, Motif::snowflakes, art::darker(w.topper, 0.3), x, y, 58);
            motif(cr, Motif::snowflakes, art::white, x, y, 50);
            gem(cr, x, y, 7, w.topper);
            break;
        case Topper::butterfly:
            // The wings are drawn once for each side. The upper pair touches at the middle, since
            // its offset and its half width are both 15, and the body drawn afterwards covers that
            // seam.
            for (double s : {-1.0, 1.0}) {
                cairo_new_path(cr);
                art::ellipse_path(cr, x + s * 15, y - 8, 15, 17);
                fill_item(cr, art::lighter(w.topper, 0.3), w.topper, y - 25, y + 9);
                cairo_new_path(cr);
                art::ellipse_path(cr, x + s * 11, y + 13, 10, 11);
                fill_item(cr, art::candy_pink, art::rose, y + 2, y + 24);
            }
            cairo_new_path(cr);
            art::ellipse_path(cr, x, y, 4, 16);
            fill_item(cr, art::darker(w.stick, 0.2), art::darker(w.stick, 0.3), y - 16, y + 16);
            break;
        case Topper::crown:
            cairo_move_to(cr, x - 24, y + 14);
            cairo_line_to(cr, x - 26, y - 16);
            cairo_line_to(cr, x - 12, y - 2);
            cairo_line_to(cr, x, y - 24);
            cairo_line_to(cr, x + 12, y - 2);
            cairo_line_to(cr, x + 26, y - 16);
            cairo_line_to(cr, x + 24, y + 14);
            cairo_close_path(cr);
            fill_item(cr, art::sunshine, w.topper, y - 24, y + 14);
            gem(cr, x, y + 4, 5, art::rose);
            break;
    }
    // The highlight comes after the switch so that it lies over whichever shape was drawn.
    art::radial_highlight(cr, x - 8, y - 10, 12, 0.5);
}

void draw_wand_style(cairo_t* cr, const WandStyle& w) {
    // The stick, from the hand up towards the tip, with a ribbon bow under the topper.
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 552);
    cairo_line_to(cr, 28, 546);
    cairo_line_to(cr, kTipX + 4, kTipY + 10);
    cairo_line_to(cr, kTipX - 2, kTipY + 14);
    cairo_close_path(cr);
    fill_item(cr, art::lighter(w.stick, 0.3), w.stick, kTipY, 552);
    // The bow sits 36 below the tip and is drawn over the stick; the topper follows, hiding the
    // stick's upper end.
    bow(cr, kTipX + 9, kTipY + 36, 11, w.ribbon);
    topper(cr, w);
    art::sparkle(cr, kTipX + 30, kTipY - 28, 9);
    art::sparkle(cr, kTipX - 30, kTipY + 30, 6);
    art::sparkle(cr, kTipX + 36, kTipY + 18, 5);
}

// ---------------------------------------------------------------- powers

enum class Power { fire, ice, flower, star, heart, lightning, moon, rainbow };

struct PowerStyle {
    Rgb glow, core;
    Power kind;
};

// Row order gives the style numbers here too. The kind also feeds the sparkle seed in
// draw_power_style, so reordering the enum changes the sparkles.
const std::array<PowerStyle, power_count>& power_styles() {
    static const std::array<PowerStyle, power_count> styles{{
        {art::sunshine, hex(0xFF8A3D), Power::fire},
        {art::sky_blue, art::white, Power::ice},
        {art::candy_pink, art::rose, Power::flower},
        {art::gold, art::sunshine, Power::star},
        {art::candy_pink, art::rose, Power::heart},
        {art::lilac, art::sunshine, Power::lightning},
        {hex(0xB8C4FF), art::silver, Power::moon},
        {art::mint, art::white, Power::rainbow},
    }};
    return styles;
}

// The orb's centre, shared by the glow, the symbol and the sparkles; the trail aims at a point 30
// below it.
constexpr double kOrbX = 204, kOrbY = 446;

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, alpha * 0.5);
    // The rim keeps the glow's colour and drops just its alpha to 0, so the light fades out
    // without drifting towards another colour. With alpha 0.55 the halfway stop is 0.275.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws the symbol at the orb's centre, over the glow. Some kinds take their main colour from the
// glow and others from the core, and the rainbow uses neither, so check the case before
// recolouring a row.
void power_symbol(cairo_t* cr, const PowerStyle& p) {
    const double x = kOrbX, y = kOrbY;
    cairo_new_path(cr);
    switch (p.kind) {
        case Power::fire:
            cairo_move_to(cr, x, y + 26);
            cairo_curve_to(cr, x - 26, y + 24, x - 24, y - 6, x - 8, y - 30);
            cairo_curve_to(cr, x - 6, y - 14, x + 2, y - 12, x + 4, y - 22);
            cairo_curve_to(cr, x + 22, y - 8, x + 26, y + 24, x, y + 26);
            cairo_close_path(cr);
            fill_item(cr, art::sunshine, p.core, y - 30, y + 26);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y + 22);
            cairo_curve_to(cr, x - 12, y + 20, x - 10, y + 4, x - 2, y - 6);
            cairo_curve_to(cr, x + 10, y + 4, x + 12, y + 20, x, y + 22);
            // The inner flame is filled directly, without fill_item, so it stays one flat colour
            // inside the shaded outer flame.
            art::set_color(cr, art::cream);
            cairo_fill(cr);
            break;
        case Power::ice:
            for (int i = 0; i < 6; ++i) {
                // Taking off a quarter turn makes the first shard point straight up, as y grows
                // downwards. A shard is a kite from the centre to a point 28 out, with its
                // shoulders 0.4 radians to either side at distance 10.
                const double a = i * kPi / 3 - kPi / 2;
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 10 * std::cos(a + 0.4), y + 10 * std::sin(a + 0.4));
                cairo_line_to(cr, x + 28 * std::cos(a), y + 28 * std::sin(a));
                cairo_line_to(cr, x + 10 * std::cos(a - 0.4), y + 10 * std::sin(a - 0.4));
                cairo_close_path(cr);
                fill_item(cr, art::white, art::sky_blue, y - 28, y + 28);
            }
            break;
        case Power::flower:
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * kPi / 5;
                cairo_new_path(cr);
                art::ellipse_path(cr, x + 14 * std::cos(a), y + 14 * std::sin(a), 12, 12);
                fill_item(cr, art::lighter(p.glow, 0.4), p.glow, y - 26, y + 26);
            }
            gem(cr, x, y, 9, art::sunshine);
            break;
        case Power::star:
            art::star_shape(cr, x, y, 30, p.core, kItemLine);
            break;
        case Power::heart:
            art::heart_path(cr, x, y, 52);
            fill_item(cr, art::lighter(p.glow, 0.3), p.core, y - 26, y + 26);
            break;
        case Power::lightning:
            cairo_move_to(cr, x + 6, y - 32);
            cairo_line_to(cr, x - 14, y + 4);
            cairo_line_to(cr, x - 1, y + 4);
            cairo_line_to(cr, x - 8, y + 32);
            cairo_line_to(cr, x + 16, y - 6);
            cairo_line_to(cr, x + 3, y - 6);
            cairo_close_path(cr);
            fill_item(cr, art::cream, p.core, y - 32, y + 32);
            break;
        case Power::moon:
            crescent(cr, x, y, 26, p.core);
            break;
        case Power::rainbow: {
            const Rgb bands[] = {art::rose, art::sunshine, art::mint, art::sky_blue, art::lilac};
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                // From pi to 2 pi is the upper half of the circle. The radii 34, 28, 22, 16 and 10
                // step by the line width of 6, so the bands touch without gaps: the first covers
                // 31 to 37 and the next 25 to 31.
                cairo_arc(cr, x, y + 14, 34 - i * 6, kPi, 2 * kPi);
                art::set_color(cr, bands[i]);
                cairo_set_line_width(cr, 6);
                cairo_stroke(cr);
            }
            break;
        }
    }
}

void draw_power_style(cairo_t* cr, const PowerStyle& p) {
    // The wide coloured glow goes down first and the smaller white one brightens its middle.
    glow(cr, kOrbX, kOrbY, 78, p.glow, 0.55);
    glow(cr, kOrbX, kOrbY, 40, art::white, 0.55);
    // A trail of sparkles rising from the hand to the orb.
    for (int i = 0; i < 4; ++i) {
        // t takes the middle of four equal steps: 0.125, 0.375, 0.625 and 0.875. The first sparkle
        // lands near (195.7, 521.5) and the last near (196.3, 482.5), with the sine swaying the
        // trail sideways by up to 8.
        const double t = (i + 0.5) / 4;
        const double x = 188 + (kOrbX - 188) * t + 8 * std::sin(t * 2 * kPi);
        const double y = 528 + (kOrbY + 30 - 528) * t;
        art::sparkle(cr, x, y, 4 + 2 * t, art::lighter(p.glow, 0.5));
    }
    power_symbol(cr, p);
    // The seed depends on the kind alone, 300 for fire up to 307 for rainbow, so a power keeps its
    // own scatter from one drawing to the next. The draws come in the order angle, distance, size,
    // and changing that order moves the sparkles.
    art::Rng rng(300 + static_cast<std::uint32_t>(p.kind));
    for (int i = 0; i < 7; ++i) {
        // Distances from 40 to 72 keep the sparkles' centres clear of the symbol and inside the
        // glow's radius of 78.
        const double a = rng.range(0, 2 * kPi), r = rng.range(40, 72);
        art::sparkle(cr, kOrbX + r * std::cos(a), kOrbY + r * std::sin(a), rng.range(4, 9));
    }
}

}  // namespace

// Style numbers start at 1. Zero and negative numbers give the first style, and numbers above
// shoes_count wrap round, so shoes_count + 1 is the first style again.
void draw_shoes(cairo_t* cr, int style) {
    const ShoeStyle& st = shoe_styles()[(std::max(1, style) - 1) % shoes_count];
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double s : {-1.0, 1.0})
        one_shoe(cr, st, s);
    cairo_restore(cr);
}

// The style number is clamped and wrapped as in draw_shoes, and the restore keeps the round joins
// from leaking to the caller.
void draw_wand(cairo_t* cr, int style) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw_wand_style(cr, wand_styles()[(std::max(1, style) - 1) % wand_count]);
    cairo_restore(cr);
}

// Same numbering rule as the shoes and wands, with power_count as the wrap.
void draw_power(cairo_t* cr, int style) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw_power_style(cr, power_styles()[(std::max(1, style) - 1) % power_count]);
    cairo_restore(cr);
}

}  // namespace content::dressup
