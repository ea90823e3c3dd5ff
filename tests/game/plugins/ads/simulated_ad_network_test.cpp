// The simulated ad network by itself: its device metrics, when each behaviour answers, and its
// test views on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/plugins/ads/simulated_ad_network.hpp"
#include "game/support/test_game.hpp"

using makeover::AdEvent;
using makeover::AdFill;
using makeover::SimulatedAdNetwork;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

GameOptions screen(int width, int height) {
    GameOptions o;
    o.pixel_width = width;
    o.pixel_height = height;
    return o;
}

// A network on a fresh engine, with every event it tells kept as "time type phase".
struct Network {
    // The default screen has two pixels to each unit of the 400 by 712 stage, which keeps the
    // expected sizes easy to work out.
    explicit Network(AdFill fill, GameOptions options = screen(800, 1424))
        : game(std::move(options)), ads(*game.engine, fill) {}
    // Kept apart from construction so that a test can call the network before it is started. The
    // callback holds this object's address, so a Network must stay where it was built.
    void start() {
        ads.init([this](const AdEvent& e) { heard.push_back(e.type + " " + e.phase); }, {});
    }
    void advance(double ms) { game.engine->advance(ms); }
    // Gives the first match in the tree or null. The pointer is good only until the network takes
    // the view down.
    engine::DisplayObject* find(const std::string& key) {
        for (auto* o : engine::descendants(game.engine->stage()))
            if (o->key == key)
                return o;
        return nullptr;
    }
    // The network works on this game's engine, so the game must be declared before it and be
    // destroyed after it.
    TestGame game;
    SimulatedAdNetwork ads;
    std::vector<std::string> heard;
};

// Shape decides the type: both 3:4 screens are tablets, even 768 by 1024, which has fewer pixels
// than the 1080 by 1920 phone.
TEST(SimulatedAdNetwork, DeviceTypeAndDensityComeFromTheScreen) {
    struct Case {
        int width, height;
        std::string type;
        double density;
    };
    const Case cases[] = {
        {1080, 1920, "phone", 3}, {720, 1280, "phone", 2},   {800, 1424, "phone", 2},
        {1125, 2436, "phone", 3}, {1536, 2048, "tablet", 2}, {768, 1024, "tablet", 1},
    };
    for (const auto& c : cases) {
        Network n(AdFill::fill, screen(c.width, c.height));
        EXPECT_EQ(n.ads.device_type(), c.type) << c.width;
        EXPECT_DOUBLE_EQ(n.ads.display_density(), c.density) << c.width;
        n.start();
        n.ads.show_banner("unit", "smart_banner", "right", "top");
        // A filled banner arrives 600 ms after the request, so it is up by now.
        n.advance(700);
        // A smart banner: 50 density-independent pixels high on a phone, 90 on a tablet.
        const double px = (c.type == "tablet" ? 90 : 50) * c.density;
        EXPECT_DOUBLE_EQ(n.ads.banner_height(), px) << c.width;
        const auto banner = n.ads.recorded().at("on_screen").at("banner");
        ASSERT_FALSE(banner.is_null()) << c.width;
        // The height is told in device pixels but recorded in stage units, so it is divided by the
        // pixel scale. A 1536 by 2048 tablet gives 90 times 2 = 180 pixels before that division.
        EXPECT_NEAR(banner.at("height").get<double>(), px / n.game.engine->screen().pixel_scale(),
                    0.001)
            << c.width;
        const auto* view = n.find(makeover::test_ad_views::banner_key);
        ASSERT_NE(view, nullptr);
        EXPECT_NEAR(view->content_bounds().y_min, n.game.engine->screen().screen_origin_y(), 0.01);
    }
}

