/*
 * Takes the scene from its building to its clearing and handles the ways out of it. build fixes
 * the model's name and show_scene then stacks backdrop, model, desk, menu and powder effect.
 * Pictures needed later are held once the entry has finished, and tear_down lets them go and puts
 * the desk state back to its first page.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/banner_room.hpp"
#include "game/scenes/spa/spa.hpp"

namespace makeover {

Spa::Spa(const SceneContext& ctx)
    : DeskScene(ctx,
                {.screen_name = "spa scene",
                 .catalogue = catalogues::spa,
                 .next_catalogue = catalogues::makeup,
                 .greeting = "voice_time",
                 .greeting_delay_ms = greeting_delay_ms,
                 .banner_key = "banner_spa"},
                spa_desk_sets()) {}

void Spa::build(engine::Group& view, const engine::SceneParams&) {
    // Must be set before show_scene, because the model, eyebrow hair and eyelid picture names are
    // all put together from it.
    model_ = ctx_.game_config.selected_model_name;
    show_scene(view);
}

void Spa::show(engine::ScenePhase phase, const engine::SceneParams& params) {
    // Once the entry is over, so that its own pictures have the decoders to themselves.
    if (phase == engine::ScenePhase::did) {
        hold_eyelids();
        hold_page_canvases();
    }
    GameScene::show(phase, params);
}

void Spa::show_scene(engine::Group& view) {
    draw_backdrop(view, catalogues::spa);
    if (auto model = draw_model())
        model_group = view.insert(std::move(model))->handle_as<engine::Group>();
    // Needs both handles, which draw_model and the insert above have just filled; either one is
    // empty if its part was not made.
    if (engine::Group* model = model_group.get(); model && face_issues_group)
        keep_face_below_banner(ctx_, *model, *face_issues_group.get());
    if (auto desk = draw_desk_and_items())
        view.insert(std::move(desk));

    draw_top_menu(view, {.on_next_tap = while_alive([this] { go_makeup(); }),
                         .on_previous_tap = while_alive([this] { go_home(); }),
                         .on_reload_tapped = while_alive([this] { reload(); })});

    if (auto magic = ctx_.particle_effects.new_emitter("powder_effect_crown.json")) {
        // Stays stopped in the middle of the content area until the powder has been used;
        // powder_magic_is_playing is reset below to match.
        magic->stop();
        const auto& screen = ctx_.screen;
        magic->set_position(screen.content_width / 2, screen.content_height / 2);
        powder_magic = view.insert(std::move(magic))->handle_as<engine::Emitter>();
    }
    powder_magic_is_playing = false;
}

// Page index 1 and the first set name belong together: wash chooses which issue to fade by that
// name, so the two must be reset as a pair.
void Spa::tear_down(engine::Group& view) {
    current_item_set_index = 1;
    current_itemset_name = item_names.front();
    slide_min_speed = 3;
    // Has to run before clear_view, since it works on the canvas and its layer while they still
    // exist.
    remove_current_makeup();
    // Dropping the holds ends the scene's claim on the decoded eyelids and canvases.
    eyelids_ahead_.clear();
    canvases_ahead_.clear();
    model_group.reset();
    low_nav_group.reset();
    clear_view(view);
}

void Spa::go_makeup() {
    ctx_.ads_scene.show_ad_and_continue(scene_names::makeup, "spa", true);
}

void Spa::go_home() {
    go_to(scene_names::home);
}

void Spa::reload() {
    // The top menu rebuilds the scene itself.
}

void Spa::spa_roll() {
    ctx_.game_config.play_random(ctx_.game_config.spa_voiceovers);
}

void Spa::mask_roll() {
    ctx_.game_config.play_random_specific("voice_masks");
}

double Spa::content_width() const {
    return ctx_.screen.actual_content_width();
}

}  // namespace makeover
