#include "game/lib/ads_library.hpp"

#include "game/app.hpp"

namespace makeover {

AdsLibrary::AdsLibrary(App& app) : app_(app) {}

void AdsLibrary::show_banner_key(const std::string&, const std::string& type,
                                 const std::string& horizontal, const std::string& vertical) {
    // Without a configuration document every banner switch reads its default, "on".
    show_banner(type, horizontal, vertical);
}

void AdsLibrary::show_banner(const std::string& type, const std::optional<std::string>& horizontal,
                             const std::optional<std::string>& vertical) {
    if (!ads_enabled)
        return;
    if (horizontal)
        last_banner_position_horiz = *horizontal;
    if (vertical)
        last_banner_position_vert = *vertical;
    last_banner_type = type;
}

void AdsLibrary::hide_ads(std::optional<bool>) {
    // Neither a banner nor its background strip is ever put up while ads are off.
}

bool AdsLibrary::can_show_interstitial(const std::string&, std::optional<bool> by_default) const {
    return by_default.value_or(true);
}

double AdsLibrary::get_menu_banner_distance() const {
    return 0;
}

void AdsLibrary::admob_listener(const AdEvent& event) {
    if (event.phase == "error")
        internet_on = false;
    else if (event.type == "banner" && event.phase == "loaded")
        internet_on = true;
    if (on_admob_event) {
        auto action = on_admob_event;
        action(event);
    }
}

}  // namespace makeover
