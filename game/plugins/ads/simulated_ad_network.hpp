// The ad plug-in of the desktop and headless targets: a simulated ad network in the manner of an
// ad SDK's test mode. It contacts nothing and collects nothing. Banners are clearly marked test
// banners at the top of the screen, of a smart banner's height for the device; interstitials are
// full-screen test cards with a close button behind a countdown, swallowing every touch. Events
// come on the frame loop after the delays a network takes; how the network answers is set for
// the run (fill, no-fill, error, slow).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/handle.hpp"
#include "game/lib/ads_library.hpp"

namespace makeover {

enum class AdFill {
    fill,     // banners and interstitials load
    no_fill,  // banners load; no interstitial ever comes, and no error either
    error,    // every request fails with an error event, soon
    slow,     // as fill, six times slower
};

std::optional<AdFill> ad_fill_named(const std::string& name);
const char* ad_fill_name(AdFill fill);

// The test views, drawn in content units over the whole screen (letterbox bars included).
namespace test_ad_views {
inline constexpr const char* banner_key = "test_ad_banner";
inline constexpr const char* interstitial_key = "test_ad_interstitial";
inline constexpr const char* close_key = "test_ad_close";

struct BannerPlace {
    std::string ad_unit, type, horizontal, vertical;
    double width = 0, height = 0;  // content units
};
std::unique_ptr<engine::Group> banner(const engine::Screen& screen, const BannerPlace& place);
// The card; `close_label` is pointed at the close button's label, which shows the seconds left
// and then "X".
std::unique_ptr<engine::Group> interstitial(const engine::Screen& screen,
                                            const std::string& ad_unit, int countdown_s,
                                            engine::Handle<engine::Text>& close_label,
                                            std::function<void()> on_close);
}  // namespace test_ad_views

class SimulatedAdNetwork : public AdsService {
  public:
    static constexpr double banner_load_ms = 600;
    static constexpr double interstitial_load_ms = 1000;
    static constexpr double slow_factor = 6;
    // A request that cannot reach the network fails fast.
    static constexpr double error_ms = 300;
    static constexpr size_t recorded_entries = 1000;
    // An interstitial's entrance and exit, before "shown" and "closed" are told.
    static constexpr double presentation_ms = 150;
    static constexpr int close_countdown_s = 3;
    static constexpr double banner_width_dp = 320;  // of a "banner", which is no smart banner

    SimulatedAdNetwork(engine::Engine& engine, AdFill fill);
    ~SimulatedAdNetwork() override;

    void init(AdListener listener, const AdOptions& options) override;
    void show_banner(const std::string& ad_unit, const std::string& type,
                     const std::string& horizontal, const std::string& vertical) override;
    void hide_banner() override;
    void load_interstitial(const std::string& ad_unit) override;
    bool is_interstitial_loaded() override;
    void show_interstitial() override;
    double banner_height() override;
    std::string device_type() override;
    double display_density() override;
    nlohmann::ordered_json recorded() const override;
    std::string close_test_interstitial() override;
    bool test_interstitial_closable() const override;

    // A device squarer than 3:2 is a tablet; its density is the pixels across its short side
    // per density-independent pixel of a typical such device, rounded to a standard density.
    static std::string device_type_for(const engine::Screen& screen);
    static double density_for(const engine::Screen& screen);
    // A banner's height in density-independent pixels: 50, or 90 for a smart banner on a tablet.
    static double banner_height_dp(const std::string& device_type, const std::string& type);

  private:
    struct Interstitial {
        std::string ad_unit;
        bool loading = false, ready = false, on_screen = false;
        int countdown_left = 0;
    };
    void record_call(const std::string& name, nlohmann::ordered_json details = nullptr);
    // The record of calls and of events keeps the latest entries only, so a long run stays
    // within bounds.
    static void keep_latest(nlohmann::ordered_json& record, nlohmann::ordered_json entry);
    double load_delay(double base) const;
    engine::Handle<engine::Timer> after(double ms, std::function<void()> action);
    void emit(const AdEvent& event);
    engine::Group& layer();
    void keep_on_top();
    void put_banner_on_screen(test_ad_views::BannerPlace place);
    void remove_banner();
    void put_card_on_screen();
    void count_down();
    void close_card();
    double now() const;

    engine::Engine& engine_;
    AdFill fill_;
    AdListener listener_;
    std::optional<AdOptions> options_;
    std::optional<test_ad_views::BannerPlace> banner_;  // on screen
    engine::Handle<engine::Timer> banner_load_;
    Interstitial interstitial_;
    engine::Handle<engine::Group> layer_, banner_view_, card_view_;
    engine::Handle<engine::Text> close_label_;
    engine::Handle<engine::Timer> on_top_;
    nlohmann::ordered_json calls_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
    engine::Lifeline life_;
};

}  // namespace makeover
