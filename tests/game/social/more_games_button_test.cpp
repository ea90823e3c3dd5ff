/*
 * Checks the rotating more-games button on its own, in a full test game with no studio server. A
 * rig draws the button into a group on the stage, on_get_more_games hands the module its list of
 * games, and advance() moves the engine's time on. After each step the icon the button currently
 * holds is read back and compared. A test that needs a list sets the callback before drawing,
 * because the first icon already comes from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/social/more_games_button.hpp"
#include "game/support/test_game.hpp"

using makeover::MoreGamesIcon;
using makeover::Table;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

GameOptions shipped() {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    return o;
}

// Gives an empty string when the button carries no icon state or no current icon. An image without
// a key is named by its path, so tests with written files compare only the end of the name.
std::string icon_of(engine::Group& button) {
    auto* state = button.data<MoreGamesIcon>();
    auto* icon = state ? state->current_icon.get() : nullptr;
    if (!icon)
        return "";
    auto* image = dynamic_cast<engine::Image*>(icon);
    return icon->key.empty() && image ? image->path() : icon->key;
}

struct ButtonRig {
    ButtonRig() : game(shipped()) {
        game.app->helper_library().preload_json("misc");
        // draw() relies on this group being the stage's first child.
        game.engine->stage().insert(std::make_unique<engine::Group>());
    }
    engine::Group& draw() {
        auto* holder = static_cast<engine::Group*>(game.engine->stage().child_at(0));
        return *holder->insert(game.app->more_games_button().draw_button());
    }
    TestGame game;
};

TEST(MoreGamesButton, WithoutAGamesListShowsTheDefaultIconAndDoesNotRotate) {
    ButtonRig rig;
    // Taken before drawing, so an equal count afterwards means the button started no timer.
    const size_t timers = rig.game.engine->timers().active_count();
    engine::Group& button = rig.draw();
    EXPECT_EQ(icon_of(button), "icon_more_games.png");
    EXPECT_EQ(rig.game.engine->timers().active_count(), timers);
    rig.game.engine->advance(11000);
    EXPECT_EQ(icon_of(button), "icon_more_games.png");
    EXPECT_EQ(button.child_count(), 1u);
}

TEST(MoreGamesButton, RotatesOverTheGaplessGamesAndWraps) {
    ButtonRig rig;
    for (const char* file : {"one.png", "two.png", "four.png"})
        rig.game.temp.write_png(file, 40, 40);
    const Table games{{"game_1", {{"file_name", "one.png"}}},
                      {"game_2", {{"file_name", "two.png"}}},
                      {"game_4", {{"file_name", "four.png"}}}};
    auto& module = rig.game.app->more_games_button();
    module.on_get_more_games = [&games] { return &games; };
    // The count includes game_4, yet the rotation ends at the missing game_3: one, two, then one
    // again.
    EXPECT_EQ(module.get_num_games(), 3u);
    engine::Group& button = rig.draw();
    auto ends_with = [](const std::string& text, const std::string& end) {
        return text.ends_with(end);
    };
    EXPECT_PRED2(ends_with, icon_of(button), "one.png");
    rig.game.engine->advance(5000 + 600);
    EXPECT_PRED2(ends_with, icon_of(button), "two.png");
    rig.game.engine->advance(5000);
    EXPECT_PRED2(ends_with, icon_of(button), "one.png");
    EXPECT_EQ(button.child_count(), 1u);
}

TEST(MoreGamesButton, ANewButtonTakesOverTheRotation) {
    ButtonRig rig;
    for (const char* file : {"one.png", "two.png"})
        rig.game.temp.write_png(file, 40, 40);
    const Table games{{"game_1", {{"file_name", "one.png"}}},
                      {"game_2", {{"file_name", "two.png"}}}};
    auto& module = rig.game.app->more_games_button();
    module.on_get_more_games = [&games] { return &games; };
    engine::Group& first = rig.draw();
    // Already includes the first button's rotation; the second draw must replace that timer, not
    // add another.
    const size_t timers = rig.game.engine->timers().active_count();
    engine::Group& second = rig.draw();
    EXPECT_EQ(rig.game.engine->timers().active_count(), timers);
    const std::string kept = icon_of(first);
    rig.game.engine->advance(5600);
    EXPECT_EQ(icon_of(first), kept);
    EXPECT_NE(icon_of(second), kept);
}

TEST(MoreGamesButton, AnIconNameThatIsNoPlainFileNameShowsTheDefaultIcon) {
    ButtonRig rig;
    // This file exists, so the default icon must come from the refused name, not from a missing
    // picture.
    rig.game.temp.write_png("inside/icon.png", 40, 40);
    rig.game.temp.write_png("icon.png", 40, 40);
    for (Table file_name : {Table("inside/icon.png"), Table("../icon.png"), Table(7)}) {
        const Table games{{"game_1", {{"file_name", file_name}}}};
        rig.game.app->more_games_button().on_get_more_games = [&games] { return &games; };
        EXPECT_EQ(icon_of(rig.draw()), "icon_more_games.png") << file_name.dump();
    }
}

}  // namespace
