// Advertising with its network switched off: the calls the scenes and the top menu make to show
// and hide banners, and the banner event action, all answered as a build with `ads_enabled`
// clear answers them. The AdMob layer joins here when the game carries an ad plug-in.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/store_records.hpp"

namespace makeover {

class App;

// An event of the advertising plug-in.
struct AdEvent {
    std::string type;   // "banner" or "interstitial"
    std::string phase;  // "loaded", "shown", "closed" or "error"
};

class AdsLibrary {
  public:
    explicit AdsLibrary(App& app);

    // No ad plug-in is part of the game yet, so ads start switched off in every flavour.
    bool ads_enabled = false;
    bool internet_on = true;
    std::string last_banner_type = "smart_banner";
    std::string last_banner_position_horiz = "right";
    std::string last_banner_position_vert = "top";
    // The banner event action (the top menu's banner shift); replaced by each registration.
    std::function<void(const AdEvent&)> on_admob_event;

    // The sound key of the music, paused around interstitials on iOS.
    std::string ios_music_key_name;

    void enable_ads() { ads_enabled = true; }
    void disable_ads() { ads_enabled = false; }
    // Start-up in the free flavour; the ad plug-in is initialised here once the game carries one.
    void init_ads(const AdConfig&) {}
    // After a new configuration document: the provider settings are read again from it (none
    // are read while the game carries no ad plug-in).
    void set_dynamic_config_providers() {}

    void show_banner_key(const std::string& key, const std::string& type,
                         const std::string& horizontal, const std::string& vertical);
    void show_banner(const std::string& type, const std::optional<std::string>& horizontal,
                     const std::optional<std::string>& vertical);
    void hide_ads(std::optional<bool> hide_background = std::nullopt);
    bool can_show_interstitial(const std::string& key, std::optional<bool> by_default) const;
    bool admob_is_interstital_loaded() const { return false; }
    void admob_load_interstital() {}
    // Room the banner takes above the top menu, in content units.
    double get_menu_banner_distance() const;
    // Hands a plug-in event to the registered action.
    void admob_listener(const AdEvent& event);

  private:
    App& app_;
};

}  // namespace makeover
