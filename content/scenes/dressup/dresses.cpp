// The dresses: a bodice over the leotard and a skirt that stays clear of the hands, then flares.
#include <array>
#include <cmath>

#include "content/scenes/dressup/draw.hpp"
#include "content/scenes/dressup/items.hpp"

namespace content::dressup {
namespace {

using art::hex;
using art::Rgb;

enum class Top { straps, puff_sleeves, sweetheart, off_shoulder };
enum class Hem { plain, scallop, petals, ruffle };

// hem_half_width is measured from the body's centre line at x = 100. trim colours the scattered
// motifs and the gems; accent colours the straps, puff sleeves and sash. tiers must be at least 1,
// because draw_skirt divides by it.
struct DressStyle {
    Rgb main, accent, trim;
    double hem_y, hem_half_width;
    int tiers;
    Top top;
    Hem hem;
    Motif motif;
    bool sash;
};

// The row order is the catalogue numbering, with style 1 in row 0. The row index also seeds the
// motif pattern, so moving a row changes both its number and its scatter.
const std::array<DressStyle, dress_count>& dress_styles() {
    using art::candy_pink, art::lilac, art::mint, art::sky_blue, art::sunshine, art::gold,
        art::rose, art::cream, art::white, art::star;
    static const std::array<DressStyle, dress_count> styles{{
        {candy_pink, rose, white, 650, 104, 2, Top::puff_sleeves, Hem::scallop, Motif::sparkles,
         true},
        {lilac, hex(0x8E63D9), star, 790, 126, 3, Top::sweetheart, Hem::ruffle, Motif::stars,
         false},
        {mint, hex(0x4FC7A4), white, 560, 98, 3, Top::straps, Hem::scallop, Motif::dots, true},
        {sky_blue, hex(0x4D9EE8), white, 786, 120, 1, Top::off_shoulder, Hem::petals,
         Motif::snowflakes, false},
        {sunshine, gold, white, 620, 100, 1, Top::puff_sleeves, Hem::ruffle, Motif::hearts, true},
        {hex(0xF25C8C), hex(0xC7306A), sunshine, 700, 110, 3, Top::sweetheart, Hem::scallop,
         Motif::none, true},
        {cream, candy_pink, candy_pink, 600, 96, 1, Top::straps, Hem::ruffle, Motif::dots, true},
        {hex(0x9FD8FF), hex(0xFF9ECF), sunshine, 640, 104, 2, Top::puff_sleeves, Hem::petals,
         Motif::stars, false},
        {hex(0x3B2A7A), hex(0x6A4FB3), gold, 780, 122, 1, Top::off_shoulder, Hem::plain,
         Motif::stars, false},
        {hex(0xFFA6CF), hex(0xFF6FAE), white, 720, 116, 2, Top::sweetheart, Hem::ruffle,
         Motif::hearts, true},
        {hex(0xA6F0DA), hex(0x7CC6FF), white, 620, 102, 2, Top::straps, Hem::petals,
         Motif::sparkles, false},
        {hex(0xC9A8FF), gold, gold, 792, 128, 2, Top::puff_sleeves, Hem::scallop, Motif::sparkles,
         true},
    }};
    return styles;
}

constexpr double kWaistY = 432;

// The hem edge from right to left; the path's current point is at the right hem corner.
void hem_edge(cairo_t* cr, Hem hem, double hem_y, double half) {
    // Both counts are odd, so one wave sits in the middle of the skirt. With 9 waves and a half
    // width of 104, each is 208 / 9, about 23.1, wide.
    const int waves = hem == Hem::petals ? 7 : 9;
    const double step = 2 * half / waves;
    for (int i = 0; i < waves; ++i) {
        const double x0 = 100 + half - i * step, x1 = x0 - step;
        // For 9 waves the sag is about 1 at either end and 6 in the middle. Each wave ends at its
        // own sag and the next starts from there, so the edge stays unbroken.
        const double sag = 6 * std::sin(3.14159 * (i + 0.5) / waves);  // the hem dips in front
        switch (hem) {
            case Hem::plain:
                cairo_curve_to(cr, x0 - step / 3, hem_y + sag + 3, x1 + step / 3, hem_y + sag + 3,
                               x1, hem_y + sag);
                break;
            case Hem::scallop:
            // A ruffle has the same edge as a scallop; what sets it apart is the band that
            // draw_skirt adds afterwards.
            case Hem::ruffle:
                cairo_curve_to(cr, x0 - step * 0.1, hem_y + sag + step * 0.55, x1 + step * 0.1,
                               hem_y + sag + step * 0.55, x1, hem_y + sag);
                break;
            case Hem::petals:
                cairo_line_to(cr, (x0 + x1) / 2, hem_y + sag + step * 0.7);
                cairo_line_to(cr, x1, hem_y + sag);
                break;
        }
    }
}

// A skirt from the waist to `hem_y`, narrow past the hands and flaring below them.
void skirt_path(cairo_t* cr, Hem hem, double hem_y, double half) {
    // The flare starts at y 540, just below the hands at 532, or 10 above the hem when the hem is
    // higher. The top tier of a three-tier skirt with its hem at 560 ends near 474.7, so its flare
    // point is near 464.7.
    const double flare_y = std::min(hem_y - 10, 540.0);
    // Capped at 70, the skirt spans x 30 to 170 at the flare point, which leaves 16 units to the
    // hands at x 14 and 186.
    const double flare_half = std::min(half, 70.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 140, kWaistY);
    cairo_curve_to(cr, 152, 460, 162, 500, 100 + flare_half, flare_y);
    cairo_curve_to(cr, 100 + flare_half + (half - flare_half) * 0.4, flare_y + 60, 100 + half - 4,
                   hem_y - 40, 100 + half, hem_y);
    hem_edge(cr, hem, hem_y, half);
    cairo_curve_to(cr, 100 - half + 4, hem_y - 40, 100 - flare_half - (half - flare_half) * 0.4,
                   flare_y + 60, 100 - flare_half, flare_y);
    // The left side repeats the right one mirrored about x = 100, such as 162 to 38 and 140 to 60.
    // Change both sides together.
    cairo_curve_to(cr, 38, 500, 48, 460, 60, kWaistY);
    cairo_close_path(cr);
}

void skirt_folds(cairo_t* cr, double hem_y, double half, Rgb color) {
    cairo_save(cr);
    art::set_color(cr, color, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each f is a fraction of the half width, so the folds fan out: 0.62 starts at x 118.6 and,
    // for a half width of 104, ends near 164.5.
    for (double f : {-0.62, -0.25, 0.25, 0.62}) {
        cairo_move_to(cr, 100 + f * 30, kWaistY + 20);
        cairo_curve_to(cr, 100 + f * 45, (kWaistY + hem_y) / 2, 100 + f * half * 0.9, hem_y - 40,
                       100 + f * half, hem_y - 8);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_skirt(cairo_t* cr, const DressStyle& d, int style) {
    // The longest tier is painted first, so that the shorter ones lie on top of it. With a hem at
    // 650, a half width of 104 and two tiers, the upper tier has t = 0.5, a hem at 541 and a half
    // width of 77, and is mixed with 12% white.
    for (int tier = d.tiers; tier >= 1; --tier) {
        const double t = static_cast<double>(tier) / d.tiers;
        const double hem_y = kWaistY + (d.hem_y - kWaistY) * t;
        const double half = 50 + (d.hem_half_width - 50) * t;
        const Rgb tint = art::mix(d.main, art::white, 0.12 * (d.tiers - tier));
        skirt_path(cr, tier == d.tiers ? d.hem : Hem::scallop, hem_y, half);
        cairo_save(cr);
        // The path is kept for the fill below, while the clip confines folds and motifs to the
        // skirt. It also cuts off the part of the outline lying outside the edge.
        cairo_clip_preserve(cr);
        art::fill_gradient_and_outline(cr, art::lighter(tint, 0.2), art::darker(tint, 0.06),
                                       kWaistY, hem_y, art::darker(d.main, 0.32), kItemLine);
        if (tier == d.tiers) {
            skirt_folds(cr, hem_y, half, art::white);
            // The box starts 30 below the waist but keeps the full skirt height, so it runs 30
            // past hem_y to reach the dips of the hem. The fixed seed gives a dress the same
            // pattern on every run.
            scatter(cr, d.motif, d.trim, 100 - half, kWaistY + 30, 2 * half, hem_y - kWaistY, 30,
                    100 + style);
        }
        cairo_restore(cr);
        if (tier == d.tiers && d.hem == Hem::ruffle) {
            // The ruffle: a lighter band along the hem with its own scalloped upper edge.
            cairo_save(cr);
            // The earlier clip ended with cairo_restore, so the skirt is laid down again to bound
            // the band. The band itself is 20 units wider on each side and goes 60 below the hem,
            // which puts its ends and bottom edge outside the clip.
            skirt_path(cr, Hem::ruffle, hem_y, half);
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, 100 + half + 20, hem_y - 24);
            hem_edge(cr, Hem::scallop, hem_y - 24, half + 20);
            cairo_line_to(cr, 100 - half - 20, hem_y + 60);
            cairo_line_to(cr, 100 + half + 20, hem_y + 60);
            cairo_close_path(cr);
            art::set_color(cr, art::lighter(d.main, 0.4), 0.85);
            cairo_fill_preserve(cr);
            art::set_color(cr, art::darker(d.main, 0.25), 0.6);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void bodice_path(cairo_t* cr, Top top) {
    cairo_new_path(cr);
    if (top == Top::sweetheart) {
        cairo_move_to(cr, 46, 304);
        cairo_curve_to(cr, 56, 288, 92, 286, 100, 306);
        cairo_curve_to(cr, 108, 286, 144, 288, 154, 304);
    } else {
        cairo_move_to(cr, 44, 298);
        cairo_curve_to(cr, 70, 290, 130, 290, 156, 298);
    }
    // The bodice ends 4 units below the waist and is 2 units wider there on each side than the
    // skirt, so it covers the skirt's top edge.
    cairo_curve_to(cr, 152, 360, 140, 400, 142, kWaistY + 4);
    cairo_line_to(cr, 58, kWaistY + 4);
    cairo_curve_to(cr, 60, 400, 48, 360, 44, 298);
    cairo_close_path(cr);
}

// Straps and the off-shoulder band go under the bodice, which hides their lower or middle parts.
// Puff sleeves come last, to lie over its upper corners.
void draw_top(cairo_t* cr, const DressStyle& d) {
    if (d.top == Top::straps) {
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 100 + s * 40, 302);
            cairo_line_to(cr, 100 + s * 38, 262);
            cairo_line_to(cr, 100 + s * 30, 262);
            cairo_line_to(cr, 100 + s * 28, 302);
            cairo_close_path(cr);
            fill_item(cr, d.accent, d.accent, 262, 302);
        }
    }
    if (d.top == Top::off_shoulder) {
        cairo_new_path(cr);
        cairo_move_to(cr, 26, 292);
        cairo_curve_to(cr, 70, 282, 130, 282, 174, 292);
        cairo_curve_to(cr, 178, 306, 172, 318, 166, 320);
        cairo_curve_to(cr, 130, 310, 70, 310, 34, 320);
        cairo_curve_to(cr, 28, 318, 22, 306, 26, 292);
        cairo_close_path(cr);
        fill_item(cr, art::lighter(d.main, 0.35), d.main, 282, 320);
    }
    bodice_path(cr, d.top);
    fill_item(cr, art::lighter(d.main, 0.15), d.main, 290, kWaistY);
    // Bodice seams and a jewel at the neckline.
    cairo_save(cr);
    art::set_color(cr, art::darker(d.main, 0.2), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 80, 312);
    cairo_curve_to(cr, 84, 360, 86, 400, 88, kWaistY);
    cairo_move_to(cr, 120, 312);
    cairo_curve_to(cr, 116, 360, 114, 400, 112, kWaistY);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The sweetheart neckline dips to y 306 in the middle, so its gem sits 6 units lower to stay
    // on the fabric.
    gem(cr, 100, d.top == Top::sweetheart ? 318 : 312, 6, d.trim);
    if (d.top == Top::puff_sleeves) {
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            art::ellipse_path(cr, 100 + s * 66, 286, 22, 19);
            fill_item(cr, art::lighter(d.accent, 0.4), d.accent, 267, 305);
            cairo_save(cr);
            art::set_color(cr, art::darker(d.accent, 0.25), 0.6);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 100 + s * 56, 272);
            cairo_curve_to(cr, 100 + s * 62, 284, 100 + s * 62, 294, 100 + s * 58, 302);
            cairo_move_to(cr, 100 + s * 74, 270);
            cairo_curve_to(cr, 100 + s * 80, 284, 100 + s * 80, 294, 100 + s * 76, 304);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

// Covers y 422 to 440 and x 56 to 144, enough to hide the lower edge of the bodice at 436. It must
// therefore be drawn after draw_top.
void draw_sash(cairo_t* cr, const DressStyle& d) {
    cairo_new_path(cr);
    art::rounded_rect_path(cr, 56, kWaistY - 10, 88, 18, 8);
    fill_item(cr, art::lighter(d.accent, 0.2), d.accent, kWaistY - 10, kWaistY + 8);
    bow(cr, 100, kWaistY, 22, d.accent);
}

}  // namespace

// Style numbers below 1 count as 1 and those above 12 wrap, so 13 gives the first dress. The
// helpers receive the zero-based index. A dress without a sash gets a gem at the waist instead.
void draw_dress(cairo_t* cr, int style) {
    const int index = (std::max(1, style) - 1) % dress_count;
    const DressStyle& d = dress_styles()[index];
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw_skirt(cr, d, index);
    draw_top(cr, d);
    if (d.sash)
        draw_sash(cr, d);
    else
        gem(cr, 100, kWaistY, 7, d.trim);
    cairo_restore(cr);
}

}  // namespace content::dressup