TEST(SimulatedAdNetwork, EachBehaviourAnswersInItsOwnTime) {
    struct Case {
        AdFill fill;
        double banner_ms, interstitial_ms;
        std::string banner, interstitial;  // the events, empty for none
    };
    // Having no fill silences the interstitial only: its banner still loads, and no interstitial
    // event comes at all, not even an error. Slow answers take six times as long as normal ones.
    const Case cases[] = {
        {AdFill::fill, 600, 1000, "banner loaded", "interstitial loaded"},
        {AdFill::no_fill, 600, 1000, "banner loaded", ""},
        {AdFill::error, 300, 300, "banner error", "interstitial error"},
        {AdFill::slow, 3600, 6000, "banner loaded", "interstitial loaded"},
    };
    for (const auto& c : cases) {
        Network n(c.fill);
        const std::string name = makeover::ad_fill_name(c.fill);
        // Nothing is asked of the network before it is started.
        n.ads.show_banner("unit", "smart_banner", "right", "top");
        n.ads.load_interstitial("unit");
        // Longer than the slowest answer of 6000 ms, so silence here means the early requests were
        // dropped. The exact event list after the start also shows that they were not held back
        // for later.
        n.advance(7000);
        EXPECT_TRUE(n.heard.empty()) << name;
        n.start();
        n.ads.show_banner("unit", "smart_banner", "right", "top");
        n.ads.load_interstitial("unit");
        // The clock has not moved since the two requests, so this is their time as well.
        const double start = n.game.engine->now();
        n.advance(7000);
        std::vector<std::string> expected;
        for (const auto* e : {&c.banner, &c.interstitial})
            if (!e->empty())
                expected.push_back(*e);
        // The order counts too: when both fail at 300 ms, the banner, asked for first, is told
        // first.
        EXPECT_EQ(n.heard, expected) << name;
        const auto record = n.ads.recorded();
        for (const auto& event : record.at("events")) {
            const double at = event.at("time").get<double>() - start;
            const double due = event.at("type") == "banner" ? c.banner_ms : c.interstitial_ms;
            // Answers are given on frames, so one may be late by about a frame, some 16.7 ms at 60
            // frames a second.
            EXPECT_NEAR(at, due, 17) << name << " " << event.dump();
        }
        EXPECT_EQ(n.ads.is_interstitial_loaded(), c.interstitial == "interstitial loaded") << name;
        EXPECT_EQ(n.ads.recorded().at("network"), name);
    }
}

TEST(SimulatedAdNetwork, HidingTheBannerDropsALoadUnderWay) {
    Network n(AdFill::fill);
    n.start();
    n.ads.show_banner("unit", "banner", "left", "top");
    n.advance(300);
    // Half way to the answer due at 600 ms; the second that follows runs well past it.
    n.ads.hide_banner();
    n.advance(1000);
    EXPECT_TRUE(n.heard.empty());
    // A banner that is not a smart one is 320 by 50 on any device, at its horizontal place.
    n.ads.show_banner("unit", "banner", "left", "bottom");
    n.advance(700);
    EXPECT_EQ(n.heard, std::vector<std::string>{"banner loaded"});
    const auto* banner = n.find(makeover::test_ad_views::banner_key);
    ASSERT_NE(banner, nullptr);
    const auto box = banner->content_bounds();
    EXPECT_NEAR(box.x_min, 0, 0.5);
    // 320 density-independent pixels times 2 are 640 device pixels, which is 320 units on this
    // stage.
    EXPECT_NEAR(box.width(), 320, 1);
    EXPECT_NEAR(box.y_max, 712, 0.5);
    // 50 times the density of 2, in device pixels.
    EXPECT_DOUBLE_EQ(n.ads.banner_height(), 100);
    n.ads.hide_banner();
    // The height drops to 0 at once, while the view is looked for only after another frame has
    // passed.
    EXPECT_DOUBLE_EQ(n.ads.banner_height(), 0);
    n.advance(20);
    EXPECT_EQ(n.find(makeover::test_ad_views::banner_key), nullptr);
}

