// The misc catalogue: top-menu icons, navigation arrows, the side menu's stop item and scroll
// hint, the backdrop button and the hint hand, plus the four menu pictures the game loads by path.
#include <cairo.h>

#include <functional>
#include <string>

#include "content/art/drawing.hpp"
#include "content/art/icons.hpp"
#include "content/catalogue.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

using art::Rgb;
using Glyph = std::function<void(cairo_t*, double cx, double cy, double size, Rgb ink)>;

// The menu pictures the game loads by path, beside the catalogue (the size of its menu icons).
constexpr double kMenuIcon = 46;

// A glossy button of `base` colour with `glyph` in its middle.
Painter button(Rgb base, Glyph glyph) {
    return [base, glyph](cairo_t* cr, double w, double h) {
        icons::round_button(cr, w, h, base);
        glyph(cr, w / 2, h / 2, std::min(w, h) * 0.5, art::darker(base, 0.45));
    };
}

void stop_sign(cairo_t* cr, double w, double h) {
    icons::round_button(cr, w, h, art::cream);
    const double r = std::min(w, h) * 0.3;
    cairo_save(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * 3.14159265358979);
    cairo_move_to(cr, w / 2 - r * 0.7, h / 2 - r * 0.7);
    cairo_line_to(cr, w / 2 + r * 0.7, h / 2 + r * 0.7);
    art::set_color(cr, art::rose);
    cairo_set_line_width(cr, r * 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The side menu's hint that more items wait below: a pale pill holding a soft down chevron.
void scroll_hint(cairo_t* cr, double w, double h) {
    const double line = art::outline_for(std::min(w, h));
    const Rgb base = art::lilac;
    art::rounded_rect_path(cr, line, line, w - 2 * line, h - 2 * line, (h - 2 * line) / 2);
    art::fill_gradient_and_outline(cr, art::lighter(base, 0.35), base, line, h - line,
                                   art::darker(base, 0.3), line);
    cairo_save(cr);
    cairo_move_to(cr, w * 0.34, h * 0.38);
    cairo_line_to(cr, w * 0.5, h * 0.66);
    cairo_line_to(cr, w * 0.66, h * 0.38);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    art::set_color(cr, art::darker(base, 0.45), 0.9);
    cairo_set_line_width(cr, h * 0.24);
    cairo_stroke_preserve(cr);
    art::set_color(cr, art::cream);
    cairo_set_line_width(cr, h * 0.14);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Painter music(bool on) {
    return [on](cairo_t* cr, double w, double h) {
        const Rgb base = on ? art::mint : art::silver;
        icons::round_button(cr, w, h, base);
        const Rgb ink = art::darker(base, 0.5);
        icons::music_note(cr, w / 2, h / 2, std::min(w, h) * 0.5, ink);
        if (!on)
            icons::slash(cr, w / 2, h / 2, std::min(w, h) * 0.55, ink);
    };
}

Glyph arrow(bool to_right) {
    return [to_right](cairo_t* cr, double cx, double cy, double s, Rgb ink) {
        icons::arrow(cr, cx, cy, s * 1.2, ink, to_right);
    };
}

// The hint hand: a white glove pointing up with its index finger, its tip at (0.3, 0.06) of the
// picture, where the game puts the point it shows.
void hint_hand(cairo_t* cr, double w, double h) {
    const double line = art::outline_for(w) * 1.4;
    const Rgb glove = art::white, ink = art::darker(art::rose, 0.45);
    const auto silhouette = [&](cairo_t* c) {
        art::rounded_rect_path(c, w * 0.2, h * 0.03, w * 0.22, h * 0.55, w * 0.11);  // index
        art::rounded_rect_path(c, w * 0.16, h * 0.42, w * 0.7, h * 0.42, w * 0.18);  // palm
        for (const double x : {0.53, 0.67, 0.8})                                     // knuckles
            art::ellipse_path(c, w * x, h * 0.47, w * 0.085, h * 0.075);
        cairo_save(c);  // the thumb, leaning out to the left
        cairo_translate(c, w * 0.17, h * 0.6);
        cairo_rotate(c, -0.5);
        art::ellipse_path(c, 0, 0, w * 0.09, h * 0.15);
        cairo_restore(c);
    };
    // A soft shadow, then the outline all round and the glove filled over its inner strokes.
    cairo_save(cr);
    cairo_translate(cr, w * 0.03, h * 0.03);
    silhouette(cr);
    art::set_color(cr, ink, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    silhouette(cr);
    art::set_color(cr, ink);
    cairo_set_line_width(cr, 2 * line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    silhouette(cr);
    art::set_vertical_gradient(cr, 0, h, glove, art::silver);
    cairo_fill(cr);
    // The folded fingers' creases and the cuff.
    cairo_set_line_width(cr, line * 0.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double x : {0.6, 0.74}) {
        cairo_move_to(cr, w * x, h * 0.45);
        cairo_line_to(cr, w * x, h * 0.55);
    }
    art::set_color(cr, ink, 0.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, w * 0.22, h * 0.8, w * 0.6, h * 0.16, h * 0.05);
    art::fill_gradient_and_outline(cr, art::sky_blue, art::darker(art::sky_blue, 0.15), h * 0.8,
                                   h * 0.96, ink, line);
    art::radial_highlight(cr, w * 0.31, h * 0.14, w * 0.1, 0.5);
}

}  // namespace

// The menu's icons unfold from the top-left corner: their layout follows that, though the game
// places them itself.
void write_misc(const Site& site) {
    Catalogue misc(site, "misc");
    const Rgb menu = art::candy_pink;
    misc.add({"icon_main_menu.png", button(menu, icons::house)});
    misc.add({"icon_rate.png", button(menu, icons::star)});
    misc.add({"icon_take_photo.png", button(menu, icons::camera)});
    misc.add({"icon_send_email.png", button(menu, icons::envelope)});
    misc.add({"icon_reload.png", button(menu, icons::reload)});
    misc.add({"icon_more_games.png", button(art::lilac, icons::games)});
    misc.add({"icon_next_scene.png", button(art::sunshine, arrow(true))});
    misc.add({"icon_previous_scene.png", button(art::sunshine, arrow(false))});
    misc.add({"icon_stop.png", stop_sign});
    misc.add({"icon_scroll_down.png", scroll_hint});
    misc.add({"icon_change_background.png", button(art::sky_blue, icons::landscape)});
    misc.add({"hint_hand.png", hint_hand});
    misc.write();

    const std::string dir = site.out_dir + "/images/misc";
    write_variants(site, dir, "icon_music_on.png", kMenuIcon, kMenuIcon, music(true));
    write_variants(site, dir, "icon_music_off.png", kMenuIcon, kMenuIcon, music(false));
    write_variants(site, dir, "icon_close.png", kMenuIcon, kMenuIcon,
                   button(art::rose, icons::cross));
    write_variants(site, dir, "icon_expand.png", kMenuIcon, kMenuIcon,
                   button(art::lilac, icons::menu_lines));
}

}  // namespace content
