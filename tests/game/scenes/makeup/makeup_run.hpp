// A game on the generated content with a driver, entered straight into the makeup scene, and
// the places on its screen that the makeup scene's driver scripts aim at.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/driver.hpp"
#include "game/app.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/support/test_game.hpp"

namespace makeover::testing {

// Stands in for a scene the makeup scene leads to that is not part of the game yet.
class MakeupStubScene : public engine::Scene {
  public:
    explicit MakeupStubScene(App& app) : app_(app) {}
    void create(engine::Group&, const engine::SceneParams&) override {
        app_.game_config().clean_up_scenes();
    }

  private:
    App& app_;
};

inline GameOptions makeup_content_options() {
    GameOptions options;
    options.resource_dir = MAKEOVER_RESOURCE_DIR;
    return options;
}

class MakeupRun {
  public:
    // Settles after the desk's opening slide (2000 ms).
    static constexpr const char* enter_script = "goto makeup\nwait 2400\n";

    explicit MakeupRun(GameOptions options = makeup_content_options(), bool enter = true)
        : game(std::move(options)), driver(*game.engine, game.platform()) {
        auto& app = *game.app;
        for (const char* name : {"spa", "dressup"})
            if (!game.engine->scenes().has_scene(name))
                game.engine->scenes().register_scene(
                    name, [&app] { return std::make_unique<MakeupStubScene>(app); });
        driver.on_goto = [this](const std::string& scene) {
            EXPECT_TRUE(game.engine->scenes().go_to(scene, engine::SceneEffect::fade,
                                                    game.app->game_config().scene_fade_time));
        };
        driver.on_message = [](const std::string& m) { ADD_FAILURE() << m; };
        game.app->start();
        // Start-up switches the console off; the tests read its lines.
        game.capture_console();
        if (enter)
            run(enter_script);
    }

    void run(const std::string& script) { EXPECT_EQ(driver.run_script(script), 0) << script; }

    Makeup* scene() const { return dynamic_cast<Makeup*>(game.engine->scenes().find("makeup")); }
    Makeup& makeup() const {
        Makeup* s = scene();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    GameConfig& state() const { return game.app->game_config(); }

    engine::Point record(const std::string& name) const {
        auto info = game.app->render().get_image_info("makeup", name);
        EXPECT_TRUE(info) << name;
        return info ? engine::Point{info->value("center_x", 0.0), info->value("center_y", 0.0)}
                    : engine::Point{};
    }
    static engine::Point centre_of(const engine::DisplayObject& o) {
        const auto b = o.content_bounds();
        return {b.center_x(), b.center_y()};
    }

    engine::Group* page(int index) const {
        auto* items = makeup().desk_items_group.get();
        return items ? dynamic_cast<engine::Group*>(items->child_at(size_t(index - 1))) : nullptr;
    }
    // The first object of the page with the key (a catalogue key or a tool group's name).
    static engine::DisplayObject* find_key(const engine::Group& group, const std::string& key) {
        for (engine::DisplayObject* o : engine::descendants(group))
            if (o->key == key)
                return o;
        return nullptr;
    }

    // A point of the table that no page item covers.
    engine::Point free_desk_point() const {
        const auto* surface = makeup().table.get();
        const auto b = surface->content_bounds();
        engine::Group* shown = page(makeup().current_item_set_index);
        for (double y = b.y_max - 8; y > b.y_min; y -= 6)
            for (double x = b.x_min + 60; x < b.x_max - 60; x += 6) {
                bool covered = false;
                for (size_t i = 0; shown && i < shown->child_count(); ++i)
                    covered = covered || shown->child_at(i)->content_bounds().contains({x, y});
                if (!covered)
                    return {x, y};
            }
        ADD_FAILURE() << "no free point on the desk";
        return {b.center_x(), b.center_y()};
    }
    // A swipe of `moves` steps of `step` units (negative: to the left), then a last step.
    std::string swipe(double step, int moves, double last_step) const {
        const auto p = free_desk_point();
        std::ostringstream s;
        double x = p.x;
        s << "touch began " << x << " " << p.y << "\n";
        for (int i = 0; i < moves; ++i) {
            x += step;
            s << "touch moved " << x << " " << p.y << "\n";
        }
        x += last_step;
        s << "touch moved " << x << " " << p.y << "\n";
        s << "touch ended " << x << " " << p.y << "\nwait 600\n";
        return s.str();
    }
    std::string flick(double step) const { return swipe(step, 2, step); }
    void go_to_page(int index) {
        while (makeup().current_item_set_index < index)
            run(flick(-10));
        while (makeup().current_item_set_index > index)
            run(flick(10));
    }

    size_t sound_count(const std::string& key) const {
        size_t n = 0;
        for (const auto& s : game.app->audio_library().started())
            n += s.key == key;
        return n;
    }
    std::string temp_file(const std::string& name) const {
        return (game.temp.path() / name).string();
    }

    TestGame game;
    engine::Driver driver;
};

}  // namespace makeover::testing