TEST(SimulatedAdNetwork, TheInterstitialCoversEverythingAndClosesOnlyAfterItsCountdown) {
    Network n(AdFill::fill);
    n.start();
    n.ads.show_interstitial();  // nothing loaded: nothing shown
    n.ads.load_interstitial("ca-app-pub-1/2");
    n.advance(1100);
    ASSERT_TRUE(n.ads.is_interstitial_loaded());
    n.ads.show_interstitial();
    // Showing uses up the loaded interstitial, so another load is needed before the next one can
    // be shown.
    EXPECT_FALSE(n.ads.is_interstitial_loaded());
    n.advance(200);
    EXPECT_EQ(n.heard, (std::vector<std::string>{"interstitial loaded", "interstitial shown"}));

    // A scene view put up later is below the card again by the next frame, and gets no touch.
    auto& stage = n.game.engine->stage();
    int touched = 0;
    // Added last and therefore on top of the card for the moment; it would take the tap if the
    // network did not raise its card again.
    auto* later = stage.add<engine::Rect>(400, 712);
    later->set_position(200, 356);
    later->on_tap = [&touched](const engine::TapEvent&) { return bool(++touched); };
    n.advance(20);
    EXPECT_EQ(stage.child_at(stage.child_count() - 1)->kind(), engine::ObjectKind::group);
    n.game.tap(200, 356);
    EXPECT_EQ(touched, 0);

    // The close button counts down from 3, then closes the card when tapped.
    auto* close = n.find(makeover::test_ad_views::close_key);
    ASSERT_NE(close, nullptr);
    // A copy of the bounds, so the same spot can be tapped before and after the countdown.
    const auto c = close->content_bounds();
    n.game.tap(c.center_x(), c.center_y());
    // The early tap on the button is ignored and the card stays.
    EXPECT_FALSE(n.ads.recorded().at("on_screen").at("interstitial").is_null());
    EXPECT_NE(n.ads.close_test_interstitial().find("comes in 3 s"), std::string::npos);
    n.advance(1000);
    // The seconds left are rounded up: about 1.2 s after the card appeared, some 1.8 s remain and
    // it tells 2.
    EXPECT_NE(n.ads.close_test_interstitial().find("comes in 2 s"), std::string::npos);
    n.advance(2000);
    EXPECT_EQ(n.ads.recorded().at("on_screen").at("interstitial").at("closable"), true);
    n.game.tap(c.center_x(), c.center_y());
    // The record is cleared with the tap itself; the closed event and the removal of the view are
    // checked after more time.
    EXPECT_TRUE(n.ads.recorded().at("on_screen").at("interstitial").is_null());
    n.advance(200);
    EXPECT_EQ(n.heard.back(), "interstitial closed");
    n.advance(20);
    EXPECT_EQ(n.find(makeover::test_ad_views::interstitial_key), nullptr);
    n.game.tap(200, 356);
    // The same tap now reaches the view that the card had covered, so nothing invisible is left in
    // its place.
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(n.ads.close_test_interstitial(), "no interstitial is on screen");
}

TEST(SimulatedAdNetwork, StartsAsDirectedToChildrenAndRecordsEveryCall) {
    Network n(AdFill::fill);
    makeover::AdOptions options;
    options.designed_for_families = true;
    n.ads.init([](const AdEvent&) {}, options);
    n.ads.load_interstitial("unit");
    n.ads.load_interstitial("unit");  // one load under way at a time
    const auto calls = n.ads.recorded().at("calls");
    // The second load starts nothing new but is still recorded: one init and two loads make three.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].at("call"), "init");
    // The test never sets this option, so the network is child-directed unless told otherwise.
    EXPECT_EQ(calls[0].at("child_directed_treatment"), true);
    EXPECT_EQ(calls[0].at("designed_for_families"), true);
    EXPECT_EQ(calls[1].at("ad_unit"), "unit");
    EXPECT_EQ(n.ads.recorded().at("interstitial_loading"), true);
    EXPECT_EQ(makeover::ad_fill_named("no-fill"), AdFill::no_fill);
    // An unknown name gives an empty result, not a default behaviour, so the caller can tell a
    // wrong name from a real choice.
    EXPECT_EQ(makeover::ad_fill_named("none"), std::nullopt);
}

}  // namespace
