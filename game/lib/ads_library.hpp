// Advertising in the free flavour: a banner at the top of the play scenes with a coloured strip
// behind it, and full-screen interstitials between scenes, through the ad plug-in. Keeps one
// interstitial requested, rotates the interstitial providers, obeys the per-scene switches of the
// configuration document, tells the top menu how much room the banner takes and, on iOS, pauses
// the music while an interstitial covers the screen. The paid flavour switches it off at start-up;
// the ftu flavour never starts the plug-in.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "game/lib/plugins.hpp"
#include "game/lib/subscribers.hpp"
#include "game/lib/table.hpp"
#include "game/store_records.hpp"

namespace engine {
class Console;
struct Screen;
}  // namespace engine

namespace makeover {

class AnalyticsLibrary;
class AudioLibrary;
class BuildIdentity;
class DynamicConfig;
class RenderSetup;

// An event of the advertising plug-in.
struct AdEvent {
    std::string type;   // "banner" or "interstitial"; empty when the plug-in sent none
    std::string phase;  // "loaded", "shown", "closed" or "error"
};

using AdListener = std::function<void(const AdEvent&)>;

// What the plug-in is initialised with. Nothing of the player's is collected: the ads are
// always requested as directed to children.
struct AdOptions {
    bool child_directed_treatment = true;
    bool test_mode = false;
    bool debug_log = false;
    std::optional<bool> designed_for_families;
};

// The operations the game asks of an ad plug-in (a phone's SDK bridge, or the simulated network
// of the desktop and headless targets). Events come back through the listener, on the frame loop.
class AdsService : public Plugin {
  public:
    virtual void init(AdListener listener, const AdOptions& options) = 0;
    virtual void show_banner(const std::string& ad_unit, const std::string& type,
                             const std::string& horizontal, const std::string& vertical) = 0;
    virtual void hide_banner() = 0;
    virtual void load_interstitial(const std::string& ad_unit) = 0;
    virtual bool is_interstitial_loaded() = 0;
    virtual void show_interstitial() = 0;
    // Height of the banner on screen, in device pixels (0 without one).
    virtual double banner_height() = 0;
    virtual std::string device_type() = 0;  // "phone" or "tablet"
    // Device pixels per density-independent pixel.
    virtual double display_density() = 0;
    // What the plug-in was asked and what it shows, for the driver's dump.
    virtual nlohmann::ordered_json recorded() const { return nullptr; }
    // A test network's close button pressed from the driver: empty when the interstitial went,
    // else why it could not. A phone's SDK draws its own button and answers that it has none.
    virtual std::string close_test_interstitial() { return "this ad plug-in has no test controls"; }
    // Whether close_test_interstitial would close an interstitial now.
    virtual bool test_interstitial_closable() const { return false; }
};

// The strip behind the banner, for the dump and the social panel's captures.
struct BannerBackground : engine::ObjectData {
    std::string title;
    double height = 0;
};

class AdsLibrary {
  public:
    static constexpr const char* plugin_name = "ads";
    static constexpr double banner_padding = 15;
    static constexpr double banner_title_size = 18;
    static constexpr const char* banner_bg_color = "55AAFFCE";
    static constexpr const char* bg_title_default = "Zestwick Games";

    AdsLibrary(const BuildIdentity& identity, PluginLoader& plugins, AnalyticsLibrary& analytics,
               AudioLibrary& audio, const DynamicConfig& dynamic_config,
               const RenderSetup& render_setup, const engine::Screen& screen, engine::Stage& stage,
               const engine::Console& console);

    bool ads_enabled = true;
    bool internet_on;  // whether ads were seen to load; starts clear on iOS only
    bool interstitial_requested = false;
    int num_interstitials_shown = 1;
    std::string last_banner_type = "smart_banner";
    std::string last_banner_position_horiz = "right";
    std::string last_banner_position_vert = "top";
    std::vector<std::string> interstitial_providers{"admob"};
    std::string banner_provider = "admob";
    size_t current_provider_index = 1;  // next position in the rotation, from 1
    bool admob_initialized = false;
    // Called with every plug-in event after this module's own handling (the top menu's shift),
    // then every subscriber is.
    std::function<void(const AdEvent&)> on_admob_event;
    Subscribers<const AdEvent&> ad_events;
    std::string ios_music_key_name = "music";
    std::optional<bool> ios_was_audio_playing;
    engine::Handle<engine::Group> bg_group;

    void enable_ads() { ads_enabled = true; }
    void disable_ads() { ads_enabled = false; }
    // Start-up in the free flavour: the store's providers, then the plug-in.
    void init_ads(const AdConfig& ad_config);
    // After a new configuration document: the rotation restarts on its providers.
    void set_dynamic_config_providers();

    bool can_show_interstitial(const std::string& key, std::optional<bool> by_default) const;
    // Whether an interstitial was put on screen; asks for the next one in any case.
    bool show_interstitial(const std::string& key, std::optional<bool> by_default);
    std::string get_next_interstitial_provider();
    void show_banner_key(const std::string& key, const std::string& type,
                         const std::string& horizontal, const std::string& vertical);
    void show_banner(const std::string& type, const std::optional<std::string>& horizontal,
                     const std::optional<std::string>& vertical);
    void hide_ads(std::optional<bool> hide_background = std::nullopt);
    // The member of the document's `ads` object, or none / the default.
    std::optional<Table> get_dynamic_config_value(const std::string& key) const;
    Table get_config_value(const std::string& key, Table default_value) const;

    void admob_listener(const AdEvent& event);
    void admob_init();
    void admob_show_banner(const std::string& type, const std::string& horizontal,
                           const std::string& vertical);
    bool admob_show_interstital();
    bool admob_is_interstital_loaded();
    void admob_load_interstital();
    void admob_hide_banner();

    void display_banner_background();
    void hide_banner_background();
    void set_banner_background_visible();
    void set_banner_background_invisible();
    // Room the banner is expected to take, and the distance from the top of the content area
    // to below the banner with its padding, in content units.
    double estimate_banner_height();
    double get_menu_banner_distance();

    // The driver's close-ad command, answered by the plug-in.
    std::string close_test_interstitial();
    bool test_interstitial_closable() const;
    // State, strip and plug-in record for the driver's dump.
    nlohmann::ordered_json dump() const;

  private:
    bool is_free() const;
    bool is_ios() const;
    const AdRecord* store_record() const;
    // The loaded plug-in, once admob_init has started it.
    AdsService* plugin() const { return admob_initialized ? plugin_ : nullptr; }
    void log_event(const std::string& category, const std::string& action,
                   const Table& parameters = nullptr) const;
    void log_store_error(const std::string& action) const;
    const BuildIdentity& identity_;
    PluginLoader& plugins_;
    AnalyticsLibrary& analytics_;
    AudioLibrary& audio_;
    const DynamicConfig& dynamic_config_;
    const RenderSetup& render_setup_;
    const engine::Screen& screen_;
    engine::Stage& stage_;
    const engine::Console& console_;
    const AdConfig* ad_config_ = nullptr;
    AdsService* plugin_ = nullptr;  // owned by the helper library's loaded modules
    engine::Lifeline life_;         // plug-in events stop reaching a module that has gone
};

}  // namespace makeover
