// A game on the generated content, started, with a driver wired as the executable wires it, for
// the ads and ad-break tests: the simulated ad network behaves as asked, the more-games dialog is
// stood in for by a recorder of its close actions (unless the real one is asked for), and the
// dump's ads section is at hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "game/support/online_support.hpp"
#include "game/support/test_game.hpp"

namespace makeover::testing {

struct AdsIdentity {
    std::string store = "google";
    std::string version = "1.0-free";
    std::string platform = "Linux";
    std::string behaviour = "fill";  // of the simulated ad network
    std::string server{};            // empty: the compiled-in server, never answered here
    bool real_catalogue = false;     // the ad break opens the real more-games dialog
    int pixel_width = 800, pixel_height = 1424;
};

inline GameOptions ads_options(const AdsIdentity& identity) {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    o.info.target_store = identity.store;
    o.info.version = identity.version;
    o.info.platform = identity.platform;
    o.build.simulated_ads = identity.behaviour;
    o.pixel_width = identity.pixel_width;
    o.pixel_height = identity.pixel_height;
    if (!identity.server.empty())
        o.build.set_server(identity.server);
    return o;
}

class AdsGame {
  public:
    explicit AdsGame(const AdsIdentity& identity = {})
        : game(ads_options(identity)), driver(*game.engine, game.platform()) {
        App& app = *game.app;
        driver.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
        driver.on_dump = [&app](nlohmann::ordered_json& dump) { app.fill_dump(dump); };
        driver.on_close_ad = [&app] { return app.ads_library().close_test_interstitial(); };
        driver.on_message = [](const std::string&) {};
        if (!identity.real_catalogue)
            app.ads_scene().open_more_games = [this](std::function<void()> on_closed) {
                dialogs.push_back(std::move(on_closed));
            };
        app.start();
    }

    // Runs script lines; a line that cannot run fails the test.
    void run(const std::string& script) {
        EXPECT_EQ(driver.run_script(script), 0) << driver.error();
    }
    nlohmann::ordered_json dump() { return driver.dump_state(); }
    nlohmann::ordered_json ads() { return dump().at("ads"); }
    std::string scene() const { return game.engine->scenes().current_name(); }
    // The names of the plug-in calls so far, in order (queries left out when `queries` is off).
    std::vector<std::string> calls(bool queries = false) {
        static const std::vector<std::string> asked{"is_interstitial_loaded", "banner_height",
                                                    "device_type", "display_density"};
        std::vector<std::string> out;
        const auto plugin = ads().at("plugin");
        if (plugin.is_null())
            return out;
        for (const auto& call : plugin.at("calls")) {
            const std::string name = call.at("call");
            if (queries || std::find(asked.begin(), asked.end(), name) == asked.end())
                out.push_back(name);
        }
        return out;
    }
    // The plug-in's events so far as "type phase".
    std::vector<std::string> ad_events() {
        std::vector<std::string> out;
        const auto plugin = ads().at("plugin");
        if (!plugin.is_null())
            for (const auto& e : plugin.at("events"))
                out.push_back(e.at("type").get<std::string>() + " " +
                              e.at("phase").get<std::string>());
        return out;
    }
    nlohmann::ordered_json on_screen() { return ads().at("plugin").at("on_screen"); }
    std::vector<Event> events(const std::vector<std::string>& categories = {"ads", "admob"}) {
        return events_in(game.app->analytics_library().dump(), categories);
    }

    TestGame game;
    engine::Driver driver;
    // The close action of every more-games dialog the ad breaks opened.
    std::vector<std::function<void()>> dialogs;
};

}  // namespace makeover::testing
