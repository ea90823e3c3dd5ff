// A game on the generated content with a driver, entered into the spa, and the places on its
// screen that the spa's driver scripts aim at.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/driver.hpp"
#include "game/app.hpp"
#include "game/scenes/spa/spa.hpp"
#include "game/support/test_game.hpp"

namespace makeover::testing {

// Stands in for a scene the spa leads to: removes the other game scenes, as game scenes do.
class StubScene : public engine::Scene {
  public:
    explicit StubScene(App& app) : app_(app) {}
    void create(engine::Group&, const engine::SceneParams&) override {
        app_.game_config().clean_up_scenes();
    }

  private:
    App& app_;
};

inline GameOptions content_options() {
    GameOptions options;
    options.resource_dir = MAKEOVER_RESOURCE_DIR;
    // A paid store build that reports to analytics and shows no ads.
    options.info.target_store = "apple";
    return options;
}

class SpaRun {
  public:
    SpaRun() : SpaRun(content_options()) {}
    explicit SpaRun(GameOptions options) : game(options), driver(*game.engine, game.platform()) {
        auto& app = *game.app;
        for (const char* name : {"home", "makeup"})
            if (!game.engine->scenes().has_scene(name))
                game.engine->scenes().register_scene(
                    name, [&app] { return std::make_unique<StubScene>(app); });
        driver.on_goto = [this](const std::string& scene) {
            EXPECT_TRUE(game.engine->scenes().go_to(scene, engine::SceneEffect::fade,
                                                    game.app->game_config().scene_fade_time));
        };
        driver.on_message = [this](const std::string& m) { ADD_FAILURE() << m; };
        game.app->start();
        game.capture_console();
        run("goto spa\nwait 400\n");
    }

    void run(const std::string& script) { EXPECT_EQ(driver.run_script(script), 0) << script; }

    Spa* scene() const { return dynamic_cast<Spa*>(game.engine->scenes().find("spa")); }
    Spa& spa() const {
        Spa* s = scene();
        EXPECT_NE(s, nullptr);
        return *s;
    }

    // Content position of an object's origin.
    static engine::Point origin_of(const engine::DisplayObject& o) {
        return o.parent() ? o.parent()->local_to_content({o.x(), o.y()})
                          : engine::Point{o.x(), o.y()};
    }
    static engine::Point centre_of(const engine::DisplayObject& o) {
        const auto b = o.content_bounds();
        return {b.center_x(), b.center_y()};
    }

    // The set group in view and a tool of the given kind in it (the nth one).
    engine::Group* current_set() const {
        auto* items = spa().desk_items_group.get();
        return items ? dynamic_cast<engine::Group*>(
                           items->child_at(size_t(spa().current_item_set_index - 1)))
                     : nullptr;
    }
    engine::DisplayObject* tool(SpaTool kind, int nth = 0) const {
        engine::Group* set = current_set();
        if (!set)
            return nullptr;
        for (size_t i = 0; i < set->child_count(); ++i) {
            auto* o = set->child_at(i);
            auto* d = o->data<SpaToolData>();
            if (d && d->tool == kind && nth-- == 0)
                return o;
        }
        return nullptr;
    }
    engine::Point record(const std::string& name) const {
        auto info = game.app->render().get_image_info("spa", name);
        EXPECT_TRUE(info) << name;
        return info ? engine::Point{info->value("center_x", 0.0), info->value("center_y", 0.0)}
                    : engine::Point{};
    }

    // Picks the tool up with a one-unit move and brings its collision rectangle's centre to
    // `target`; then `moves` further moves there, each of which works at the target.
    std::string hold_over(engine::DisplayObject& t, engine::Point target, int moves) const {
        const auto at = origin_of(t);
        const auto* rect = t.data<SpaToolData>()->collision_rect.get();
        const double dx = rect ? rect->x() : 0, dy = rect ? rect->y() : 0;
        std::ostringstream s;
        s << "touch began " << at.x << " " << at.y << "\n";
        s << "touch moved " << at.x + 1 << " " << at.y << "\n";
        const double tx = target.x - dx + 1, ty = target.y - dy;
        for (int i = 0; i <= moves; ++i)
            s << "touch moved " << tx << " " << ty << "\n";
        return s.str();
    }
    std::string drag_over(engine::DisplayObject& t, engine::Point target, int moves) const {
        return hold_over(t, target, moves) + "touch ended " + std::to_string(target.x) + " " +
               std::to_string(target.y) + "\nwait 400\n";
    }
    static std::string tap_at(engine::Point p) {
        return "touch began " + std::to_string(p.x) + " " + std::to_string(p.y) + "\ntouch ended " +
               std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }

    // A point of the desk surface that no tool covers.
    engine::Point free_desk_point() const {
        const auto* surface = spa().desk_surface.get();
        const auto b = surface->content_bounds();
        engine::Group* set = current_set();
        for (double y = b.y_max - 8; y > b.y_min; y -= 6)
            for (double x = b.x_min + 8; x < b.x_max; x += 6) {
                bool covered = false;
                for (size_t i = 0; set && i < set->child_count(); ++i) {
                    auto* o = set->child_at(i);
                    if (o->data<SpaToolData>() && o->content_bounds().contains({x, y}))
                        covered = true;
                }
                if (!covered && x - 40 > b.x_min && x + 40 < b.x_max)
                    return {x, y};
            }
        ADD_FAILURE() << "no free point on the desk";
        return {b.center_x(), b.center_y()};
    }
    // A swipe whose moves are `step` units each, to the left (negative) or right.
    std::string swipe(double step, int moves = 3) const {
        const auto p = free_desk_point();
        std::ostringstream s;
        s << "touch began " << p.x << " " << p.y << "\n";
        for (int i = 0; i <= moves; ++i)
            s << "touch moved " << p.x + step * i << " " << p.y << "\n";
        s << "touch ended " << p.x + step * moves << " " << p.y << "\nwait 600\n";
        return s.str();
    }
    void go_to_set(int index) {
        while (spa().current_item_set_index < index)
            run(swipe(-10));
        while (spa().current_item_set_index > index)
            run(swipe(10));
    }

    size_t sound_count(const std::string& key) const {
        size_t n = 0;
        for (const auto& s : game.app->audio_library().started())
            n += s.key == key;
        return n;
    }

    size_t event_count(const std::string& category, const std::string& action) const {
        size_t n = 0;
        for (const auto& hit : game.app->analytics_library().dump())
            n += hit.value("type", "") == "event" && hit.value("category", "") == category &&
                 hit.value("action", "") == action;
        return n;
    }
    size_t screen_count(const std::string& name) const {
        size_t n = 0;
        for (const auto& hit : game.app->analytics_library().dump())
            n += hit.value("type", "") == "screen" && hit.value("name", "") == name;
        return n;
    }

    TestGame game;
    engine::Driver driver;
};

}  // namespace makeover::testing
