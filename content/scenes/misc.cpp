// The misc catalogue: top-menu icons, navigation arrows, the side menu's stop item and the
// backdrop button, plus the four menu pictures the game loads by path.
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
    misc.add({"icon_change_background.png", button(art::sky_blue, icons::landscape)});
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
