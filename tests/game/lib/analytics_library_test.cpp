/*
 * Checks how analytics parameters become an event's label text, and which calls of the analytics
 * library get through to its plug-in for different stores and versions. AnalyticsGame builds a
 * game for one store, registers a recording plug-in and, through use(), initialises the library
 * and sends a screen, two events, a start and a stop. The recorder turns each call that arrives
 * into a string, so a test compares plain lists. The last test instead starts the whole game with
 * the plug-in it ships with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/lib/analytics_library.hpp"
#include "game/support/test_game.hpp"

using makeover::AnalyticsLibrary;
using makeover::AnalyticsSession;
using makeover::Table;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

TEST(AnalyticsLabel, EntriesEndWithABlankAndNumbersArePlainDecimals) {
    // A null value drops its entry, and a whole number prints alike from 2 or 2.0. 1e20 is written
    // out as a 1 with twenty zeros, and 1e-7 with all its leading zeros. A nested object becomes
    // JSON text inside the entry.
    const std::vector<std::pair<Table, std::string>> cases{
        {nullptr, ""},
        {Table::object(), ""},
        {{{"store", "google"}}, "store=google "},
        {{{"total_number", 2}}, "total_number=2 "},
        {{{"total_number", 2.0}}, "total_number=2 "},
        {{{"size", 1500000.0}}, "size=1500000 "},
        {{{"ratio", 0.25}}, "ratio=0.25 "},
        {{{"name", "ruby"}, {"absent", nullptr}}, "name=ruby "},
        // Never an exponent, however large or small, also inside a relay's answer.
        {{{"big", 1e20}}, "big=100000000000000000000 "},
        {{{"small", 1e-7}}, "small=0.0000001 "},
        {{{"negative", -2.5e-5}}, "negative=-0.000025 "},
        {{{"third", 1.0 / 3}}, "third=0.3333333333333333 "},
        {{{"response", {{"queued", 1e20}, {"ids", {1.5e-7, 2.0, "x"}}}}},
         "response={\"queued\":100000000000000000000,\"ids\":[0.00000015,2,\"x\"]} "},
    };
    for (const auto& [parameters, label] : cases)
        EXPECT_EQ(AnalyticsLibrary::make_label(parameters), label) << parameters.dump();
}

TEST(AnalyticsLabel, TwoParametersGiveTwoEntriesInEitherOrder) {
    const std::string label = AnalyticsLibrary::make_label({{"name", "ivy"}, {"item", 3}});
    EXPECT_TRUE(label == "name=ivy item=3 " || label == "item=3 name=ivy ") << label;
}

// A plug-in that keeps every call, to see what reaches it.
class RecordingService : public makeover::AnalyticsService {
  public:
    explicit RecordingService(std::vector<std::string>& calls) : calls_(calls) {}
    void init(const AnalyticsSession& s) override {
        // std::to_string prints the timeout with six decimals, hence 15.000000 in the expected
        // text. The debug mark is added only when the flag is set, so its absence there is checked
        // too.
        calls_.push_back("init " + s.property_id + " " + std::to_string(s.session_timeout_minutes) +
                         " " + s.game_name + " " + s.game_version + (s.debug_log ? " debug" : ""));
    }
    void start_tracking() override { calls_.push_back("start"); }
    void stop_tracking() override { calls_.push_back("stop"); }
    void log_event(const std::string& c, const std::string& a, const std::string& l) override {
        calls_.push_back("event " + c + "/" + a + "/" + l);
    }
    void set_screen(const std::string& name) override { calls_.push_back("screen " + name); }

  private:
    std::vector<std::string>& calls_;
};

struct AnalyticsGame {
    AnalyticsGame(const std::string& store, const std::string& version, bool with_plugin = true,
                  const std::string& package = "") {
        GameOptions o;
        o.info.package_name = package;
        o.info.target_store = store;
        o.info.version = version;
        o.info.app_name = "Makeover";
        game = std::make_unique<TestGame>(o);
        auto& registry = game->app->helper_library().plugins();
        // The registry is changed before init() is called. Without a recorder, an empty factory
        // takes the place of the shipped plug-in, which would otherwise still be found, as the
        // last test shows.
        if (with_plugin)
            registry.add(AnalyticsLibrary::plugin_name, [this](const makeover::PluginContext&) {
                return std::make_unique<RecordingService>(calls);
            });
        else
            registry.add(AnalyticsLibrary::plugin_name, {});
    }
    AnalyticsLibrary& analytics() { return game->app->analytics_library(); }
    // init() comes first because the later calls depend on its outcome. AnalyticsGame does not
    // call start(), so the recorder holds what these lines cause and no start-up traffic.
    void use() {
        auto& a = analytics();
        a.init(game->app->game_config().ad_config);
        a.set_screen("spa scene");
        a.log_event("scene", "view");
        a.log_event("home", "character_selected", {{"name", "ivy"}});
        a.start_tracking();
        a.stop_tracking();
    }
    // Declared before game, so it outlives the service that holds a reference to it.
    std::vector<std::string> calls;
    std::unique_ptr<TestGame> game;
};

TEST(Analytics, StoresWithAPropertySendEveryEventAndScreen) {
    AnalyticsGame g("google", "2.0-free");
    g.use();
    EXPECT_TRUE(g.analytics().ga_initialized);
    const std::vector<std::string> expected{"init UA-51234876-3 15.000000 Makeover 2.0-free",
                                            "screen spa scene",
                                            "event scene/view/",
                                            "event home/character_selected/name=ivy ",
                                            "start",
                                            "stop"};
    EXPECT_EQ(g.calls, expected);
}

TEST(Analytics, SilentWithoutPropertyOrInFtuOrWithoutPlugin) {
    struct Case {
        std::string store, version;
        bool plugin;
        std::vector<std::string> calls;
        std::string package = "";
    };
    // Without a property the library still passes on start and stop, but no init, screen or event.
    // The ftu version holds back those two as well, though the recorder is registered; in the last
    // row there is no recorder at all.
    const std::vector<Case> cases{
        {"nook", "1.0-paid", true, {"start", "stop"}},
        {"none", "1.0-free", true, {"start", "stop"}},
        {"windows", "1.0-paid", true, {"start", "stop"}, "nodots"},
        {"apple", "ftu-1.0", true, {}},
        {"google", "1.0-free", false, {}},
    };
    for (const auto& c : cases) {
        AnalyticsGame g(c.store, c.version, c.plugin, c.package);
        g.use();
        EXPECT_FALSE(g.analytics().ga_initialized) << c.store << " " << c.version;
        EXPECT_EQ(g.calls, c.calls) << c.store << " " << c.version;
        EXPECT_TRUE(g.analytics().dump().empty());
    }
}

TEST(Analytics, StartUpInitialisesTheShippedPlugin) {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    o.info.target_store = "amazon";
    o.info.version = "1.0-paid";
    TestGame game(o);
    game.app->start();
    game.engine->advance(300);
    EXPECT_TRUE(game.app->analytics_library().ga_initialized);
    const auto hits = game.app->analytics_library().dump();
    // Both entries must exist before they are indexed. Their order counts: the configuration
    // request is logged ahead of the home scene's screen.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].at("action"), "download_config");  // the remote configuration's request
    EXPECT_EQ(hits[1].at("name"), "home scene");
}

}  // namespace
