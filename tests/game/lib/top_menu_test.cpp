/*
 * Runs the whole game with small scenes whose only job is to draw the top menu, then checks what
 * the menu built and what its taps do. A test picks a store and version, builds a MenuGame and
 * enters a scene, which draws the menu through the app. The results are read from the menu's
 * groups, the analytics dump, the started sounds, the current scene or the shared log. Menu groups
 * exist only after a scene has been entered, so that step comes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/lib/top_menu.hpp"
#include "game/social/social_scene.hpp"
#include "game/support/test_game.hpp"

using makeover::MenuItem;
using makeover::testing::build_options;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

// A working scene that draws the menu when it is built and remembers what happened to it.
class MenuScene : public engine::Scene {
  public:
    // Both references are kept, not copied, so the app and the log must outlive the scene.
    MenuScene(makeover::App& app, std::vector<std::string>& log) : app_(app), log_(log) {}
    void create(engine::Group& view, const engine::SceneParams&) override {
        ++creations;
        log_.push_back("create " + name());
        auto& menu = app_.top_menu();
        auto* top = view.insert(menu.draw_menus("home"));
        // The navigation menu goes in after everything draw_menus built, which makes it the last
        // child of the top group. The arrow test finds it by that position.
        top->insert(menu.draw_navigation_menu("both"));
    }
    void destroy(engine::Group&) override { log_.push_back("destroy " + name()); }
    // Public so that the reload test can tell a second create on the same object from a new
    // object, whose count would start again.
    int creations = 0;

  private:
    makeover::App& app_;
    std::vector<std::string>& log_;
};

// Prepares by hand the image table, sounds and analytics that the menu uses, so most tests need no
// app start. The menu is drawn only when enter is called.
struct MenuGame {
    explicit MenuGame(GameOptions options) : game(std::move(options)) {
        game.app->helper_library().preload_json("misc");
        game.app->audio_library().preload();
        game.app->analytics_library().init(game.app->game_config().ad_config);
        // One class serves three scene names, because the item set depends on the scene's name.
        // The factories capture this, so a MenuGame must stay where it was built.
        for (const char* scene : {"spa", "makeup", "show"})
            game.engine->scenes().register_scene(
                scene, [this] { return std::make_unique<MenuScene>(*game.app, log); });
    }
    // The scene change has no effect, and the 20 ms after it let frame work run before a test
    // looks at the menu.
    void enter(const std::string& scene) {
        EXPECT_TRUE(game.engine->scenes().go_to(scene, engine::SceneEffect::none));
        game.engine->advance(20);
    }
    // Dereferences the menu's handle, so it is valid only while a scene that drew the menu is
    // still there.
    engine::Group& main() { return *game.app->top_menu().main_menu_group.get(); }
    TestGame game;
    std::vector<std::string> log;
};

// Equality is member by member and exact, so comparing two lists checks names, positions and order
// together.
struct Placed {
    std::string name;
    double x, y;
    bool operator==(const Placed&) const = default;
};

// Children without MenuItem data, such as the menu button, are skipped. The positions are the
// stored unfolded ones, so the list is complete while the menu is still folded.
std::vector<Placed> items(engine::Group& main) {
    std::vector<Placed> out;
    for (size_t i = 0; i < main.child_count(); ++i)
        if (auto* item = main.child_at(i)->data<MenuItem>())
            out.push_back({item->item_name, item->expanded_x, item->expanded_y});
    return out;
}

// Lets a failed comparison print readable items, for example home(50,0).
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << p.name << "(" << p.x << "," << p.y << ")";
}

struct MenuCase {
    std::string store, version, scene;
    std::vector<Placed> items;
    bool more_games_button;
};

TEST(TopMenu, ItemSetsByStoreFlavourAndScene) {
    // Positions advance by 50 along a row and down a column, and a missing item leaves no gap. The
    // show scene has no reload, so more_games moves up from 200 to 150 compared with spa. The flag
    // in the last place is about the separate more-games button, not the item of that name.
    const std::vector<MenuCase> cases{
        {"apple",
         " ftu1.0 ",
         "spa",
         {{"home", 50, 0}, {"music", 100, 0}, {"take_photo", 0, 50}, {"reload", 0, 100}},
         false},
        {"google",
         "1.0-free",
         "spa",
         {{"home", 50, 0},
          {"music", 100, 0},
          {"rate", 150, 0},
          {"take_photo", 0, 50},
          {"send_email", 0, 100},
          {"reload", 0, 150},
          {"more_games", 0, 200}},
         false},
        {"amazon",
         "1.0-paid",
         "spa",
         {{"home", 50, 0},
          {"music", 100, 0},
          {"rate", 150, 0},
          {"take_photo", 0, 50},
          {"send_email", 0, 100},
          {"reload", 0, 150}},
         true},
        {"google",
         "1.0-free",
         "show",
         {{"home", 50, 0},
          {"music", 100, 0},
          {"rate", 150, 0},
          {"take_photo", 0, 50},
          {"send_email", 0, 100},
          {"more_games", 0, 150}},
         false},
    };
    for (const auto& c : cases) {
        MenuGame g(build_options(c.store, c.version));
        g.enter(c.scene);
        SCOPED_TRACE(c.store + " " + c.version + " " + c.scene);
        EXPECT_EQ(items(g.main()), c.items);
        EXPECT_EQ(bool(g.game.app->top_menu().more_games_icon_group), c.more_games_button);
        // While folded, the items lie invisible on top of each other at the origin. Their places
        // in the table are only stored for later.
        for (size_t i = 0; i < g.main().child_count(); ++i) {
            auto* object = g.main().child_at(i);
            if (object->data<MenuItem>()) {
                EXPECT_EQ(object->alpha(), 0);
                EXPECT_EQ(object->x(), 0);
                EXPECT_EQ(object->y(), 0);
            }
        }
        auto* top = g.game.app->top_menu().top_menu_group.get();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->x(), 25);
        EXPECT_EQ(top->y(), 25);
    }
}

// This flavour is the one in the table above that has the separate more-games button.
TEST(TopMenu, OpeningUnfoldsTheItemsAndMovesTheMoreGamesButtonAside) {
    MenuGame g(build_options("amazon", "1.0-paid"));
    g.enter("spa");
    auto& menu = g.game.app->top_menu();
    auto* more = menu.more_games_icon_group.get();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->x(), 0);
    EXPECT_EQ(more->y(), 50);
    // The menu button is the frontmost child; its visible image takes the tap.
    auto& main = g.main();
    auto* button = main.child_at(main.child_count() - 1);
    EXPECT_EQ(button->data<MenuItem>(), nullptr);
    // Taken once while the menu is folded and used for both taps, so the button has to stay in
    // place while the items unfold.
    const auto box = button->content_bounds();
    g.game.tap(box.center_x(), box.center_y());
    // The positions are compared exactly, so the unfolding must have ended first.
    g.game.engine->advance(400);
    EXPECT_EQ(more->x(), 50);
    for (size_t i = 0; i < main.child_count(); ++i) {
        auto* object = main.child_at(i);
        if (auto* item = object->data<MenuItem>()) {
            EXPECT_EQ(object->alpha(), 1) << item->item_name;
            EXPECT_EQ(object->x(), item->expanded_x) << item->item_name;
            EXPECT_EQ(object->y(), item->expanded_y) << item->item_name;
        }
    }
    g.game.tap(box.center_x(), box.center_y());
    g.game.engine->advance(400);
    EXPECT_EQ(more->x(), 0);
    for (size_t i = 0; i < main.child_count(); ++i) {
        if (main.child_at(i)->data<MenuItem>()) {
            EXPECT_EQ(main.child_at(i)->alpha(), 0);
        }
    }
}

// Reads the whole dump and keeps the latest entry of type event, so other kinds of hit logged
// afterwards do not hide it. The result is empty if there was no event.
std::string last_action(TestGame& game) {
    std::string last;
    for (const auto& hit : game.app->analytics_library().dump())
        if (hit.at("type") == "event")
            last = hit.at("action").get<std::string>();
    return last;
}

TEST(TopMenu, DrawingAMenuAppliesTheStoredMusicState) {
    MenuGame g(build_options("google", "1.0-free"));
    g.game.app->start();
    g.game.engine->advance(500);
    auto& audio = g.game.app->audio_library();
    ASSERT_TRUE(audio.is_audio_playing("music"));
    // Only the stored flag changes here; the music plays on until the next scene draws the menu.
    // That drawing also records the same action a tap would.
    g.game.app->game_config().is_music_enabled = false;
    g.enter("spa");
    EXPECT_FALSE(audio.is_audio_playing("music"));
    EXPECT_EQ(last_action(g.game), "music_off_tapped");

    g.game.app->game_config().is_music_enabled = true;
    // A different scene is entered so that the menu is drawn again with the new flag.
    g.enter("makeup");
    EXPECT_TRUE(audio.is_audio_playing("music"));
    EXPECT_EQ(last_action(g.game), "music_on_tapped");
}

TEST(TopMenu, ReloadRunsTheHookThenRebuildsTheSceneThroughTheBlankScene) {
    MenuGame g(build_options("none", "1.0.0-paid"));
    g.enter("makeup");
    auto& menu = g.game.app->top_menu();
    auto* scene = static_cast<MenuScene*>(g.game.engine->scenes().find("makeup"));
    menu.on_reload_tapped = [&g] { g.log.push_back("reload hook"); };
    // Drops the create line written by enter, so the log holds just what the reload causes.
    g.log.clear();
    menu.reload_tap();
    // The blank scene is current as soon as the tap returns; coming back to makeup needs time to
    // pass.
    EXPECT_EQ(g.game.engine->scenes().current_name(), "cutscene");
    g.game.engine->advance(1000);
    const std::vector<std::string> expected{"reload hook", "destroy makeup", "create makeup"};
    EXPECT_EQ(g.log, expected);
    EXPECT_EQ(g.game.engine->scenes().current_name(), "makeup");
    // The same scene object: its module-level state survived the rebuild.
    EXPECT_EQ(g.game.engine->scenes().find("makeup"), scene);
    EXPECT_EQ(scene->creations, 2);
}

TEST(TopMenu, FreeBuildsStartTheMenuBelowTheBannerRoom) {
    for (const auto& [version, y] : {std::pair{"1.0-free", 100.0}, {"1.0-paid", 25.0}}) {
        MenuGame g(build_options("google", version));
        g.enter("spa");
        auto& menu = g.game.app->top_menu();
        // Without this call even a free build has its menu at 25, as the item set test shows. With
        // it a free build starts at 100, and the loaded event brings it back to 25.
        menu.attach_banner_load_shift_down();
        EXPECT_EQ(menu.top_menu_group->y(), y) << version;
        // The listener is called directly in place of a real banner. The new position is checked
        // without advancing time, so the move must be immediate.
        g.game.app->ads_library().admob_listener({"banner", "loaded"});
        EXPECT_EQ(menu.top_menu_group->y(), 25) << version;
    }
}

TEST(TopMenu, ABannerEventAfterTheMenusSceneWentChangesNothing) {
    MenuGame g(build_options("google", "1.0-free"));
    g.enter("spa");
    auto& menu = g.game.app->top_menu();
    menu.attach_banner_load_shift_down();
    g.game.engine->scenes().remove("spa");
    g.game.engine->advance(20);
    EXPECT_FALSE(menu.top_menu_group);
    // The listener is still installed though its group is gone. It has to notice the empty handle,
    // since using the group here would crash.
    g.game.app->ads_library().admob_listener({"banner", "loaded"});
}

TEST(TopMenu, ArrowsSitInTheTopRightAndCallTheirHooks) {
    MenuGame g(build_options("none", "1.0.0-paid"));
    g.enter("spa");
    auto& menu = g.game.app->top_menu();
    auto* top = menu.top_menu_group.get();
    auto* arrows = static_cast<engine::Group*>(top->child_at(top->child_count() - 1));
    ASSERT_EQ(arrows->child_count(), 2u);
    const double width = g.game.engine->screen().content_width;
    auto* next = arrows->child_at(0);
    auto* previous = arrows->child_at(1);
    EXPECT_EQ(next->key, "icon_next_scene.png");
    // Places count back from the right edge: on content 400 wide, next is at 350 and previous at
    // 300.
    EXPECT_EQ(next->x(), width - 50);
    EXPECT_EQ(previous->x(), width - 100);
    EXPECT_EQ(next->width(), 40);
    EXPECT_EQ(previous->height(), 40);
    EXPECT_EQ(next->content_bounds().center_x(), width - 25);

    std::vector<std::string> calls;
    menu.on_next_tap = [&calls] { calls.push_back("next"); };
    menu.on_previous_tap = [&calls] { calls.push_back("previous"); };
    // Real taps go through the pictures, so this covers their touch areas as well as the hooks.
    for (auto* arrow : {next, previous}) {
        const auto box = arrow->content_bounds();
        g.game.tap(box.center_x(), box.center_y());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "previous"}));
    const auto& started = g.game.app->audio_library().started();
    ASSERT_GE(started.size(), 1u);
    EXPECT_EQ(started.back().key, "next_previous");
}

TEST(TopMenu, HomeItemGoesToTheHomeSceneWithoutAnAdBreak) {
    MenuGame g(build_options("google", "1.0-free"));
    g.enter("spa");
    bool hooked = false;
    g.game.app->top_menu().on_home_tapped = [&hooked] { hooked = true; };
    g.game.app->top_menu().home_tap();
    // No time has passed since the tap, so home must be entered directly, with no scene in
    // between.
    EXPECT_EQ(g.game.engine->scenes().current_name(), "home");
    EXPECT_TRUE(hooked);
    EXPECT_EQ(last_action(g.game), "home_tapped");
}

TEST(TopMenu, TakePhotoHandsTheMenuAndThePaidEditionsRecordToThePanel) {
    MenuGame g(build_options("apple", "1.0-free"));
    g.game.app->helper_library().init_config(g.game.app->game_config().appstore_config);
    g.enter("spa");
    auto& menu = g.game.app->top_menu();
    menu.take_photo_tap();
    const auto& record = g.game.app->game_config().appstore_config.at("apple_paid");
    const auto& social = g.game.app->social_scene();
    // Compares addresses: the panel must point at the record inside the game's own configuration,
    // not at a copy with equal contents. The running edition is free, and the record is the paid
    // one.
    EXPECT_EQ(social.dialog_params, &record);
    ASSERT_TRUE(social.external_controls.count("top_menu"));
    EXPECT_EQ(social.external_controls.at("top_menu").get(), menu.top_menu_group.get());
    EXPECT_EQ(last_action(g.game), "take_photo_tapped");
    EXPECT_EQ(g.game.app->audio_library().started().back().key, "picture");
}

}  // namespace
