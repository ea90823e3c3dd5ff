// The show scene: the dressed model, as the dress-up scene captured her, in front of a backdrop
// that a button beside the top menu cycles through. The next arrow offers to start over.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"

namespace makeover {

class App;

class ShowScene : public engine::Scene {
  public:
    static constexpr const char* scene_table = "show";
    static constexpr double greeting_delay_ms = 1000;
    static constexpr double button_inset = 55;

    explicit ShowScene(App& app);

    void create(engine::Group& view, const engine::SceneParams& params) override;
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;
    void hide(engine::ScenePhase phase) override;
    void destroy(engine::Group& view) override;

    // With a scene-table name shows its backdrop; without one, the next of `backgrounds`.
    void set_background(const std::optional<std::string>& scene);
    bool menu_background_tap();
    std::unique_ptr<engine::Group> draw_background_button();
    void godressup();
    void gohome();

    const std::vector<std::string> backgrounds{"home", "dressup", "show"};
    size_t cur_background_index = 1;
    engine::Handle<engine::Group> background_group;
    engine::Handle<engine::Image> girl;
    double final_girl_width = 0, final_girl_height = 0;

  private:
    template <class F>
    auto while_alive(F action) {
        return [alive = std::weak_ptr<char>(alive_), action](auto&&... args) mutable {
            if (!alive.expired())
                return action(std::forward<decltype(args)>(args)...);
            return decltype(action(std::forward<decltype(args)>(args)...))();
        };
    }
    void show_scene(engine::Group& view, const engine::SceneParams& params);
    void read_size(const engine::SceneParams& params);
    std::unique_ptr<engine::Image> draw_girl();
    void draw_top_menu(engine::Group& view);
    void go_to(const std::string& scene);

    App& app_;
    std::shared_ptr<char> alive_;
};

}  // namespace makeover
