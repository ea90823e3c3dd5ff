// The show scene: the dressed model, as the dress-up scene captured her, in front of a backdrop
// that a button beside the top menu cycles through. The next arrow offers to start over.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "game/names.hpp"
#include "game/scenes/game_scene.hpp"

namespace makeover {

class Show : public GameScene {
  public:
    static constexpr double greeting_delay_ms = 1000;
    static constexpr double button_inset = 55;

    explicit Show(const SceneContext& ctx);

    // With a scene-table name shows its backdrop; without one, the next of `backgrounds`.
    void set_background(const std::optional<std::string>& scene);
    bool menu_background_tap();
    std::unique_ptr<engine::Group> draw_background_button();
    void godressup();
    void gohome();

    // The catalogues whose backdrops the button cycles through.
    const std::vector<std::string> backgrounds{catalogues::home, catalogues::dressup,
                                               catalogues::show};
    size_t cur_background_index = 1;
    engine::Handle<engine::Group> background_group;
    // The backdrops the button shows next, decoded while the scene shows.
    std::vector<engine::PictureHold> backdrops_ahead;
    engine::Handle<engine::Image> girl;
    double final_girl_width = 0, final_girl_height = 0;

  private:
    void build(engine::Group& view, const engine::SceneParams& params) override;
    void tear_down(engine::Group& view) override;
    void show_scene(engine::Group& view, const engine::SceneParams& params);
    void read_size(const engine::SceneParams& params);
    std::unique_ptr<engine::Image> draw_girl();
};

}  // namespace makeover
