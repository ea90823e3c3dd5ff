/*
 * Assembles the dress-up scene and takes it down again. Building first puts the parts into the
 * view and keeps handles to them, then dresses the model through those handles. The order of
 * insertion decides what covers what, and the side menu is fitted last because its limit is the
 * category bar's top edge. The menu's arrows lead to the capture for the show scene or back to the
 * makeup scene.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/top_menu.hpp"
#include "game/names.hpp"
#include "game/scenes/banner_room.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

Dressup::Dressup(const SceneContext& ctx)
    : GameScene(ctx, {.screen_name = "dressup scene",
                      .catalogue = catalogues::dressup,
                      .next_catalogue = catalogues::show,
                      .greeting = "voice_fashionable",
                      .greeting_delay_ms = greeting_delay_ms,
                      .banner_key = "banner_dressup"}),
      accessory_menu(ctx.side_menu) {}

// set_selected finds the layers through model_group, which show_scene sets, so the two calls
// cannot change places.
void Dressup::build(engine::Group& view, const engine::SceneParams&) {
    show_scene(view);
    set_selected();
}

void Dressup::show_scene(engine::Group& view) {
    draw_backdrop(view, catalogues::dressup);
    if (auto model = draw_model())
        model_group = view.insert(std::move(model))->handle_as<engine::Group>();
    if (engine::Group* model = model_group.get()) {
        const std::string head = "head_" + ctx_.game_config.selected_model_name + ".png";
        // The head is found by the key draw_head gave it. The whole model moves with it, so
        // clothes added to its layers later are shifted too; without a head the model stays where
        // it is.
        for (size_t i = 0; i < model->child_count(); ++i)
            if (model->child_at(i)->key == head)
                keep_face_below_banner(ctx_, *model, *model->child_at(i));
    }
    engine::Group* menu = view.insert(accessory_menu.draw_side_menu({}));
    category_bar = view.insert(create_dressup_menu())->handle_as<engine::Group>();
    // The bar has to be in the view before its top edge is measured here.
    keep_side_menu_below_top_row(ctx_, *menu, category_bar->content_bounds().y_min);
    draw_top_menu(view, {.on_next_tap = while_alive([this] { capture_full_model(); }),
                         .on_previous_tap = while_alive([this] { go_makeup(); }),
                         .on_reload_tapped = while_alive([this] { reload(); })});
    // Kept hidden and stopped until play_apply_item places and starts it. If it cannot be made,
    // the handle stays empty and items are put on without the effect.
    if (auto effect = ctx_.particle_effects.new_emitter("apply_item.json")) {
        effect->set_alpha(0);
        effect->stop();
        apply_item_effect = view.insert(std::move(effect))->handle_as<engine::Emitter>();
    }
    // The emitter went in after the top menu, which is therefore raised above it again.
    if (engine::Group* top = ctx_.top_menu.top_menu_group.get())
        top->to_front();
    // A tap nothing else took, outside the open side menu, closes it.
    view.on_tap = while_alive(
        [this](const engine::TapEvent& e) { return accessory_menu.close_on_tap_outside(e); });
}

void Dressup::tear_down(engine::Group& view) {
    // The handles are let go before the view is cleared, so that model() answers null from here
    // on.
    model_group.reset();
    creature_group.reset();
    category_bar.reset();
    apply_item_effect.reset();
    clear_view(view);
}

// Null until the model stands in the view, and again after tear_down; the callers check for it.
DressupModel* Dressup::model() const {
    engine::Group* group = model_group.get();
    return group ? group->data<DressupModel>() : nullptr;
}

void Dressup::go_makeup() {
    go_to(scene_names::makeup);
}

void Dressup::reload() {
    // The top menu rebuilds the scene itself once the look is reset.
    ctx_.game_config.dressup_reload();
}

void Dressup::log_event(const std::string& action, const Table& parameters) {
    ctx_.analytics_library.log_event("dressup", action, parameters);
}

}  // namespace makeover
