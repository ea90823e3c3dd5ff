// The game in a play scene with the social panel a driver script away, and the comparison of a
// saved picture with what the screen showed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/raster.hpp"
#include "game/social/dialog_run.hpp"

namespace makeover::testing {

// A pixel box [x0, x1) x [y0, y1) of a picture.
struct PixelRect {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The share of pixels whose colour differs by more than a JPEG's rounding, counted inside
// `within` when given and outside `except` when given.
inline double differing_share(const engine::Raster& a, const engine::Raster& b,
                              std::optional<PixelRect> within = std::nullopt,
                              std::optional<PixelRect> except = std::nullopt) {
    if (a.width() != b.width() || a.height() != b.height())
        return 1;
    size_t n = 0, counted = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if ((within && !within->contains(x, y)) || (except && except->contains(x, y)))
                continue;
            const auto p = a.rgba(x, y), q = b.rgba(x, y);
            ++counted;
            n += std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
        }
    return counted ? double(n) / double(counted) : 0;
}

// A box of the dump ([x_min, y_min, x_max, y_max] in content units) in the pixels of a
// screenshot taken with it.
inline PixelRect pixel_rect(const Json& dump, const Json& bounds) {
    const Json& c = dump["content"];
    const double scale = c["pixel_scale"];
    const double ox = (double(c["actual_width"]) - double(c["width"])) / 2;
    const double oy = (double(c["actual_height"]) - double(c["height"])) / 2;
    auto px = [&](int i, double o) { return int(std::lround((double(bounds[i]) + o) * scale)); };
    return {px(0, ox), px(1, oy), px(2, ox), px(3, oy)};
}

// The game against the studio's server, entered into the spa; `prepare` readies the server
// and the temporary directory first.
class PanelRun : public DialogRun {
  public:
    explicit PanelRun(DialogRunOptions o = {},
                      const std::function<void(DialogRun&)>& prepare = nullptr)
        : DialogRun(std::move(o)) {
        if (prepare)
            prepare(*this);
        start();
        run("goto spa\nwait 1500");
    }
    static constexpr const char* open_menu = "tap-key images/misc/icon_expand.png\nwait 350\n";
    // The top menu's photo item (the menu opened first when it is closed) and the panel's
    // slide in.
    void open_panel() {
        const auto items = nodes_keyed(dump()["display"], "icon_take_photo.png");
        if (items.empty() || items[0]["alpha"] != 1)
            run(open_menu);
        run("tap-key icon_take_photo.png\nwait 450");
    }

    std::string temp_file(const std::string& name) const {
        return (game->temp.path() / name).string();
    }
    std::optional<engine::Raster> picture(const std::string& path) const {
        auto decoded = engine::decode_image_file(path).raster;
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    std::optional<engine::Raster> screenshot(const std::string& name) {
        const std::string path = temp_file(name);
        run("screenshot " + path);
        return picture(path);
    }
    // The desktop photo library's folder (a run with the desktop platform).
    std::filesystem::path photo_folder() const { return game->temp.path() / "photos"; }
    size_t photo_file_count() const {
        const auto folder = photo_folder();
        if (!std::filesystem::exists(folder))
            return 0;
        return size_t(std::distance(std::filesystem::directory_iterator(folder),
                                    std::filesystem::directory_iterator()));
    }
    size_t event_count(const std::string& category, const std::string& action) {
        size_t n = 0;
        for (const Event& e : events({category}))
            n += e.category == category && e.action == action;
        return n;
    }
    Json top_menu() {
        const auto menus = nodes_where(dump()["display"], [](const Json& n) {
            return n["kind"] == "group" && !nodes_keyed(n, "images/misc/icon_expand.png").empty() &&
                   n["x"] == 25;
        });
        return menus.empty() ? Json() : menus.front();
    }
};

}  // namespace makeover::testing
