/*
 * Builds dialogs in a running test game and checks them through the display tree: the window's
 * parts, the slide in and out, the replacement of one dialog by another, and the blocking of the
 * scene beneath. The first test draws a bare window, while the others start the game and open
 * dialogs from their scenes as overlays. Game time moves through `advance`, so a position can be
 * read in the middle of a slide. A dialog has to be advanced past the end of its slide before its
 * resting state is checked.
 */
#include <gtest/gtest.h>

#include "game/support/test_game.hpp"

namespace {

using makeover::Dialogs;
using makeover::DialogWindow;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;
namespace names = makeover::scene_names;

GameOptions shipped() {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    return o;
}

// Channels run from 0 to 1, so one step of an 8-bit colour is 1/255, about 0.0039. The tolerance
// of 0.001 absorbs float rounding and still tells neighbouring steps apart.
bool same_color(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3 &&
           std::abs(a.a - b.a) < 1e-3;
}

TEST(Dialogs, TheWindowIsTheFrameTheContentGroupAndTheCloseCircle) {
    TestGame game(shipped());
    auto window = game.app->dialogs().draw_window({});
    ASSERT_EQ(window->child_count(), 3u);
    auto* frame =
        dynamic_cast<engine::Rect*>(static_cast<engine::Group*>(window->child_at(0))->child_at(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 380);
    EXPECT_EQ(frame->height(), 464);
    EXPECT_EQ(frame->corner_radius(), 5);
    EXPECT_EQ(frame->stroke_width(), 4);
    EXPECT_TRUE(same_color(frame->stroke_color(), {0xd8 / 255.f, 0xd8 / 255.f, 0xd8 / 255.f, 1}));
    EXPECT_TRUE(same_color(frame->fill_color(), {0x66 / 255.f, 0x99 / 255.f, 0xdb / 255.f, 1}));
    EXPECT_EQ(Dialogs::content_group(*window), window->child_at(1));
    EXPECT_EQ(Dialogs::content_group(*window)->child_count(), 0u);
    // 7 units in from the frame's outer corner: its border reaches 2 beyond the 380 x 464 box.
    auto* circle_group = static_cast<engine::Group*>(window->child_at(2));
    // Half of 380 plus half of the 4-unit stroke gives 192, and half of 464 plus the same 2 gives
    // 234. The origin is the window's centre and y grows downwards, so the top right corner is
    // (192, -234).
    EXPECT_EQ(circle_group->x(), 192 - 7);
    EXPECT_EQ(circle_group->y(), -234 + 7);
    auto* circle = dynamic_cast<engine::Circle*>(circle_group->child_at(0));
    auto* x = dynamic_cast<engine::Text*>(circle_group->child_at(1));
    ASSERT_TRUE(circle && x);
    EXPECT_EQ(circle->radius(), 12);
    EXPECT_EQ(circle->stroke_width(), 1);
    EXPECT_TRUE(same_color(circle->stroke_color(), {0, 0, 0, 1}));
    EXPECT_TRUE(same_color(circle->fill_color(), {0xe5 / 255.f, 0xe5 / 255.f, 0xe5 / 255.f, 1}));
    EXPECT_EQ(x->text(), "X");
    EXPECT_EQ(x->style().size, 16);
    EXPECT_TRUE(x->style().embossed);
    EXPECT_EQ(x->x(), 0);
    EXPECT_EQ(x->y(), 0);
}

// A started game on its home scene, with no server to talk to.
struct Started {
    Started() : game(shipped()) {
        game.app->start();
        game.engine->advance(500);
    }
    engine::Scenes& scenes() { return game.engine->scenes(); }
    TestGame game;
};

TEST(Dialogs, ADialogSlidesInFromTheLeftAndOutToTheRightThenGoes) {
    Started s;
    s.game.app->send_email_scene().show_dialog();
    engine::Group* view = s.scenes().overlay_view();
    ASSERT_NE(view, nullptr);
    const double width = s.game.engine->screen().actual_content_width();
    EXPECT_EQ(view->x(), -width);
    s.game.engine->advance(200);
    // Halfway through the slide in time is also halfway in distance, within a twentieth of the
    // width: the view must be between 0.45 and 0.55 of a width left of its place.
    EXPECT_NEAR(view->x(), -width / 2, width / 20);
    EXPECT_FALSE(s.game.platform().text_field_open());  // the field waits until it is in
    // Together with the 200 ms above this makes 420 ms, past the end of the slide, so the position
    // can be compared exactly.
    s.game.engine->advance(220);
    EXPECT_EQ(view->x(), 0);
    EXPECT_TRUE(s.game.platform().text_field_open());
    // The cover lies under the window and over the whole screen, letterbox included.
    auto* cover = dynamic_cast<engine::Rect*>(view->child_at(0));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->width(), width);
    EXPECT_EQ(view->child_at(1)->key, "dialog_window");

    s.game.app->dialogs().close_dialog({});
    EXPECT_FALSE(s.game.platform().text_field_open());  // the field goes as the slide begins
    s.game.engine->advance(200);
    EXPECT_NEAR(view->x(), width / 2, width / 20);
    s.game.engine->advance(220);
    EXPECT_EQ(s.scenes().overlay_name(), "");
    EXPECT_EQ(s.scenes().find(names::send_email_scene), nullptr);  // made anew for each showing
    // The scene gives up its window together with the view, so nothing is left pointing at removed
    // objects.
    EXPECT_FALSE(s.game.app->send_email_scene().dialog_window);
}

TEST(Dialogs, OpeningAnotherDialogReplacesTheOneShown) {
    Started s;
    s.game.app->send_email_scene().show_dialog();
    s.game.engine->advance(420);
    // Text already typed must not keep the field open when the next dialog takes over.
    s.game.platform().set_text_field_text("friend@example.org");
    s.game.app->more_games_scene().open_dialog();
    EXPECT_EQ(s.scenes().overlay_name(), names::more_games_scene);
    EXPECT_FALSE(s.game.platform().text_field_open());
    EXPECT_FALSE(s.game.app->send_email_scene().dialog_window);
    s.game.engine->advance(420);
    size_t windows = 0;
    // Counts over the whole stage and not just the overlay, so a replaced window left behind
    // elsewhere would make it two.
    for (auto* o : engine::descendants(s.game.engine->stage()))
        windows += o->key == "dialog_window";
    EXPECT_EQ(windows, 1u);
}

TEST(Dialogs, ThePlaySceneBeneathIsInertWhileADialogIsShown) {
    Started s;
    s.game.app->more_games_scene().open_dialog();
    s.game.engine->advance(420);
    const auto* home_button = [&]() -> const engine::DisplayObject* {
        for (auto* o : engine::descendants(*s.scenes().current()->view()))
            if (o->key == "button_ruby.png")
                return o;
        return nullptr;
    }();
    ASSERT_NE(home_button, nullptr);
    const engine::Bounds b = home_button->content_bounds();
    // The tap lands where the button is drawn, but the dialog above must take it. The second that
    // follows gives a scene change time to show itself.
    s.game.tap(b.center_x(), b.center_y());
    s.game.engine->advance(1000);
    EXPECT_EQ(s.scenes().current_name(), names::home);  // no model was chosen
    EXPECT_EQ(s.scenes().overlay_name(), names::more_games_scene);
}

}  // namespace
