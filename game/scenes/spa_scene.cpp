/*
 * Builds the spa scene's display tree and takes it down again. create() makes a fresh life token
 * and hands over to show_scene(), which inserts the background, stars, model, desk, menu and
 * powder emitter in that order. The scene keeps handles to the model and the emitter, so a part
 * that could not be made is just left out. destroy() ends the token first and then puts the
 * item-set fields back to their first values.
 */
#include "game/scenes/spa_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/spa_links.hpp"

namespace makeover {

namespace {
constexpr const char* scene_table = "spa";
}

SpaScene::SpaScene(App& app) : app_(app) {}

void SpaScene::create(engine::Group& view, const engine::SceneParams&) {
    // Needed before show_scene(), because the menu hooks made there are tied to this token.
    alive_ = std::make_shared<char>(0);
    model_ = app_.game_config().selected_model_name;
    // The greeting belongs to the audio module: it plays even when the scene has gone.
    app_.audio_library().play_audio_delayed("voice_time", greeting_delay_ms, true);
    spa_links::log_screen(app_, "spa scene");
    spa_links::log_event(app_, "scene", "view");
    app_.game_config().clean_up_scenes();
    show_scene(view);
}

void SpaScene::show_scene(engine::Group& view) {
    auto& render = app_.render();
    if (auto background = render.new_positioned_image(scene_table, "background"))
        view.insert(std::move(background));
    if (auto stars = app_.particle_effects().new_emitter("sky_stars.json")) {
        stars->start();
        view.insert(std::move(stars));
    }
    if (auto model = draw_model())
        model_group = view.insert(std::move(model))->handle_as<engine::Group>();
    if (auto desk = draw_desk_and_items())
        view.insert(std::move(desk));

    SpaMenuHooks hooks;
    hooks.on_next_tap = while_alive([this] { go_makeup(); });
    hooks.on_previous_tap = while_alive([this] { go_home(); });
    hooks.on_reload_tapped = while_alive([this] { reload(); });
    spa_links::draw_top_menu(app_, view, std::move(hooks));

    // The emitter is stopped before it is inserted, so no powder falls when the scene opens; the
    // handle in powder_magic and the cleared flag below leave it ready for play_powder_magic().
    if (auto magic = app_.particle_effects().new_emitter("powder_effect_crown.json")) {
        magic->stop();
        const auto& screen = app_.engine().screen();
        magic->set_position(screen.content_width / 2, screen.content_height / 2);
        powder_magic = view.insert(std::move(magic))->handle_as<engine::Emitter>();
    }
    powder_magic_is_playing = false;
}

void SpaScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    if (phase == engine::ScenePhase::will)
        spa_links::show_banner(app_);
}

void SpaScene::hide(engine::ScenePhase phase) {
    if (phase == engine::ScenePhase::will)
        spa_links::hide_banner(app_);
}

void SpaScene::destroy(engine::Group& view) {
    // Every timer and tween this scene started checks this before it touches the scene.
    alive_.reset();
    // These members belong to the scene object, not to the view, so clearing the view would leave
    // them at the last item set reached.
    current_item_set_index = 1;
    current_itemset_name = item_names.front();
    slide_min_speed = 3;
    remove_current_makeup();
    model_group.reset();
    low_nav_group.reset();
    view.clear();
    const std::string current = app_.engine().scenes().current_name();
    if (!current.empty())
        app_.log("removed " + current);
}

// Leaving forwards passes through the ad break, while go_home() changes scene directly and logs a
// refusal.
void SpaScene::go_makeup() {
    spa_links::show_ad_and_continue(app_, "makeup", "spa", true);
}

void SpaScene::go_home() {
    if (!app_.engine().scenes().go_to("home", engine::SceneEffect::fade,
                                      app_.game_config().scene_fade_time))
        app_.log("Scene not available: home");
}

void SpaScene::reload() {
    // The top menu rebuilds the scene itself.
}

void SpaScene::spa_roll() {
    app_.game_config().play_random(app_.game_config().spa_voiceovers);
}

void SpaScene::mask_roll() {
    app_.game_config().play_random_specific("voice_masks");
}

double SpaScene::content_width() const {
    return app_.engine().screen().actual_content_width();
}

}  // namespace makeover
