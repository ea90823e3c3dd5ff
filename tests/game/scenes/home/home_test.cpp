/*
 * Checks the home scene inside the test process: what it draws and where, what its buttons do, and
 * what it reports. A test builds a TestGame for one store and version and calls start, which has
 * to come before home_view because that helper uses the scene it finds. Objects are then found by
 * key or index and tapped, and the outcome is read from the settings, the started sounds, the
 * analytics dump or the view. Tests that leave home first register an empty scene as "spa", so
 * that the switch has somewhere to go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles.hpp"
#include "game/plugins/analytics/analytics_plugin.hpp"
#include "game/scenes/home/home.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::build_options;
using makeover::testing::TestGame;

namespace {

// A stand-in for a scene the home scene leads to.
class OtherScene : public engine::Scene {
  public:
    // Building nothing is enough, since the tests need only a registered name that the scene
    // manager can switch to.
    void create(engine::Group&, const engine::SceneParams&) override {}
};

// ASSERT cannot be used in a function that returns a value, so a missing scene is only recorded
// before the pointer is used. Call this only while the home scene exists.
engine::Group& home_view(TestGame& game) {
    auto* scene = game.engine->scenes().find("home");
    EXPECT_NE(scene, nullptr);
    return *scene->view();
}

// Looks at direct children only, from back to front, and gives the first match or null. Tests use
// the null result to show that a picture is absent.
engine::DisplayObject* child_with_key(const engine::Group& view, const std::string& key) {
    for (size_t i = 0; i < view.child_count(); ++i)
        if (view.child_at(i)->key == key)
            return view.child_at(i);
    return nullptr;
}

// Copies the hits of type event in the order they were sent and drops others such as screen hits,
// so back() is the latest event. Callers check for an empty result before using back().
std::vector<nlohmann::ordered_json> events(TestGame& game) {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& hit : game.app->analytics_library().dump())
        if (hit.at("type") == "event")
            out.push_back(hit);
    return out;
}

// Tells whether the sound is in the list of started sounds, however many times it appears there.
bool started(TestGame& game, const std::string& key) {
    for (const auto& s : game.app->audio_library().started())
        if (s.key == key)
            return true;
    return false;
}

// The 500 ms give start-up time to reach the home scene, so its view can be used as soon as this
// returns.
void start(TestGame& game) {
    game.app->start();
    game.engine->advance(500);
}

TEST(HomeScene, PicturesInDrawingOrderAtTheirCataloguePositions) {
    TestGame game(build_options("none", "1.0.0-paid"));
    start(game);
    engine::Group& view = home_view(game);
    // The empty string at index 1 stands for the emitter, which has no key and is checked by its
    // kind instead.
    const std::vector<std::string> order{
        "background.png",  "",
        "model_hazel.png", "model_ivy.png",
        "model_ruby.png",  "button_ruby.png",
        "button_ivy.png",  "button_hazel.png",
        "title.png",       "more_games_zestwick.png",
    };
    // The extra child is the privacy-policy button, which comes after the listed pictures.
    // Stopping on a wrong count keeps the loops below within the view.
    ASSERT_EQ(view.child_count(), order.size() + 1);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(view.child_at(i)->key, order[i]) << i;
    EXPECT_EQ(view.child_at(1)->kind(), engine::ObjectKind::emitter);
    EXPECT_EQ(view.child_at(1)->x(), 0);
    EXPECT_EQ(view.child_at(1)->y(), 0);

    auto& render = game.app->render();
    const auto* table = game.app->helper_library().get_scene_table("home");
    ASSERT_NE(table, nullptr);
    for (size_t i = 0; i < order.size(); ++i) {
        // The emitter has no catalogue record to look up; its position was checked above to be 0,
        // 0.
        if (order[i].empty())
            continue;
        const auto& record = table->at(order[i]);
        // The catalogue stores centres as percentages, and the renderer turns them into content
        // coordinates for the current screen.
        EXPECT_DOUBLE_EQ(view.child_at(i)->x(), render.get_center_x(record.at("center_x_perc")))
            << order[i];
        EXPECT_DOUBLE_EQ(view.child_at(i)->y(), render.get_center_y(record.at("center_y_perc")))
            << order[i];
    }
    // The privacy-policy button lies on top of everything.
    EXPECT_NE(view.child_at(order.size())->data<makeover::PrivacyPolicyButton>(), nullptr);
    EXPECT_EQ(game.engine->stage().child_at(game.engine->stage().child_count() - 1), &view);
}

TEST(HomeScene, TouchBegunOnRubyAndLiftedElsewhereChoosesRuby) {
    TestGame game(build_options("google", "1.0-free"));
    // The scene must be registered before the choice is made, because choosing a model switches to
    // it at once.
    game.engine->scenes().register_scene("spa", [] { return std::make_unique<OtherScene>(); });
    start(game);
    auto* ruby = child_with_key(home_view(game), "button_ruby.png");
    ASSERT_NE(ruby, nullptr);
    auto& input = game.engine->input();
    const double t = game.engine->now();
    // Pressing shrinks the button to 0.9. The same touch id, 1, is used for all three phases so
    // that they count as one finger.
    input.touch(engine::TouchPhase::began, ruby->x(), ruby->y(), 1, t);
    EXPECT_DOUBLE_EQ(ruby->x_scale(), 0.9);
    // The finger leaves the button and is lifted at 20, 20, yet the button still gets the end of
    // the touch: it returns to full size and the choice counts.
    input.touch(engine::TouchPhase::moved, 20, 20, 1, t + 50);
    input.touch(engine::TouchPhase::ended, 20, 20, 1, t + 100);
    EXPECT_DOUBLE_EQ(ruby->x_scale(), 1);

    const auto& config = game.app->game_config();
    EXPECT_EQ(config.selected_model_name, "ruby");
    EXPECT_EQ(config.selected_hair_file_name, "hair_makeup_15");
    EXPECT_EQ(config.selected_contacts_file_name, "contacts_makeup_1");
    EXPECT_TRUE(started(game, "voice_ruby"));
    const auto sent = events(game);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().at("category"), "home");
    EXPECT_EQ(sent.back().at("action"), "character_selected");
    EXPECT_EQ(sent.back().at("label"), "name=ruby ");
    // The engine has not been advanced since the finger was lifted, so the switch happens while
    // the end of the touch is handled.
    EXPECT_EQ(game.engine->scenes().current_name(), "spa");
}

// The scale of the pulsing picture over its first pulse: linear up to 1.1 in 500 ms.
double scale_after(TestGame& game, double ms) {
    game.engine->advance(ms);
    // A missing picture gives 0, far from every scale the test expects, so the check fails without
    // a null pointer being used.
    auto* picture = child_with_key(home_view(game), "more_games_zestwick.png");
    return picture ? picture->x_scale() : 0;
}

TEST(HomeScene, MoreGamesPicturePulsesOnceAfterLeavingAndComingBack) {
    TestGame game(build_options("amazon", "1.0-paid"));
    game.engine->scenes().register_scene("spa", [] { return std::make_unique<OtherScene>(); });
    start(game);
    auto& scenes = game.engine->scenes();
    auto& timers = game.engine->timers();
    // Taken while the home scene is showing, so it includes the pulse's timer; the counts below
    // are compared with it.
    const size_t timers_at_home = timers.active_count();

    EXPECT_TRUE(scenes.go_to("spa", engine::SceneEffect::none));
    game.app->game_config().clean_up_scenes();
    game.engine->advance(100);
    EXPECT_EQ(timers.active_count(), timers_at_home - 1);  // the pulse went with the scene

    EXPECT_TRUE(scenes.go_to("home", engine::SceneEffect::none));
    // Advancing by zero lets the engine run a step without using up any of the second that is
    // timed next.
    game.engine->advance(0);
    // An equal count shows that coming back set up one pulse timer and left no extra one from the
    // first visit.
    EXPECT_EQ(timers.active_count(), timers_at_home);
    // The picture rests at 1 for the first 1000 ms. At 260 ms into the pulse it is at 1 + 0.1 *
    // 260 / 500 = 1.052. At 760 ms it is 260 ms past the peak and back down to 1.048, and at 1020
    // ms the pulse is over. The tolerance of 0.01 covers these small differences from 1.05 and 1.
    EXPECT_NEAR(scale_after(game, 1000), 1.0, 1e-9);
    EXPECT_NEAR(scale_after(game, 260), 1.05, 0.01);
    EXPECT_NEAR(scale_after(game, 500), 1.05, 0.01);
    EXPECT_NEAR(scale_after(game, 260), 1.0, 0.01);
}

TEST(HomeScene, GoogleShowsTheMoreGamesButtonAtTwiceItsSizeWithoutPulse) {
    TestGame game(build_options("google", "1.0-paid"));
    start(game);
    engine::Group& view = home_view(game);
    EXPECT_EQ(child_with_key(view, "more_games_zestwick.png"), nullptr);
    auto& button = game.app->more_games_button();
    auto* group = button.button_group.get();
    ASSERT_NE(group, nullptr);
    // The button comes from the app, not from the scene, so its parent is checked to be sure that
    // it was placed in the home view.
    EXPECT_EQ(group->parent(), &view);
    EXPECT_EQ(group->x_scale(), 2);
    EXPECT_EQ(group->y_scale(), 2);
    // The button takes its position from the record of the picture it replaces, although that
    // picture is not drawn in this build.
    const auto* record =
        &game.app->helper_library().get_scene_table("home")->at("more_games_zestwick.png");
    auto& render = game.app->render();
    EXPECT_DOUBLE_EQ(group->x(), render.get_center_x(record->at("center_x_perc")));
    EXPECT_DOUBLE_EQ(group->y(), render.get_center_y(record->at("center_y_perc")));
    // Long enough for the picture of the other builds to have begun its pulse, so an unchanged
    // scale of 2 shows that there is none here.
    game.engine->advance(1500);
    EXPECT_EQ(group->x_scale(), 2);

    game.tap(group->x(), group->y());
    EXPECT_TRUE(started(game, "top_menu_item_tap"));
    ASSERT_FALSE(events(game).empty());
    EXPECT_EQ(events(game).back().at("action"), "more_games_tapped");
}

// From 9:16 phones to 3:4 tablets (content widths 400 to 450) the more-games entry covers no
// model button, so it never takes their taps, and lies wholly on screen: the Google button at
// twice its icon's size, the pulsing picture at the top of its pulse.
TEST(HomeScene, TheMoreGamesEntryOverlapsNoModelButtonAtAnyWidth) {
    // The first two screens are about 9:16 and the last two are 3:4. In between, 800 by 1200 is
    // 2:3 and 900 by 1200 is 3:4, and the steps of 20 pixels try the widths where the layout
    // changes little by little.
    const std::pair<int, int> screens[] = {{1080, 1920}, {640, 1136}, {800, 1200}, {820, 1200},
                                           {840, 1200},  {860, 1200}, {880, 1200}, {900, 1200},
                                           {768, 1024},  {1536, 2048}};
    for (const char* store : {"google", "none"}) {
        for (const auto& [w, h] : screens) {
            TestGame game(
                makeover::testing::screen_options(w, h, build_options(store, "1.0-paid")));
            start(game);
            engine::Group& view = home_view(game);
            engine::Bounds entry;
            if (std::string(store) == "google") {
                entry = game.app->more_games_button().button_group->content_bounds();
            } else {
                const auto* picture = child_with_key(view, "more_games_zestwick.png");
                ASSERT_NE(picture, nullptr);
                const engine::Bounds b = picture->content_bounds();
                // Brings the bounds from the scale of the moment to the peak: a picture at rest
                // grows by 1.1 / 1 = 1.1, and one caught at 1.05 by only 1.1 / 1.05.
                const double grow = makeover::Home::pulse_scale / picture->x_scale();
                // The box grows about its centre, as the picture does: one 100 wide with a factor
                // of 1.1 reaches 55 to each side instead of 50.
                entry = engine::Bounds::of(
                    b.center_x() - b.width() / 2 * grow, b.center_y() - b.height() / 2 * grow,
                    b.center_x() + b.width() / 2 * grow, b.center_y() + b.height() / 2 * grow);
            }
            const std::string where =
                std::string(store) + " " + std::to_string(w) + "x" + std::to_string(h);
            // An empty box could pass the collision checks without showing anything, so it stops
            // the test first.
            ASSERT_FALSE(entry.empty()) << where;
            for (const char* model : {"button_hazel.png", "button_ruby.png", "button_ivy.png"}) {
                const auto* button = child_with_key(view, model);
                ASSERT_NE(button, nullptr) << model;
                EXPECT_FALSE(makeover::HelperLibrary::has_collided(entry, button->content_bounds()))
                    << where << " " << model;
            }
            const auto& screen = game.engine->screen();
            // The edges are those of the real screen, which can reach beyond the nominal content
            // area, so they are counted from the screen's origin and actual size.
            EXPECT_GE(entry.x_min, screen.screen_origin_x()) << where;
            EXPECT_LE(entry.x_max, screen.screen_origin_x() + screen.actual_content_width())
                << where;
            EXPECT_GE(entry.y_min, screen.screen_origin_y()) << where;
            EXPECT_LE(entry.y_max, screen.screen_origin_y() + screen.actual_content_height())
                << where;
        }
    }
}

TEST(HomeScene, PrivacyPolicyOpensThePageAndSendsItsEvent) {
    TestGame game(build_options("apple", "1.0-free"));
    start(game);
    engine::Group& view = home_view(game);
    // The policy button is the last child of the view, the same place the drawing-order test
    // expects it in.
    auto* button = view.child_at(view.child_count() - 1);
    auto* parts = button->data<makeover::PrivacyPolicyButton>();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->privacy_policy_text->style().color.r, 1);
    // The colour parts are compared as floats, because 0.98 and 0.8 have no exact binary form and
    // differ between float and double.
    EXPECT_FLOAT_EQ(parts->background->fill_color().b, 0.98f);
    EXPECT_FLOAT_EQ(parts->background->fill_color().a, 0.8f);
    EXPECT_EQ(parts->background->stroke_width(), 1);
    const auto box = parts->background->content_bounds();
    // Tapping the centre of the background's content bounds works wherever the button is laid out
    // on this screen.
    game.tap(box.center_x(), box.center_y());
    // Exactly one page may be opened, and the size has to be known before the first entry is read.
    ASSERT_EQ(game.platform().opened_urls().size(), 1u);
    EXPECT_EQ(game.platform().opened_urls()[0], game.app->build_config().privacy_url);
    ASSERT_FALSE(events(game).empty());
    EXPECT_EQ(events(game).back().at("category"), "home");
    EXPECT_EQ(events(game).back().at("action"), "privacy_policy");
}

TEST(HomeScene, NamesItselfAndSendsTheSceneView) {
    TestGame game(build_options("google", "1.0-free"));
    start(game);
    const auto hits = game.app->analytics_library().dump();
    // Only the remote configuration's request and the ads' start, issued earlier in start-up,
    // may come first.
    size_t first = 0;
    // Hits without a category, such as screen hits, read as empty text here and so end the
    // skipping.
    while (first < hits.size() && (hits[first].value("category", "") == "dynamic_config" ||
                                   hits[first].value("category", "") == "ads"))
        ++first;
    // Two hits are read from this point on, so both must exist.
    ASSERT_GE(hits.size(), first + 2);
    // The screen name must go out before the scene's view event, with nothing in between.
    EXPECT_EQ(hits[first].at("type"), "screen");
    EXPECT_EQ(hits[first].at("name"), "home scene");
    EXPECT_EQ(hits[first + 1].at("category"), "scene");
    EXPECT_EQ(hits[first + 1].at("action"), "view");
    EXPECT_EQ(hits[first + 1].at("label"), "");
}

}  // namespace

namespace {

TEST(HomeScene, MoreGamesPictureTapPlaysItsSoundAndSendsTheEvent) {
    TestGame game(build_options("apple", "1.0-paid"));
    start(game);
    auto* picture = child_with_key(home_view(game), "more_games_zestwick.png");
    ASSERT_NE(picture, nullptr);
    game.tap(picture->x(), picture->y());
    EXPECT_TRUE(started(game, "top_menu_item_tap"));
    ASSERT_FALSE(events(game).empty());
    // The category is that of the top menu and not "home", even though the tap was on the home
    // scene's own picture.
    EXPECT_EQ(events(game).back().at("category"), "top_nav_menu");
    EXPECT_EQ(events(game).back().at("action"), "more_games_tapped");
}

TEST(HomeScene, DestroyClearsTheViewAndReportsIt) {
    TestGame game(build_options("none", "1.0.0-paid"));
    game.engine->scenes().register_scene("spa", [] { return std::make_unique<OtherScene>(); });
    start(game);
    // Counted before leaving, because the message written on removal has to report this very
    // number.
    const size_t children = home_view(game).child_count();
    // Capturing has to begin before the scene is left, or the messages looked for below could be
    // missed.
    game.capture_console();
    EXPECT_TRUE(game.engine->scenes().go_to("spa", engine::SceneEffect::none));
    game.engine->scenes().remove("home");
    EXPECT_TRUE(game.logged("Removing scene objects... " + std::to_string(children)));
    // The message ends with the scene that is current at the time of removal, here spa, and not
    // with the one removed.
    EXPECT_TRUE(game.logged("Removed scene objects spa"));
    EXPECT_EQ(game.engine->scenes().find("home"), nullptr);
}

}  // namespace
