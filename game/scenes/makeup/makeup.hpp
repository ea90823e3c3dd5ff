// The makeup scene: the chosen model with her painted layers and jewellery, a desk of seven
// swipeable pages of tools and trays below her, and the hand-over of the made-up head to the
// dress-up scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scenes.hpp"
#include "game/game_config.hpp"
#include "game/lib/desk_slide.hpp"
#include "game/lib/painted_image.hpp"
#include "game/objects/accessory_menu.hpp"
#include "game/scenes/desk_scene.hpp"
#include "game/scenes/makeup/layers.hpp"

namespace makeover {

// Fields of a painted layer group (blush, eye shadow, eyeliner, eyelashes, lips).
struct MakeupLayer : engine::ObjectData {
    std::string current_file_name;
    engine::Handle<PaintCanvas> right_current_makeup, left_current_makeup;
    engine::Handle<PaintCanvas> current_makeup;  // lips only

    engine::Handle<PaintCanvas>& canvas(Side side);
};

enum class MakeupToolKind {
    eyeliner,
    eyeshadow_brush,
    blush_applicator,
    open_mascara,
    lipstick,
    makeup_remover
};

// The fields a desk tool carries, hung on its group; the drag itself is the tool's `Drag`.
struct MakeupTool : engine::ObjectData {
    MakeupToolKind tool = MakeupToolKind::eyeliner;
    int eyeliner_number = 0;
    int color_num = 0, type_num = 0;
    int lipstick_num = 0;
    std::string item_name;  // removers: the page name
    engine::Handle<engine::DisplayObject> collision_rect;
    engine::Handle<engine::DisplayObject> reflection;
};

// A closed mascara: the colour it opens and the page's group the open set goes into.
struct ClosedMascara : engine::ObjectData {
    int color_num = 0;
    engine::Handle<engine::Group> open_mascara_group;
};

class Makeup : public DeskScene {
  public:
    static constexpr double greeting_delay_ms = 1000;
    static constexpr double page_step_factor = 1.25;
    static constexpr double opening_slide_pages = 7;
    static constexpr double opening_slide_ms = 2000;

    explicit Makeup(const SceneContext& ctx);

    // Model, restoring and hand-over.
    std::unique_ptr<engine::Group> draw_model();
    void set_selected();
    void save_makeup();
    void capture_head();
    void go_spa();
    void reload();
    // A new canvas for one side of a painted layer, stored in the layer group and inserted.
    PaintCanvas* create_canvas(engine::Group& layer, Side side, const std::string& name);

    // Desk.
    std::unique_ptr<engine::Group> draw_desk_and_items();
    void draw_desk_item(engine::Group& items_group, int page, const std::string& page_name);
    void draw_makeup_remover(engine::Group& page, const std::string& page_name);
    void get_open_mascara_set_for_color(engine::DisplayObject& closed_mascara);
    bool closed_mascara_tap(engine::DisplayObject& closed_mascara, const engine::TapEvent& e);
    double page_step() const;

    // Touch entries of the tools and trays; their behaviour joins with the painting tools and
    // the side-menu items. Both consume every event.
    bool tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e);
    bool tray_touch(const std::string& handler, const engine::TouchEvent& e);

    // The group that shows a slot's picture (null for none and for the painted sides).
    engine::Handle<engine::Group>* item_group(MakeupPlace place);
    // The group of a painted layer, and the canvas of one of its sides (null when none).
    engine::Handle<engine::Group>& layer_group(Layer layer);
    PaintCanvas* canvas(Layer layer, Side side);
    // The temporary file a side is saved to.
    std::string painted_file_name(const PaintedLayer& row) const;

    // Scene fields.
    int max_gems = 16;
    engine::Handle<engine::Group> model_group, gems_group;

    // The model's groups.
    engine::Handle<engine::Group> head_group;
    engine::Handle<engine::DisplayObject> head;
    engine::Handle<engine::Group> blush_group, contacts_group, eyeshadow_group, eyeliner_group,
        eyelashes_group, lips_group;
    engine::Handle<engine::Group> necklace_group, hair_group, earrings_group, crown_group;

    // The desk.
    engine::Handle<engine::Group> desk_group;
    engine::Handle<engine::DisplayObject> table;
    engine::Handle<engine::Group> open_mascara_group;
    AccessoryMenu accessory_menu;

  private:
    void build(engine::Group& view, const engine::SceneParams& params) override;
    void tear_down(engine::Group& view) override;
    void show_scene(engine::Group& view);
    engine::Handle<engine::Group> add_layer(engine::Group& parent,
                                            const std::string& first_file_name = {});
    void put_item(const Slot& item, engine::Handle<engine::Group>& group);
    void restore(const PaintedLayer& row);
    void unregister_canvases();
    void delete_temporary_files();
    std::string temp_path(const std::string& file_name) const;
    engine::DisplayObject* slide_surface() const override;
    double page_width() const override;
    void page_turned(int page) override;

    // Desk pieces.
    void fill_page(engine::Group& page, const std::string& page_name);
    engine::DisplayObject* add_picture(engine::Group& group, const std::string& name);
    engine::DisplayObject* add_tray(engine::Group& page, const std::string& name,
                                    const std::string& handler, bool whole_box);
    engine::Group* add_tool(engine::Group& page, const std::string& picture,
                            const std::string& rect_row, MakeupToolKind kind);
    void draw_pencils(engine::Group& page);
    void draw_eyeshadow_blush(engine::Group& page);
    void draw_mascaras(engine::Group& page);
    void show_open_mascara_set(engine::Group& open_group, int color);
    void draw_open_mascara(engine::Group& set, int color, int type);
    void draw_lipsticks(engine::Group& page);

    std::string model_;
};

}  // namespace makeover
