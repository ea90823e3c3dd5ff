// The banner: its per-scene switch, the plug-in's banner, the coloured strip behind it and the
// room both take at the top of the screen.
#include <nlohmann/json.hpp>

#include "engine/screen.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_setup.hpp"
#include "game/lib/text.hpp"

namespace makeover {

namespace {

// Guards against a remote value of the wrong type, such as a number given as the title.
std::string text_or(const Table& value, const std::string& fallback) {
    return value.is_string() ? value.get<std::string>() : fallback;
}

// Density-independent height of a banner by device type and banner type.
double base_banner_height(const std::string& device_type, const std::string& banner_type) {
    // A phone gets 50 for every banner type and a tablet only for "banner"; a tablet's
    // "smart_banner" and any unknown device type get 90.
    if (device_type == "phone")
        return 50;
    if (device_type == "tablet" && banner_type == "banner")
        return 50;
    return 90;
}

}  // namespace

void AdsLibrary::show_banner_key(const std::string& key, const std::string& type,
                                 const std::string& horizontal, const std::string& vertical) {
    // Only exactly "on" shows the scene's banner.
    const Table value = get_config_value(key, "on");
    if (value.is_string() && value.get<std::string>() == "on")
        show_banner(type, horizontal, vertical);
}

// An omitted position reuses the last one given, which is remembered even if no banner can be
// shown. The strip later reads the vertical one to choose its edge.
void AdsLibrary::show_banner(const std::string& type, const std::optional<std::string>& horizontal,
                             const std::optional<std::string>& vertical) {
    if (!ads_enabled)
        return;
    if (horizontal)
        last_banner_position_horiz = *horizontal;
    if (vertical)
        last_banner_position_vert = *vertical;
    admob_show_banner(type, last_banner_position_horiz, last_banner_position_vert);
}

void AdsLibrary::admob_show_banner(const std::string& type, const std::string& horizontal,
                                   const std::string& vertical) {
    AdsService* service = plugin();
    if (!is_free() || !ads_enabled || !service)
        return;
    const std::string unit = trim_string(store_record()->admob_banner_adunitid);
    if (unit.empty()) {
        log_store_error("missing_banner_id");
        return;
    }
    // Recorded only once there is an ad unit to show, since estimate_banner_height derives its
    // height from this type.
    last_banner_type = type;
    service->show_banner(unit, type, horizontal, vertical);
}

void AdsLibrary::admob_hide_banner() {
    if (AdsService* service = plugin(); service && is_free())
        service->hide_banner();
}

// The strip goes with the banner unless the caller passes false.
void AdsLibrary::hide_ads(std::optional<bool> hide_background) {
    if (!ads_enabled)
        return;
    admob_hide_banner();
    if (hide_background.value_or(true))
        hide_banner_background();
}

void AdsLibrary::display_banner_background() {
    if (!is_free())
        return;
    // Each loaded banner builds a new strip, so the old one is removed first; otherwise bg_group
    // would be overwritten and the old group left on the stage.
    hide_banner_background();
    const std::string title =
        text_or(get_config_value("banner_bg_title", bg_title_default), bg_title_default);
    const engine::Color color = Render::from_web_color(
        text_or(get_config_value("banner_bg_color", banner_bg_color), banner_bg_color));
    const double d = get_menu_banner_distance();
    const auto& screen = screen_;

    auto group = std::make_unique<engine::Group>();
    // The group sits half the strip's height from its edge: with d = 65 and a content height of
    // 480, y is 32.5 at the top or 447.5 at the bottom.
    group->set_position(screen.content_width / 2, last_banner_position_vert == "bottom"
                                                      ? screen.content_height - d / 2
                                                      : d / 2);
    auto* strip = group->add<engine::Rect>(2 * screen.content_width + 2, d);
    strip->set_fill_color(color);
    engine::Text::Style style;
    style.size = banner_title_size;
    style.embossed = true;
    group->add<engine::Text>(title, style);
    auto& record = group->attach<BannerBackground>();
    record.title = title;
    record.height = d;
    // The stage takes ownership, so only a handle is kept, and it reads as null once the group is
    // gone.
    bg_group = stage_.insert(std::move(group))->handle_as<engine::Group>();
}

void AdsLibrary::hide_banner_background() {
    if (!is_free())
        return;
    if (engine::Group* group = bg_group.get())
        group->remove_self();
    bg_group.reset();
}

void AdsLibrary::set_banner_background_visible() {
    if (engine::Group* group = bg_group.get())
        group->set_visible(true);
}

void AdsLibrary::set_banner_background_invisible() {
    if (engine::Group* group = bg_group.get())
        group->set_visible(false);
}

// Converts to device pixels, then to content units: a base of 50 at density 3 and scale factor 2
// gives 50 * 3 / 2 = 75. Without a started plug-in it is 0.
double AdsLibrary::estimate_banner_height() {
    AdsService* service = plugin();
    if (!service)
        return 0;
    const double base = base_banner_height(service->device_type(), last_banner_type);
    return base * service->display_density() / render_setup_.get_scale_factor();
}

double AdsLibrary::get_menu_banner_distance() {
    AdsService* service = plugin();
    // Without a started plug-in no banner can take any room.
    if (!is_free() || !service)
        return 0;
    const double estimate = estimate_banner_height();
    // The plug-in reports device pixels, and 0 while no banner is up, in which case the estimate
    // normally decides.
    const double actual = service->banner_height() / render_setup_.get_scale_factor();
    // The padded actual height is weighed against the estimate without padding.
    return actual + banner_padding < estimate ? estimate + banner_padding : actual + banner_padding;
}

}  // namespace makeover
