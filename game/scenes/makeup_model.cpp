/*
 * Builds the model as nested groups and puts back the makeup chosen earlier. draw_model creates
 * the groups and must run before set_selected, which fills them from the names in the makeover
 * state. Painted layers get canvases that reload their saved pictures; other pieces are plain
 * images. Each canvas is known by two handles, one in its layer for the tools and one in the scene
 * for saving and unregistering.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

namespace {

// The sided picture name without its "_right" or "_left" ending.
std::string base_name(const std::string& sided) {
    // "blush_makeup_2_right" gives "blush_makeup_2". A name that is nothing but an ending, or has
    // none, comes back unchanged.
    for (const std::string ending : {"_right", "_left"})
        if (sided.size() > ending.size() &&
            sided.compare(sided.size() - ending.size(), ending.size(), ending) == 0)
            return sided.substr(0, sided.size() - ending.size());
    return sided;
}

}  // namespace

std::unique_ptr<engine::Group> MakeupScene::draw_model() {
    auto model = std::make_unique<engine::Group>();
    if (auto body = app_.render().new_positioned_image(scene_table, "body_" + model_))
        model->insert(std::move(body));

    // capture_head pictures this group alone, so the head, contacts and painted layers are in the
    // saved picture, while necklace, hair, earrings, crown and gems, added to the model below, are
    // not.
    auto* heads = model->add<engine::Group>();
    head_group = heads->handle_as<engine::Group>();
    // Drops the handle from an earlier build, in case the picture cannot be loaded this time.
    head.reset();
    if (auto picture = app_.render().new_positioned_image(scene_table, "head_" + model_))
        head = heads->insert(std::move(picture))->handle();
    // Blush and eye shadow start with a first colour so that their brushes work before any menu
    // choice. Eyeliner, mascara and lipstick set their layer's name when the tool is picked up.
    blush_group = add_layer(*heads, "blush_makeup_1");
    contacts_group = heads->add<engine::Group>()->handle_as<engine::Group>();
    eyeshadow_group = add_layer(*heads, "eye_shadow_makeup_1");
    eyeliner_group = add_layer(*heads);
    eyelashes_group = add_layer(*heads);
    lips_group = add_layer(*heads);

    for (auto* group : {&necklace_group, &hair_group, &earrings_group, &crown_group, &gems_group})
        *group = model->add<engine::Group>()->handle_as<engine::Group>();
    return model;
}

// Attaches the MakeupLayer that the restore functions read without a null check, so painted layers
// have to be created through here.
engine::Handle<engine::Group> MakeupScene::add_layer(engine::Group& parent,
                                                     const std::string& first_file_name) {
    auto* layer = parent.add<engine::Group>();
    layer->attach<MakeupLayer>().current_file_name = first_file_name;
    return layer->handle_as<engine::Group>();
}

void MakeupScene::set_selected() {
    auto& state = app_.game_config();
    put_item(state.selected_hair_file_name, hair_group);
    put_item(state.selected_contacts_file_name, contacts_group);
    // The indexes below follow the order of painted_slots, so a change there must be matched here.
    // Index 0 is the lipstick, which has no sides and is restored on its own.
    const auto slots = painted_slots();
    // Eyeliner, eye shadow, blush, mascara; right before left.
    for (size_t i : {7u, 8u, 5u, 6u, 1u, 2u, 3u, 4u})
        restore_sided(slots[i]);
    restore_lipstick();
    put_item(state.selected_necklace_file_name, necklace_group);
    put_item(state.selected_earrings_file_name, earrings_group);
    put_item(state.selected_crown_file_name, crown_group);
}

// An empty slot or a missing group is left alone. Nothing is cleared first, as the groups are new
// when set_selected runs.
void MakeupScene::put_item(const Slot& item, engine::Handle<engine::Group>& group) {
    if (item && group)
        app_.render().position_group_and_insert_image(*group, scene_table, *item);
}

void MakeupScene::restore_sided(const PaintedSlot& slot) {
    engine::Group* layer = slot.layer->get();
    if (!slot.item->has_value() || !layer)
        return;
    const std::string& sided = **slot.item;
    // Both sides write this one name, so the side restored last decides it: with colour 2 on the
    // right and 3 on the left, the brush carries on with colour 3.
    layer->data<MakeupLayer>()->current_file_name = base_name(sided);
    PaintCanvas* canvas = std::string(slot.side) == "right"
                              ? init_create_right_makeup(*layer, sided)
                              : init_create_left_makeup(*layer, sided);
    if (!canvas)
        return;
    // The canvas is created from the stock picture, then given the temporary file that save_makeup
    // writes for this slot.
    canvas->change_image_tmp(scene_table, sided, *slot.file_name);
    *slot.canvas = canvas->handle_as<PaintCanvas>();
}

// The lips have one canvas and their recorded name has no side ending, so it serves as the layer
// name unchanged.
void MakeupScene::restore_lipstick() {
    const Slot& item = app_.game_config().selected_lipstick_file_name;
    engine::Group* layer = lips_group.get();
    if (!item || !layer)
        return;
    auto& fields = *layer->data<MakeupLayer>();
    fields.current_file_name = *item;
    const auto& config = app_.game_config();
    auto canvas = app_.painted_image().new_painted_image(
        scene_table, *item, config.default_brush_file_name, config.default_clear_brush_size);
    if (!canvas)
        return;
    canvas->change_image_tmp(scene_table, *item, saved_lipstick_file_name);
    saved_lipstick = layer->insert(std::move(canvas))->handle_as<PaintCanvas>();
    // Both handles must name the same canvas: tools paint through current_makeup, while saving and
    // unregistering go through saved_lipstick.
    fields.current_makeup = saved_lipstick;
}

PaintCanvas* MakeupScene::init_create_right_makeup(engine::Group& layer, const std::string& name) {
    return create_side_canvas(layer, name, true);
}

PaintCanvas* MakeupScene::init_create_left_makeup(engine::Group& layer, const std::string& name) {
    return create_side_canvas(layer, name, false);
}

// Records the new canvas in the layer only; the caller must store the scene's own handle to it.
// Returns null, with the layer unchanged, when there are no layer fields or the canvas cannot be
// made.
PaintCanvas* MakeupScene::create_side_canvas(engine::Group& layer, const std::string& name,
                                             bool right_side) {
    auto* fields = layer.data<MakeupLayer>();
    if (!fields)
        return nullptr;
    const auto& config = app_.game_config();
    auto canvas = app_.painted_image().new_painted_image(
        scene_table, name, config.default_brush_file_name, config.default_clear_brush_size);
    if (!canvas)
        return nullptr;
    PaintCanvas* inserted = layer.insert(std::move(canvas));
    (right_side ? fields->right_current_makeup : fields->left_current_makeup) =
        inserted->handle_as<PaintCanvas>();
    return inserted;
}

}  // namespace makeover
