// The advertising module against a plug-in whose answers the test sets: the banner's room, the
// events it logs for each kind of store and the listener's handling of the plug-in's events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/support/ads_support.hpp"

using makeover::AdEvent;
using makeover::testing::Event;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

// What the stand-in plug-in answers and what it was asked.
struct Answers {
    std::string device_type = "phone";
    double density = 2;
    double banner_px = 0;
    bool loaded = false;
    std::vector<std::string> calls;
    makeover::AdListener listener;
    makeover::AdOptions options;
};

// Notes each command in Answers and reads every reply from it at the moment of the call, so a test
// can change loaded, banner_px or density between two calls without restarting the game.
class StandInService : public makeover::AdsService {
  public:
    explicit StandInService(Answers& answers) : a_(answers) {}
    void init(makeover::AdListener listener, const makeover::AdOptions& options) override {
        a_.calls.push_back("init");
        a_.listener = std::move(listener);
        a_.options = options;
    }
    void show_banner(const std::string& unit, const std::string& type, const std::string& h,
                     const std::string& v) override {
        a_.calls.push_back("show_banner " + unit + " " + type + " " + h + " " + v);
    }
    void hide_banner() override { a_.calls.push_back("hide_banner"); }
    void load_interstitial(const std::string& unit) override {
        a_.calls.push_back("load_interstitial " + unit);
    }
    bool is_interstitial_loaded() override { return a_.loaded; }
    void show_interstitial() override { a_.calls.push_back("show_interstitial"); }
    double banner_height() override { return a_.banner_px; }
    std::string device_type() override { return a_.device_type; }
    double display_density() override { return a_.density; }

  private:
    Answers& a_;
};

// A Google free game (400 x 712 content on 800 x 1424 pixels: scale factor 2) whose ad plug-in
// is the stand-in; `adjust` may change the per-store records before start-up.
struct StandInGame {
    explicit StandInGame(const std::function<void(makeover::AdConfig&)>& adjust = {},
                         const std::string& platform = "Linux")
        : game(options(platform)) {
        game.app->helper_library().plugins().add("ads", [this](const makeover::PluginContext&) {
            return std::make_unique<StandInService>(answers);
        });
        if (adjust)
            adjust(game.app->game_config().ad_config);
        game.app->start();
    }
    static GameOptions options(const std::string& platform) {
        GameOptions o;
        o.resource_dir = MAKEOVER_RESOURCE_DIR;
        o.info.target_store = "google";
        o.info.version = "1.0-free";
        o.info.platform = platform;
        return o;
    }
    makeover::AdsLibrary& ads() { return game.app->ads_library(); }
    // Asking for ads and admob also lets the admob_error events through, which several tests below
    // expect.
    std::vector<Event> events() {
        return makeover::testing::events_in(game.app->analytics_library().dump(), {"ads", "admob"});
    }
    // Declared before game so that it is destroyed after it: the service the game holds keeps a
    // reference to these answers.
    Answers answers;
    TestGame game;
};

TEST(BannerRoom, ThePaddedActualHeightIsWeighedAgainstTheEstimate) {
    StandInGame g;
    ASSERT_DOUBLE_EQ(g.game.app->render_setup().get_scale_factor(), 2);
    // A phone at density 2: an estimate of 50 units; actual heights of 0, 30, 40 and 50 units.
    ASSERT_DOUBLE_EQ(g.ads().estimate_banner_height(), 50);
    // The rows fit this rule: 15 units of padding are added to the actual height, and the sum
    // counts only if it reaches the estimate of 50; otherwise the padded estimate is used. 30 + 15
    // = 45 falls short, giving 50 + 15 = 65, while 40 + 15 = 55 is enough and stays 55. A taller
    // banner can therefore get less room.
    const std::pair<double, double> cases[] = {{0, 65}, {30, 65}, {40, 55}, {50, 65}};
    for (const auto& [actual, distance] : cases) {
        g.answers.banner_px = actual * 2;
        EXPECT_DOUBLE_EQ(g.ads().get_menu_banner_distance(), distance) << actual;
    }
}

