// The dress-up scene: the model at full height with the head painted in the makeup scene, a bar
// of seven category icons that fill the side menu, and the clothes put on from it. The next
// arrow captures the dressed model for the show scene.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/handle.hpp"
#include "engine/particles.hpp"
#include "engine/scenes.hpp"
#include "game/game_config.hpp"
#include "game/lib/helper_library.hpp"
#include "game/objects/accessory_menu.hpp"
#include "game/scenes/game_scene.hpp"

namespace makeover {

// The model group's layers, back to front after the body and the head, and the scale between
// the makeup and the dress-up layouts.
struct DressupModel : engine::ObjectData {
    engine::Handle<engine::Group> creature_group, shoes_group, dress_group, cape_group,
        gloves_group, wand_group, necklace_group, tights_group, hair_group, earrings_group,
        crown_group;
    double ratio_x = 1, ratio_y = 1;
};

using DressupLayer = engine::Handle<engine::Group> DressupModel::*;

// The model's layer a slot's item is put on; null for DressupPlace::none.
DressupLayer layer_of(DressupPlace place);

// A category icon of the bar; `touch_executed` is set once the icon has acted in a touch.
struct CategoryIcon : engine::ObjectData {
    bool touch_executed = false;
};

struct DressupCategory {
    const char* icon;
    const char* category;
    const char* catalogue;  // of the side-menu pictures
    bool stop_item;
    const char* action;
};

class Dressup : public GameScene {
  public:
    static constexpr double greeting_delay_ms = 1000;
    static constexpr double pulse_ms = 300;
    static constexpr double pulse_scale = 1.2;
    static constexpr double apply_fade_ms = 1200;
    static constexpr double dress_effect_dx = 20, dress_effect_dy = -100;
    static constexpr double bar_gap = 10, bar_x_margin = 5, bar_y_lift = 20;

    explicit Dressup(const SceneContext& ctx);

    // The bar's icons in order, with what each opens.
    static const std::vector<DressupCategory>& categories();

    // Model.
    std::unique_ptr<engine::Group> draw_model();
    std::unique_ptr<engine::Image> draw_head();
    void set_selected();
    engine::Image* draw_makeup_crown(const std::string& f);

    // Category bar and side menu.
    std::unique_ptr<engine::Group> create_dressup_menu();
    bool handle_touch(const engine::TouchEvent& e, const DressupCategory& row);
    bool dresses_touch(const engine::TouchEvent& e);
    bool capes_touch(const engine::TouchEvent& e);
    bool creature_touch(const engine::TouchEvent& e);
    bool shoes_touch(const engine::TouchEvent& e);
    bool wands_touch(const engine::TouchEvent& e);
    bool tights_touch(const engine::TouchEvent& e);
    bool crowns_touch(const engine::TouchEvent& e);
    bool side_menu_tap(const engine::TapEvent& e);
    void play_apply_item(const std::string& key, double dx = 0, double dy = 0);

    // Navigation.
    void capture_full_model();
    void go_makeup();
    void reload();

    DressupModel* model() const;

    engine::Handle<engine::Group> model_group, creature_group, category_bar;
    engine::Handle<engine::Emitter> apply_item_effect;
    AccessoryMenu accessory_menu;

  private:
    void build(engine::Group& view, const engine::SceneParams& params) override;
    void tear_down(engine::Group& view) override;
    void show_scene(engine::Group& view);
    engine::Group* add_layer(engine::Group& model, DressupModel& layers, DressupLayer layer);
    void compute_ratios(DressupModel& layers);
    void put_makeup_item(DressupLayer layer, const Slot& slot, double sx, double sy);
    void put_dressup_item(DressupLayer layer, const Slot& slot);
    bool touch_row(size_t row, const engine::TouchEvent& e);
    void act_on_icon(const DressupCategory& row);
    void put_on(const std::string& category, const std::string& f, bool stop_item);
    bool save_full_model(const engine::Image& picture);
    void log_event(const std::string& action, const Table& parameters = nullptr);
};

}  // namespace makeover
