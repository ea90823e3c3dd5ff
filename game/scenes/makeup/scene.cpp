/*
 * Sets the makeup scene up, takes it down, and maps a layer and side to its canvas. build notes
 * the chosen model, shows the view and then restores the saved choices into the groups just made.
 * tear_down releases the canvases before the view is cleared. The path to a canvas runs from layer
 * to group, from group to its MakeupLayer fields, and from side to handle.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/banner_room.hpp"
#include "game/scenes/makeup/makeup.hpp"

namespace makeover {

engine::Handle<PaintCanvas>& MakeupLayer::canvas(Side side) {
    switch (side) {
        case Side::right:
            return right_current_makeup;
        case Side::left:
            return left_current_makeup;
        case Side::none:
            break;
    }
    return current_makeup;
}

// The page names double as keys: a remover carries its page's name, and erased_on in the tools
// compares it with these spellings.
Makeup::Makeup(const SceneContext& ctx)
    : DeskScene(ctx,
                {.screen_name = "makeup scene",
                 .catalogue = catalogues::makeup,
                 .next_catalogue = catalogues::dressup,
                 .greeting = "voice_experimenting",
                 .greeting_delay_ms = greeting_delay_ms,
                 .banner_key = "banner_makeup"},
                {"hair_contacts", "eyeliner", "eyeshadow_blush", "mascara", "lipstick",
                 "necklace_earrings", "crown"}),
      accessory_menu(ctx.side_menu) {}

void Makeup::build(engine::Group& view, const engine::SceneParams&) {
    // Picture names in draw_model are built from this, so it comes before show_scene.
    model_ = ctx_.game_config.selected_model_name;
    show_scene(view);
    set_selected();
}

void Makeup::show_scene(engine::Group& view) {
    draw_backdrop(view, catalogues::makeup);
    model_group = view.insert(draw_model())->handle_as<engine::Group>();
    view.insert(draw_desk_and_items());
    if (engine::Group* model = model_group.get(); model && head)
        keep_face_below_banner(ctx_, *model, *head.get());
    keep_side_menu_below_top_row(ctx_, *view.insert(accessory_menu.draw_side_menu({})));
    draw_top_menu(view, {.on_next_tap = while_alive([this] { capture_head(); }),
                         .on_previous_tap = while_alive([this] { go_spa(); }),
                         .on_reload_tapped = while_alive([this] { reload(); })});
    // A tap nothing else took, outside the open side menu, closes it.
    view.on_tap = while_alive(
        [this](const engine::TapEvent& e) { return accessory_menu.close_on_tap_outside(e); });
    view.to_front();
}

void Makeup::tear_down(engine::Group& view) {
    model_group.reset();
    low_nav_group.reset();
    current_item_set_index = 1;
    slide_min_speed = 3;
    // Canvases are found through the layer groups, so this has to come before the view is cleared.
    unregister_canvases();
    clear_view(view);
}

void Makeup::unregister_canvases() {
    for (const PaintedLayer& row : painted_layers) {
        if (PaintCanvas* c = canvas(row.layer, row.side))
            ctx_.painted_image.unregister_image(*c);
        // Dropping the handle after unregistering makes canvas() answer null for this side.
        if (engine::Group* group = layer_group(row.layer).get())
            if (auto* fields = group->data<MakeupLayer>())
                fields->canvas(row.side).reset();
    }
}

engine::Handle<engine::Group>& Makeup::layer_group(Layer layer) {
    switch (layer) {
        case Layer::lipstick:
            return lips_group;
        case Layer::blush:
            return blush_group;
        case Layer::mascara:
            return eyelashes_group;
        case Layer::eyeshadow:
            return eyeshadow_group;
        case Layer::eyeliner:
            break;
    }
    return eyeliner_group;
}

// Null when the group is gone, has no layer fields, or holds no canvas for the side; callers test
// for it.
PaintCanvas* Makeup::canvas(Layer layer, Side side) {
    engine::Group* group = layer_group(layer).get();
    auto* fields = group ? group->data<MakeupLayer>() : nullptr;
    return fields ? fields->canvas(side).get() : nullptr;
}

std::string Makeup::painted_file_name(const PaintedLayer& row) const {
    // The qualified name is needed: inside the class the plain one finds this member, which hides
    // the free function.
    return makeover::painted_file_name(row, ctx_.render.image_suffix);
}

}  // namespace makeover