TEST(BannerRoom, TheEstimateFollowsDeviceTypeBannerTypeAndDensity) {
    StandInGame g;
    struct Case {
        std::string device, banner;
        double density, estimate;
    };
    // Each estimate equals a base height times the density over the scale factor of 2. The base is
    // 90 for the tv and for a tablet with a smart or dynamic banner, otherwise 50: the phone's
    // smart banner gives 50 * 3 / 2 = 75 and the tablet's dynamic one 90 * 1 / 2 = 45.
    const Case cases[] = {
        {"tablet", "banner", 2, 50},  {"tablet", "smart_banner", 2, 90},
        {"tablet", "dynamic", 1, 45}, {"phone", "smart_banner", 3, 75},
        {"phone", "banner", 2, 50},   {"tv", "banner", 2, 90},
    };
    for (const auto& c : cases) {
        g.answers.device_type = c.device;
        g.answers.density = c.density;
        // Set directly, so that the type counts without a banner having been shown.
        g.ads().last_banner_type = c.banner;
        EXPECT_DOUBLE_EQ(g.ads().estimate_banner_height(), c.estimate)
            << c.device << " " << c.banner;
    }
}

TEST(BannerRoom, ABannerLoadDrawsTheStripAndMovesTheMenuBelowIt) {
    StandInGame g;
    g.game.engine->advance(500);
    ASSERT_EQ(g.game.engine->scenes().go_to("spa", engine::SceneEffect::none), true);
    g.game.engine->advance(100);
    auto& menu = g.game.app->top_menu();
    EXPECT_EQ(menu.top_menu_group->y(), 100);
    g.answers.banner_px = 100;  // 50 units, the estimate's height too
    g.answers.listener({"banner", "loaded"});
    // 65 is the menu banner distance for 50 actual units, since 50 + 15 reaches the estimate of
    // 50. The group goes from 100 to 90.
    EXPECT_EQ(menu.top_menu_group->y(), 25 + 65);
    engine::Group* strip = g.ads().bg_group.get();
    ASSERT_NE(strip, nullptr);
    // Centred across the content area, d high, topmost on the stage, with the default title.
    EXPECT_EQ(strip->parent(), &g.game.engine->stage());
    EXPECT_EQ(g.game.engine->stage().index_of(strip) + 1, g.game.engine->stage().child_count());
    // 200 and 32.5 are half the content width of 400 and half the distance of 65, so the strip's
    // origin is its middle.
    EXPECT_DOUBLE_EQ(strip->x(), 200);
    EXPECT_DOUBLE_EQ(strip->y(), 32.5);
    const auto* rect = dynamic_cast<engine::Rect*>(strip->child_at(0));
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->width(), 802);
    EXPECT_DOUBLE_EQ(rect->height(), 65);
    const auto colour = makeover::Render::from_web_color("55AAFFCE");
    EXPECT_FLOAT_EQ(rect->fill_color().a, colour.a);
    EXPECT_FLOAT_EQ(rect->fill_color().b, colour.b);
    const auto* title = dynamic_cast<engine::Text*>(strip->child_at(1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Zestwick Games");
    EXPECT_DOUBLE_EQ(title->style().size, 18);
    EXPECT_TRUE(title->style().embossed);

    // A second load rebuilds it; hiding and showing it changes only its visibility.
    g.answers.listener({"banner", "loaded"});
    // The old strip is compared by address only. Its group has been replaced, so strip, rect and
    // title must not be dereferenced from here on.
    EXPECT_NE(g.ads().bg_group.get(), strip);
    g.ads().set_banner_background_invisible();
    EXPECT_FALSE(g.ads().bg_group->visible());
    g.ads().set_banner_background_visible();
    EXPECT_TRUE(g.ads().bg_group->visible());
    // The scene going hides the banner and removes the strip.
    g.answers.calls.clear();
    ASSERT_TRUE(g.game.engine->scenes().go_to("makeup", engine::SceneEffect::none));
    EXPECT_FALSE(g.ads().bg_group);
    // calls was cleared before the scene change, so its front is the first thing the change asks
    // of the plug-in. front() on an empty vector is undefined, hence the ASSERT.
    ASSERT_FALSE(g.answers.calls.empty());
    EXPECT_EQ(g.answers.calls.front(), "hide_banner");
}

TEST(AdEvents, StartUpLogsTheProvidersAndAsksForTheFirstInterstitial) {
    StandInGame g;
    EXPECT_TRUE(g.answers.options.child_directed_treatment);
    EXPECT_FALSE(g.answers.options.test_mode);
    EXPECT_FALSE(g.answers.options.designed_for_families);
    EXPECT_EQ(g.answers.calls,
              (std::vector<std::string>{
                  "init", "load_interstitial ca-app-pub-6988042549128930/4965871684"}));
    EXPECT_EQ(g.events(),
              (std::vector<Event>{
                  {"ads", "init ", "interstitial_providers=1=admob  banner_provider=admob "}}));
}

TEST(AdEvents, StoresWithoutAdUnitsOrRecordsLogTheirErrors) {
    StandInGame units([](makeover::AdConfig& config) {
        // An id of blanks alone counts as missing, just like the empty banner id.
        config["google"].admob_inrestital_adunitid = "  ";
        config["google"].admob_banner_adunitid = "";
        config["google"].google_designed_for_families = true;
    });
    EXPECT_EQ(units.answers.options.designed_for_families, true);
    units.ads().show_banner_key("banner_spa", "smart_banner", "right", "top");
    // The missing interstitial id is logged before the init event, so the first load is tried
    // before start-up reports its providers. The banner error comes last, from the call above.
    EXPECT_EQ(units.events(),
              (std::vector<Event>{
                  {"admob_error", "missing_interstitial_id", "store=google "},
                  {"ads", "init ", "interstitial_providers=1=admob  banner_provider=admob "},
                  {"admob_error", "missing_banner_id", "store=google "}}));
    EXPECT_EQ(units.answers.calls, std::vector<std::string>{"init"});

    // No record for the store: nothing reaches the plug-in, not even its start.
    StandInGame none;
    none.answers.calls.clear();
    // The fresh library logs into the same game's analytics, which is why none.events() shows its
    // errors after the start-up events.
    makeover::AdsLibrary fresh = makeover::testing::fresh_ads_library(*none.game.app);
    const makeover::AdConfig empty;
    fresh.init_ads(empty);
    fresh.show_banner("smart_banner", "right", "top");
    fresh.admob_load_interstital();
    EXPECT_FALSE(fresh.show_interstitial("spa", true));
    EXPECT_TRUE(none.answers.calls.empty());
    const auto events = none.events();
    // Guards the subtraction below: size() is unsigned and would wrap under three. The failure of
    // init_ads stands third from the end, so exactly two events follow it from the later calls.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 3], (Event{"admob_error", "initialize_failure", ""}));
}

TEST(AdEvents, AnEventWithoutTypeIsLoggedAndGoesNoFurther) {
    StandInGame g;
    std::vector<std::string> heard;
    g.ads().on_admob_event = [&heard](const AdEvent& e) { heard.push_back(e.type + e.phase); };
    g.answers.listener({"", "loaded"});
    EXPECT_EQ(g.events().back(), (Event{"admob_error", "missing_event_or_event_type", ""}));
    EXPECT_TRUE(heard.empty());
    // Any error clears both flags; a closed interstitial asks for the next one at once.
    g.answers.listener({"banner", "error"});
    EXPECT_FALSE(g.ads().internet_on);
    EXPECT_FALSE(g.ads().interstitial_requested);
    g.answers.listener({"banner", "loaded"});
    EXPECT_TRUE(g.ads().internet_on);
    g.answers.calls.clear();
    // Set by hand to show that a closed interstitial asks for the next load even while a request
    // is marked as open.
    g.ads().interstitial_requested = true;
    g.answers.listener({"interstitial", "closed"});
    EXPECT_TRUE(g.ads().interstitial_requested);
    EXPECT_EQ(g.answers.calls,
              std::vector<std::string>{"load_interstitial ca-app-pub-6988042549128930/4965871684"});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"bannererror", "bannerloaded", "interstitialclosed"}));
}

TEST(Interstitials, AnEmptyProviderListShowsNothingButStillCountsAndAsks) {
    StandInGame g;
    g.answers.loaded = true;
    // The plug-in says an interstitial is loaded, so only the empty provider list can explain that
    // nothing is shown.
    g.ads().interstitial_providers.clear();
    g.ads().interstitial_requested = false;
    g.answers.calls.clear();
    EXPECT_FALSE(g.ads().show_interstitial("spa", true));
    // The count goes up although nothing was shown: a fresh game's first allowed call logs 2, and
    // the forbidden one further down leaves it at 2.
    EXPECT_EQ(g.events().back(), (Event{"ads", "show_interstitial", "total_number=2 "}));
    EXPECT_EQ(g.answers.calls,
              std::vector<std::string>{"load_interstitial ca-app-pub-6988042549128930/4965871684"});
    // Forbidden: neither counted nor logged, but a load is still asked for.
    g.ads().interstitial_requested = false;
    g.answers.calls.clear();
    EXPECT_FALSE(g.ads().show_interstitial("spa", false));
    EXPECT_EQ(g.ads().num_interstitials_shown, 2);
    EXPECT_EQ(g.answers.calls.size(), 1u);
}

}  // namespace
