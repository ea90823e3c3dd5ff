/*
 * Builds the model as nested groups and puts earlier choices back on her. draw_model creates the
 * groups and keeps handles to them; set_selected then fills them from the slots, so it must run
 * second. Ordinary items become pictures in their group, while painted sides become canvases that
 * are handed their temporary file. create_canvas serves both this restoring and the painting
 * tools.
 */
#include "engine/engine.hpp"
#include "engine/monkey_world.hpp"
#include "game/game_config.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/makeup/makeup.hpp"

namespace makeover {

namespace {

// The sided picture name without its "_right" or "_left" ending.
std::string base_name(const std::string& sided) {
    // A name must be longer than the ending to lose it: "eyeliner_makeup_3_right" becomes
    // "eyeliner_makeup_3", while "lips_makeup_2" comes back whole.
    for (const std::string ending : {"_right", "_left"})
        if (sided.size() > ending.size() &&
            sided.compare(sided.size() - ending.size(), ending.size(), ending) == 0)
            return sided.substr(0, sided.size() - ending.size());
    return sided;
}

}  // namespace

std::unique_ptr<engine::Group> Makeup::draw_model() {
    auto model = std::make_unique<engine::Group>();
    if (auto body = ctx_.render.new_positioned_image(catalogues::makeup, "body_" + model_))
        model->insert(std::move(body));

    auto* heads = model->add<engine::Group>();
    head_group = heads->handle_as<engine::Group>();
    // The driver's random player drags the brushes to the face more often than elsewhere.
    heads->attach<engine::MonkeyHint>().drop_target = true;
    // A missing head picture must leave the handle empty, not aimed at an earlier head, since
    // show_scene tests it before placing the face.
    head.reset();
    if (auto picture = ctx_.render.new_positioned_image(catalogues::makeup, "head_" + model_))
        head = heads->insert(std::move(picture))->handle();
    // Bottom to top; the contact lenses lie between the blush and the eye shadow.
    blush_group = add_layer(*heads, "blush_makeup_1");
    contacts_group = heads->add<engine::Group>()->handle_as<engine::Group>();
    eyeshadow_group = add_layer(*heads, "eye_shadow_makeup_1");
    eyeliner_group = add_layer(*heads);
    eyelashes_group = add_layer(*heads);
    lips_group = add_layer(*heads);

    // These hang on the model beside the head group, not inside it, so capture_head, which
    // rasterizes the head group alone, leaves them out of the saved picture.
    for (auto* group : {&necklace_group, &hair_group, &earrings_group, &crown_group, &gems_group})
        *group = model->add<engine::Group>()->handle_as<engine::Group>();
    return model;
}

engine::Handle<engine::Group> Makeup::add_layer(engine::Group& parent,
                                                const std::string& first_file_name) {
    auto* layer = parent.add<engine::Group>();
    layer->attach<MakeupLayer>().current_file_name = first_file_name;
    return layer->handle_as<engine::Group>();
}

// Goes by the slot table, so its row order is the order in which pictures and canvases are
// inserted. A place without a group is skipped.
void Makeup::set_selected() {
    for (const SlotRow& row : makeover_slots) {
        if (row.makeup == MakeupPlace::painted) {
            if (const PaintedLayer* painted = painted_layer_of(row.slot))
                restore(*painted);
        } else if (engine::Handle<engine::Group>* group = item_group(row.makeup)) {
            put_item(ctx_.game_config.*row.slot, *group);
        }
    }
}

engine::Handle<engine::Group>* Makeup::item_group(MakeupPlace place) {
    switch (place) {
        case MakeupPlace::hair:
            return &hair_group;
        case MakeupPlace::contacts:
            return &contacts_group;
        case MakeupPlace::necklace:
            return &necklace_group;
        case MakeupPlace::earrings:
            return &earrings_group;
        case MakeupPlace::crown:
            return &crown_group;
        case MakeupPlace::none:
        case MakeupPlace::painted:
            return nullptr;
    }
    return nullptr;
}

// An empty slot leaves the group as it is; nothing is removed here.
void Makeup::put_item(const Slot& item, engine::Handle<engine::Group>& group) {
    if (item && group)
        ctx_.render.position_group_and_insert_image(*group, catalogues::makeup, *item);
}

void Makeup::restore(const PaintedLayer& row) {
    const Slot& item = ctx_.game_config.*row.slot;
    engine::Group* layer = layer_group(row.layer).get();
    if (!item || !layer)
        return;
    // Tools add the side ending themselves, so the layer keeps the bare name. Both sides share
    // this field: with two colours, the side restored last sets it.
    layer->data<MakeupLayer>()->current_file_name = base_name(*item);
    if (PaintCanvas* c = create_canvas(*layer, row.side, *item))
        c->change_image_tmp(catalogues::makeup, *item, painted_file_name(row));
}

PaintCanvas* Makeup::create_canvas(engine::Group& layer, Side side, const std::string& name) {
    auto* fields = layer.data<MakeupLayer>();
    if (!fields)
        return nullptr;
    const auto& config = ctx_.game_config;
    auto canvas = ctx_.painted_image.new_painted_image(
        catalogues::makeup, name, config.default_brush_file_name, config.default_clear_brush_size);
    if (!canvas)
        return nullptr;
    // The group takes ownership; the layer's fields keep just a handle, replacing the one held for
    // that side.
    PaintCanvas* inserted = layer.insert(std::move(canvas));
    fields->canvas(side) = inserted->handle_as<PaintCanvas>();
    return inserted;
}

}  // namespace makeover
