// The hint hand through the driver on the generated content: after the idle time in a play scene
// it shows what to try (a tool dragged to the face, a button tapped), goes at the next touch,
// comes again only after its pause, moves on to the next arrow once something was done, never
// shows over a dialog, is off when the build switches it off, and a scene that goes while it
// shows leaves nothing behind. Screenshots of it are kept in the build tree (screens/).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/driver.hpp"
#include "game/lib/hint_hand.hpp"
#include "game/social/dialog_run.hpp"
#include "game/support/test_game.hpp"

namespace {

using makeover::HintHand;
using makeover::testing::GameOptions;
using makeover::testing::inside;
using makeover::testing::Json;
using makeover::testing::nodes_keyed;
using makeover::testing::TestGame;

const std::string kScreens = std::string(MAKEOVER_BINARY_DIR) + "/screens";
// Milliseconds as a driver line.
std::string wait(double ms) {
    return "wait " + std::to_string(int(ms)) + "\n";
}

// A paid game on the generated content, its whole scenes reached as a player or a script does.
class HintRun {
  public:
    explicit HintRun(bool hints = true, int pixel_width = 800, int pixel_height = 1424)
        : game(options(hints, pixel_width, pixel_height)), driver(*game.engine, game.platform()) {
        auto& app = *game.app;
        driver.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
        driver.on_dump = [&app](Json& dump) { app.fill_dump(dump); };
        driver.on_message = [](const std::string& m) { ADD_FAILURE() << m; };
        app.start();
        run("wait 500");
    }
    static GameOptions options(bool hints, int w, int h) {
        GameOptions o;
        o.resource_dir = MAKEOVER_RESOURCE_DIR;
        o.info.target_store = "apple";
        o.build.hints = hints;
        o.pixel_width = w;
        o.pixel_height = h;
        return o;
    }
    void run(const std::string& script) { ASSERT_EQ(driver.run_script(script), 0) << script; }
    Json dump() { return driver.dump_state(); }
    Json shown() { return dump()["hint"]["shown"]; }
    // The hand's pictures on the stage.
    size_t hands() { return nodes_keyed(dump()["display"], HintHand::picture).size(); }
    // The bounds of the first object keyed `key` in the dump.
    Json bounds_of(const std::string& key) {
        const auto found = nodes_keyed(dump()["display"], key);
        return found.empty() ? Json() : found[0]["bounds"];
    }

