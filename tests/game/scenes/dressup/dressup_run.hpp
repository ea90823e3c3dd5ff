// A game on the generated content with a driver, entered into the dress-up scene, and the
// places of its screen that the dress-up and show tests aim at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/driver.hpp"
#include "game/app.hpp"
#include "game/scenes/dressup/dressup.hpp"
#include "game/scenes/show/show.hpp"
#include "game/support/test_game.hpp"

namespace makeover::testing {

// Stands in for a scene the dress-up scene leads to that is not part of the game yet.
class DressupStubScene : public engine::Scene {
  public:
    explicit DressupStubScene(App& app) : app_(app) {}
    void create(engine::Group&, const engine::SceneParams&) override {
        app_.game_config().clean_up_scenes();
    }

  private:
    App& app_;
};

// Google's free flavour: the analytics plug-in records every event. The ad network answers
// with errors, so the ad break to the show scene goes straight on.
inline GameOptions dressup_options() {
    GameOptions options;
    options.resource_dir = MAKEOVER_RESOURCE_DIR;
    options.info.target_store = "google";
    options.info.version = "1.0-free";
    options.build.simulated_ads = "error";
    return options;
}

class DressupRun {
  public:
    explicit DressupRun(GameOptions options = dressup_options(),
                        const std::string& enter = "goto dressup\nwait 600\n")
        : game(std::move(options)), driver(*game.engine, game.platform()) {
        auto& app = *game.app;
        if (!game.engine->scenes().has_scene("makeup"))
            game.engine->scenes().register_scene(
                "makeup", [&app] { return std::make_unique<DressupStubScene>(app); });
        driver.on_goto = [this](const std::string& scene) {
            EXPECT_TRUE(game.engine->scenes().go_to(scene, engine::SceneEffect::fade,
                                                    game.app->game_config().scene_fade_time));
        };
        driver.on_message = [](const std::string& m) { ADD_FAILURE() << m; };
        game.app->start();
        run("wait 400\n" + enter);
    }

    void run(const std::string& script) { EXPECT_EQ(driver.run_script(script), 0) << script; }

    Dressup* scene() const { return dynamic_cast<Dressup*>(game.engine->scenes().find("dressup")); }
    Dressup& dressup() const {
        Dressup* s = scene();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    Show* show() const { return dynamic_cast<Show*>(game.engine->scenes().find("show")); }
    std::string current() const { return game.engine->scenes().current_name(); }
    DressupModel& model() const {
        DressupModel* m = dressup().model();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The catalogue key of the one picture a layer holds, "" when empty.
    static std::string held(const engine::Handle<engine::Group>& layer) {
        engine::Group* g = layer.get();
        return g && g->child_count() == 1 ? g->child_at(0)->key : "";
    }

    engine::Point record(const std::string& scene, const std::string& name) const {
        auto info = game.app->render().get_image_info(scene, name);
        EXPECT_TRUE(info) << scene << " " << name;
        return info ? engine::Point{info->value("center_x", 0.0), info->value("center_y", 0.0)}
                    : engine::Point{};
    }
    engine::Point size(const std::string& scene, const std::string& name) const {
        auto info = game.app->render().get_image_info(scene, name);
        EXPECT_TRUE(info) << scene << " " << name;
        return info ? engine::Point{info->value("img_width_px", 0.0),
                                    info->value("img_height_px", 0.0)}
                    : engine::Point{};
    }

    static std::string touch(const char* phase, engine::Point p) {
        return std::string("touch ") + phase + " " + std::to_string(p.x) + " " +
               std::to_string(p.y) + "\n";
    }
    // Where the bar's icon for a category lies on screen.
    engine::Point icon_point(const std::string& icon) const {
        engine::Group* bar = dressup().category_bar.get();
        for (size_t i = 0; bar && i < bar->child_count(); ++i)
            if (bar->child_at(i)->key == icon + ".png") {
                const auto b = bar->child_at(i)->content_bounds();
                return {b.center_x(), b.center_y()};
            }
        ADD_FAILURE() << "no icon " << icon;
        return {};
    }
    // Opens or closes the side menu through a category's icon and lets it slide.
    void touch_icon(const std::string& icon) {
        const auto p = icon_point(icon);
        run(touch("began", p) + touch("ended", p) + "wait 400\n");
    }
    std::string open_category() const {
        auto* menu = dressup().accessory_menu.menu_group.get();
        const auto* state = menu ? menu->data<SideMenuGroup>() : nullptr;
        if (!state || state->menu_state != "open")
            return "";
        return dressup().accessory_menu.cur_accessory_name.value_or("");
    }
    // Taps item n (0: the stop item) of the open side menu.
    void tap_item(int n) {
        engine::Group* list = dressup().accessory_menu.item_list();
        ASSERT_NE(list, nullptr);
        for (size_t i = 0; i < list->child_count(); ++i) {
            auto* item = list->child_at(i)->data<AccessoryItem>();
            if (item && item->accessory_number == n) {
                engine::DisplayObject* target = list->child_at(i);
                const auto b = target->content_bounds();
                const engine::Point p{b.center_x(), b.center_y()};
                engine::Group* frame = dressup().accessory_menu.frame_group.get();
                if (target->hit(p) && frame && frame->hit(p)) {
                    game.tap(p.x, p.y);
                } else {
                    // Scrolled out of the menu's window: handed to the scene as a tap would be.
                    engine::TapEvent tap;
                    tap.x = p.x;
                    tap.y = p.y;
                    tap.target = target;
                    dressup().side_menu_tap(tap);
                }
                run("wait 700\n");
                return;
            }
        }
        FAIL() << "no side-menu item " << n;
    }

    size_t analytics_count(const std::string& category, const std::string& action,
                           const std::string& label = "") const {
        size_t n = 0;
        for (const auto& hit : game.app->analytics_library().dump())
            n += hit.value("category", "") == category && hit.value("action", "") == action &&
                 hit.value("label", "") == label;
        return n;
    }
    size_t sound_count(const std::string& key) const {
        size_t n = 0;
        for (const auto& s : game.app->audio_library().started())
            n += s.key == key;
        return n;
    }

    TestGame game;
    engine::Driver driver;
};

}  // namespace makeover::testing
