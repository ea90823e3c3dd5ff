/*
 * Drives a two-picture button inside a headless game, by taps and by calls from code. The action
 * given at creation records the button's state each time it runs, so the recorded list shows both
 * how often it ran and what it saw. Taps add to that list and direct switching does not.
 */
#include <gtest/gtest.h>

#include "game/support/test_game.hpp"

using makeover::ImgButton;
using makeover::testing::TestGame;

namespace {

class Button : public ::testing::Test {
  protected:
    void SetUp() override {
        game.resources.write_png("images/misc/on.png");
        game.resources.write_png("images/misc/off.png");
        group = game.engine->stage().add<engine::Group>();
        group->set_position(100, 100);
    }
    void make(bool enabled) {
        // The action reads the state back from the group instead of keeping its own, so an entry
        // is correct only if the state changed before the action ran.
        game.app->img_button().create(
            *group, "images/misc/on.png", "images/misc/off.png", 40, 30,
            [this](engine::Group& b) { states.push_back(ImgButton::is_enabled(b)); }, enabled);
    }
    TestGame game;
    engine::Group* group = nullptr;
    std::vector<bool> states;
};

TEST_F(Button, CreatedEnabledCallsItsActionAndATapSwitchesItOff) {
    make(true);
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_TRUE(game.logged("button new init - enabled images/misc/on.png"));
    const auto* state = group->data<makeover::ImgButtonState>();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->img_enabled && state->img_disabled);
    // Both pictures exist from the start, and switching swaps their alpha instead of replacing
    // them. The state pointer therefore stays usable across the taps below.
    EXPECT_EQ(group->child_at(0), state->img_enabled.get());
    EXPECT_DOUBLE_EQ(state->img_enabled->alpha(), 1);
    EXPECT_DOUBLE_EQ(state->img_disabled->alpha(), 0);
    EXPECT_DOUBLE_EQ(state->img_enabled->width(), 40);

    game.tap(100, 100);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(state->img_enabled->alpha(), 0);
    EXPECT_FALSE(state->img_enabled->hit_testable());
    EXPECT_DOUBLE_EQ(state->img_disabled->alpha(), 1);
    game.tap(100, 100);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(Button, SwitchingFromCodeDoesNotCallTheAction) {
    make(false);
    EXPECT_TRUE(game.logged("button new init - disabled images/misc/on.png"));
    game.app->img_button().set_enabled(*group);
    EXPECT_TRUE(ImgButton::is_enabled(*group));
    game.app->img_button().set_disabled(*group);
    EXPECT_FALSE(ImgButton::is_enabled(*group));
    // The single entry comes from creation, which runs the action for a disabled button too.
    EXPECT_EQ(states, std::vector<bool>{false});
    EXPECT_TRUE(game.logged("button - enabled "));
    EXPECT_TRUE(game.logged("button - disabled "));
}

}  // namespace
