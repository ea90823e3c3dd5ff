/*
 * Draws the model as a stack of body, head and one group per kind of item, and fills those groups
 * from the look chosen so far. draw_model makes the empty stack; set_selected dresses it later,
 * once model() can find it through the scene's handle. Items painted for the makeup scene are
 * scaled by the ratio between their records in the two catalogues, while dress-up items are placed
 * from their own records. Later changes reuse the same groups, so an item put on late still lies
 * at its proper depth.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

namespace {

// The layers in front of the body and the head, back to front, with the slots' name for each.
struct PlacedLayer {
    DressupPlace place;
    DressupLayer layer;
};
// This order is the drawing order as well as the table layer_of searches. A place without a row
// here gets no layer, and set_selected passes over its slots.
constexpr PlacedLayer layer_order[] = {
    {DressupPlace::creature, &DressupModel::creature_group},
    {DressupPlace::shoes, &DressupModel::shoes_group},
    {DressupPlace::dress, &DressupModel::dress_group},
    {DressupPlace::cape, &DressupModel::cape_group},
    {DressupPlace::gloves, &DressupModel::gloves_group},
    {DressupPlace::wand, &DressupModel::wand_group},
    {DressupPlace::necklace, &DressupModel::necklace_group},
    {DressupPlace::tights, &DressupModel::tights_group},
    {DressupPlace::hair, &DressupModel::hair_group},
    {DressupPlace::earrings, &DressupModel::earrings_group},
    {DressupPlace::crown, &DressupModel::crown_group},
};

// A makeup size of 0 gives 1, which leaves the picture unscaled instead of dividing by zero.
double ratio(double dressup_size, double makeup_size) {
    return makeup_size > 0 ? dressup_size / makeup_size : 1.0;
}

}  // namespace

// Children are drawn in the order they are inserted, so body, head and layers must be added in
// this sequence. A missing body or head does not stop the layers from being made.
std::unique_ptr<engine::Group> Dressup::draw_model() {
    auto group = std::make_unique<engine::Group>();
    auto& layers = group->attach<DressupModel>();
    const std::string model = ctx_.game_config.selected_model_name;
    if (auto body = ctx_.render.new_positioned_image(catalogues::dressup, "body_" + model))
        group->insert(std::move(body));
    if (auto head = draw_head())
        group->insert(std::move(head));
    for (const PlacedLayer& row : layer_order)
        add_layer(*group, layers, row.layer);
    creature_group = layers.creature_group;
    compute_ratios(layers);
    return group;
}

DressupLayer layer_of(DressupPlace place) {
    for (const PlacedLayer& row : layer_order)
        if (row.place == place)
            return row.layer;
    return nullptr;
}

engine::Group* Dressup::add_layer(engine::Group& model, DressupModel& layers, DressupLayer layer) {
    engine::Group* group = model.add<engine::Group>();
    // The layer is reached through a pointer to member, so one function fills whichever handle the
    // table row names.
    layers.*layer = group->handle_as<engine::Group>();
    return group;
}

void Dressup::compute_ratios(DressupModel& layers) {
    const std::string head = "head_" + ctx_.game_config.selected_model_name;
    const auto here = ctx_.render.record_size(catalogues::dressup, head),
               there = ctx_.render.record_size(catalogues::makeup, head);
    // The ratios then keep their initial 1.
    if (!here || !there)
        return;
    // Width and height are kept apart: a head of 180 by 210 here and 120 by 150 in the makeup
    // layout gives 1.5 and 1.4.
    layers.ratio_x = ratio(here->x, there->x);
    layers.ratio_y = ratio(here->y, there->y);
}

std::unique_ptr<engine::Image> Dressup::draw_head() {
    const std::string record = "head_" + ctx_.game_config.selected_model_name;
    const auto size = ctx_.render.record_size(catalogues::dressup, record);
    const auto centre = ctx_.render.record_centre(catalogues::dressup, record);
    // The dress-up record supplies both size and place, so without it not even the catalogue head
    // is drawn.
    if (!size || !centre)
        return nullptr;
    // Made at the size it is shown (one unit over its record), decoded ahead at that size.
    auto head = ctx_.assets.new_image(ctx_.game_config.makeup_head_file_name, size->x + 1,
                                      size->y + 1, engine::Assets::Dir::temp);
    if (!head) {
        // Only a cleared temporary directory loses the head file: she is never shown headless.
        ctx_.console.print("No head image; drawing the catalogue head of " + record);
        head = ctx_.render.new_image(catalogues::makeup, record);
    }
    if (!head)
        return nullptr;
    // Set by hand, so that the saved picture and the catalogue head go by the same key; show_scene
    // looks the head up by it.
    head->key = record + ".png";
    head->set_position(centre->x, centre->y);
    // Brings the catalogue head, made at its makeup size, to the same size as the saved one.
    head->set_size(size->x + 1, size->y + 1);
    return head;
}

void Dressup::put_makeup_item(DressupLayer layer, const Slot& slot, double sx, double sy) {
    DressupModel* layers = model();
    engine::Group* group = layers ? (layers->*layer).get() : nullptr;
    // An empty slot leaves its layer empty.
    if (!group || !slot)
        return;
    // Made at the size it is shown here, so that it is decoded ahead at that size.
    auto picture = ctx_.render.new_positioned_image_other_key(catalogues::makeup, *slot,
                                                              catalogues::dressup, *slot, sx, sy);
    if (picture)
        group->insert(std::move(picture));
}

void Dressup::put_dressup_item(DressupLayer layer, const Slot& slot) {
    DressupModel* layers = model();
    engine::Group* group = layers ? (layers->*layer).get() : nullptr;
    if (group && slot)
        ctx_.render.position_group_and_insert_image(*group, catalogues::dressup, *slot);
}

// Adds pictures without clearing the layers first, so it is meant for a model just drawn. The
// order of makeover_slots matters: the scale found at the hair's row applies to the makeup items
// in the rows after it.
void Dressup::set_selected() {
    DressupModel* layers = model();
    if (!layers)
        return;
    const auto& look = ctx_.game_config;
    // The head's ratios hold until a hair item replaces them, and for the whole walk if none is
    // worn.
    double sx = layers->ratio_x, sy = layers->ratio_y;
    for (const SlotRow& row : makeover_slots) {
        const DressupLayer layer = layer_of(row.dressup);
        const Slot& item = look.*row.slot;
        if (!layer)
            continue;
        if (!row.dressup_from_makeup) {
            put_dressup_item(layer, item);
            continue;
        }
        if (row.dressup == DressupPlace::hair && item) {
            // The hair's own scale carries on to the jewellery and the crown in front of it.
            const auto here = ctx_.render.record_size(catalogues::dressup, *item),
                       there = ctx_.render.record_size(catalogues::makeup, *item);
            // With a head ratio of 1.5 and hair 264 wide here against 220 there, sx becomes 1.2
            // for the hair and the makeup items after it. If either record is missing, the former
            // scale stays.
            if (here && there) {
                sx = ratio(here->x, there->x);
                sy = ratio(here->y, there->y);
            }
        }
        put_makeup_item(layer, item, sx, sy);
    }
}

// Takes the picture from the makeup catalogue but its size and centre from the dress-up one: a
// picture 90 wide with a record of 108 is scaled by 1.2. It does not remove an earlier crown,
// which put_on does beforehand. The group owns the picture, and the pointer returned only refers
// to it.
engine::Image* Dressup::draw_makeup_crown(const std::string& f) {
    DressupModel* layers = model();
    engine::Group* group = layers ? layers->crown_group.get() : nullptr;
    const auto size = ctx_.render.record_size(catalogues::dressup, f);
    const auto centre = ctx_.render.record_centre(catalogues::dressup, f);
    if (!group || !size || !centre)
        return nullptr;
    auto crown = ctx_.render.new_image(catalogues::makeup, f);
    if (!crown)
        return nullptr;
    // Its own size in the dress-up layout, not the hair's scale.
    crown->set_scale(crown->width() > 0 ? size->x / crown->width() : 1,
                     crown->height() > 0 ? size->y / crown->height() : 1);
    crown->set_position(centre->x, centre->y);
    return group->insert(std::move(crown));
}

}  // namespace makeover
