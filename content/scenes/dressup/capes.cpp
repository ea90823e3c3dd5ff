// The capes: two flowing panels over the shoulders and arms, joined by a clasp at the chest.
#include <array>

#include "content/scenes/dressup/draw.hpp"
#include "content/scenes/dressup/items.hpp"

namespace content::dressup {
namespace {

using art::hex;
using art::Rgb;

// Draws a cape as two mirrored panels and a clasp that joins them. The style number picks a table
// row with the colours, hem height, clasp and pattern. A panel is laid down twice, first in the
// lining's colour and then as a narrowed copy in the outside colour, so a strip of lining stays
// visible along the inner edge. The clasp comes last, over both panels.
enum class Clasp { gem, bow, star };

struct CapeStyle {
    Rgb outside, lining, trim;
    // The y of the hem. The panel's curves pass through control points at y = 560, so the hem has
    // to lie below that; the table uses 640 to 730.
    double hem_y;
    Clasp clasp;
    Motif motif;
};

const std::array<CapeStyle, cape_count>& cape_styles() {
    static const std::array<CapeStyle, cape_count> styles{{
        {art::rose, art::candy_pink, art::gold, 700, Clasp::gem, Motif::sparkles},
        {hex(0x6A4FB3), art::lilac, art::star, 720, Clasp::star, Motif::stars},
        {art::sky_blue, art::white, art::white, 690, Clasp::gem, Motif::snowflakes},
        {art::mint, art::cream, art::candy_pink, 660, Clasp::bow, Motif::dots},
        {art::gold, art::sunshine, art::rose, 700, Clasp::gem, Motif::hearts},
        {hex(0x2B1E5C), hex(0x6A4FB3), art::sunshine, 730, Clasp::star, Motif::stars},
        {art::candy_pink, art::white, art::white, 640, Clasp::bow, Motif::hearts},
        {hex(0xC9A8FF), art::mint, art::sunshine, 710, Clasp::bow, Motif::sparkles},
    }};
    return styles;
}

// One panel; `s` is -1 for the viewer's left, +1 for the right.
void panel_path(cairo_t* cr, double s, double hem_y) {
    // Mirrors an offset about the body's centre line at x = 100: an offset of 40 gives 60 on the
    // left and 140 on the right.
    const auto x = [s](double dx) { return 100 + s * dx; };
    cairo_new_path(cr);
    cairo_move_to(cr, x(40), 262);
    cairo_curve_to(cr, x(72), 260, x(100), 276, x(104), 310);
    cairo_curve_to(cr, x(116), 420, x(146), 560, x(164), hem_y);
    cairo_curve_to(cr, x(140), hem_y + 16, x(110), hem_y + 16, x(90), hem_y + 4);
    cairo_curve_to(cr, x(86), 560, x(72), 420, x(62), 320);
    cairo_curve_to(cr, x(58), 292, x(50), 276, x(40), 262);
    cairo_close_path(cr);
}

void draw_clasp(cairo_t* cr, const CapeStyle& c) {
    cairo_save(cr);
    art::set_color(cr, art::darker(c.trim, 0.2));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 62, 272);
    // The chain sags to y = 281 at its middle, so the ornament centred at (100, 282) hangs right
    // on it.
    cairo_curve_to(cr, 80, 284, 120, 284, 138, 272);
    cairo_stroke(cr);
    cairo_restore(cr);
    switch (c.clasp) {
        case Clasp::gem:
            gem(cr, 100, 282, 9, c.trim);
            break;
        case Clasp::bow:
            bow(cr, 100, 282, 16, c.trim);
            break;
        case Clasp::star:
            art::star_shape(cr, 100, 282, 11, c.trim, 2);
            break;
    }
}

}  // namespace

void draw_cape(cairo_t* cr, int style) {
    const int index = (std::max(1, style) - 1) % cape_count;
    const CapeStyle& c = cape_styles()[index];
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double s : {-1.0, 1.0}) {
        // The lining shows along the inner edge, the outside fills the rest.
        panel_path(cr, s, c.hem_y);
        fill_item(cr, art::lighter(c.lining, 0.2), c.lining, 262, c.hem_y);
        cairo_save(cr);
        cairo_translate(cr, 100 + s * 100, 0);
        // Narrows the copy about x = 100 + s * 100 after a small outward shift. On the right, the
        // inner edge at 162 moves to 174.2, which leaves about 12 units of lining showing.
        cairo_scale(cr, 0.86, 1);
        cairo_translate(cr, -(100 + s * 100) + s * 8, 0);
        panel_path(cr, s, c.hem_y - 4);
        // The path keeps its narrowed shape after the restore, because cairo stores points already
        // transformed; the outline then gets an even width.
        cairo_restore(cr);
        cairo_save(cr);
        // The clip holds the scattered motifs inside the panel and also trims the outer half of
        // the outline. Its path is preserved for the fill.
        cairo_clip_preserve(cr);
        art::fill_gradient_and_outline(cr, art::lighter(c.outside, 0.25),
                                       art::darker(c.outside, 0.1), 262, c.hem_y,
                                       art::darker(c.outside, 0.32), kItemLine);
        // The last argument differs by style and side: index 3 gives 206 on the left and 207 on
        // the right.
        scatter(cr, c.motif, c.trim, 100 + s * 150 - 60, 300, 120, c.hem_y - 300, 28,
                200 + index * 2 + (s > 0));
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    draw_clasp(cr, c);
    cairo_restore(cr);
}

}  // namespace content::dressup