    TestGame game;
    engine::Driver driver;
};

bool within(const Json& point, const Json& box) {
    return box.is_array() && point.is_array() &&
           inside(Json::array({point[0], point[1], point[0], point[1]}), box, 0.5);
}

// In every play scene, once the idle time has passed, the hand shows the first thing to try.
TEST(HintHand, EveryPlaySceneShowsWhatToTryAfterTheIdleTime) {
    struct Case {
        std::string scene;
        bool drag;               // a tool to the face, else a tap
        std::string tap_target;  // the object tapped (a tap only)
    };
    const Case cases[] = {
        {"spa", true, ""},
        {"makeup", false, "hair_comb_table.png"},  // its first page holds trays only
        {"dressup", false, "icon_dresses.png"},
        {"show", false, "icon_change_background.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        HintRun run;
        run.run("goto " + c.scene + "\n" + wait(HintHand::idle_time - 500));
        EXPECT_TRUE(run.shown().is_null());
        EXPECT_EQ(run.hands(), 0u);
        run.run(wait(1500));
        const Json shown = run.shown();
        ASSERT_TRUE(shown.is_object());
        EXPECT_EQ(run.hands(), 1u);
        EXPECT_EQ(shown.contains("to"), c.drag);
        if (!c.drag) {
            EXPECT_TRUE(within(shown["at"], run.bounds_of(c.tap_target))) << shown.dump();
        }
        // It shows its gesture and fades by itself.
        run.run(wait(4000));
        EXPECT_TRUE(run.shown().is_null());
        EXPECT_EQ(run.hands(), 0u);
    }
}

// The spa's hand drags the desk's tool to the face; a touch sends it away at once, the pause
// keeps it away for a while, and once a tool was used it shows the next arrow.
TEST(HintHand, GoesAtATouchPausesAndMovesOnToTheNextArrow) {
    HintRun run;
    std::filesystem::create_directories(kScreens);
    run.run("tap-key button_ruby.png\n" + wait(1500) + wait(HintHand::idle_time));
    const Json shown = run.shown();
    ASSERT_TRUE(shown.is_object());
    ASSERT_TRUE(shown.contains("to"));
    EXPECT_TRUE(within(shown["at"], run.bounds_of("cleanser_cloth.png"))) << shown.dump();
    run.run(wait(600) + "screenshot " + kScreens + "/hint_hand_spa.png");
    // Down on the backdrop: gone before the finger is lifted, and it stays away while the
    // finger rests.
    run.run("touch began 30 400");
    EXPECT_TRUE(run.shown().is_null());
    EXPECT_EQ(run.hands(), 0u);
    run.run(wait(HintHand::idle_time + 1000));
    EXPECT_TRUE(run.shown().is_null());
    run.run("touch ended 30 400\n" + wait(HintHand::idle_time + 500));
    EXPECT_TRUE(run.shown().is_object());  // the pause had passed while the finger rested
    run.run("tap 30 400\n" + wait(HintHand::idle_time + 500));
    EXPECT_TRUE(run.shown().is_null());  // within the pause after the last showing
    run.run(wait(HintHand::pause_time - HintHand::idle_time));
    EXPECT_TRUE(run.shown().is_object());
    // A tool used: the next arrow.
    run.run("drag-key cleanser_cloth.png 200 300 400\n" + wait(HintHand::pause_time + 500));
    const Json next = run.shown();
    ASSERT_TRUE(next.is_object());
    EXPECT_FALSE(next.contains("to"));
    EXPECT_TRUE(within(next["at"], run.bounds_of("icon_next_scene.png"))) << next.dump();
    // The scene goes while the hand shows (no touch): nothing of it is left, nothing acts later.
    run.run("goto makeup\n" + wait(400));
    EXPECT_EQ(run.hands(), 0u);
    // The new scene's own hint, once the pause after the last showing has passed.
    run.run(wait(HintHand::pause_time + 600));
    EXPECT_TRUE(run.shown().is_object());
}

// A dialog over the scene keeps the hand away however long it stays.
TEST(HintHand, NeverShowsOverADialog) {
    HintRun run;
    run.run("goto spa\n" + wait(600) +
            "tap-key images/misc/icon_expand.png\nwait 400\ntap-key icon_take_photo.png\nwait 450");
    ASSERT_FALSE(run.dump()["overlay"].is_null());
    for (int second = 0; second < 20; ++second) {
        run.run(wait(1000));
        ASSERT_TRUE(run.shown().is_null()) << second;
        ASSERT_EQ(run.hands(), 0u) << second;
    }
    // Closed: the hand comes after the idle time.
    run.run("tap-key dialog_close\n" + wait(HintHand::idle_time + 1000));
    EXPECT_TRUE(run.shown().is_object());
}

TEST(HintHand, TheBuildSettingSwitchesItOff) {
    HintRun run(false);
    run.run("goto spa\n" + wait(3 * HintHand::pause_time));
    EXPECT_EQ(run.dump()["hint"]["enabled"], false);
    EXPECT_TRUE(run.shown().is_null());
    EXPECT_EQ(run.hands(), 0u);
}

// On a tablet and on a phone the hand, with the gesture it shows, stays on screen.
TEST(HintHand, StaysOnScreenOnATabletAndAPhone) {
    std::filesystem::create_directories(kScreens);
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{768, 1024}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (const char* scene : {"spa", "makeup", "dressup", "show"}) {
            SCOPED_TRACE(size + " " + scene);
            HintRun run(true, w, h);
            run.run(std::string("goto ") + scene + "\n" + wait(HintHand::idle_time + 800));
            ASSERT_TRUE(run.shown().is_object());
            run.run("screenshot " + kScreens + "/hint_hand_" + scene + "_" + size + ".png");
            const Json d = run.dump();
            const double aw = d["content"]["actual_width"], ah = d["content"]["actual_height"];
            const double ox = (aw - double(d["content"]["width"])) / 2;
            const double oy = (ah - double(d["content"]["height"])) / 2;
            const Json screen = Json::array({-ox, -oy, aw - ox, ah - oy});
            const auto hand = nodes_keyed(d["display"], HintHand::picture);
            ASSERT_EQ(hand.size(), 1u);
            EXPECT_TRUE(inside(hand[0]["bounds"], screen, 1)) << hand[0]["bounds"].dump();
        }
    }
}

}  // namespace
