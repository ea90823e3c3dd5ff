/*
 * Runs the makeup scene's life from creation to teardown. create builds the view, then restores
 * the recorded makeup into it; show and hide handle the banner; destroy cuts off deferred actions,
 * unregisters the canvases and empties the view. painted_slots is the table shared by saving,
 * restoring, deleting and unregistering: it ties each canvas to its temporary file, its recorded
 * name, its layer and its side.
 */
#include "game/scenes/makeup_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover {

namespace {

std::string temp_file(App& app, const std::string& stem) {
    return stem + app.render().image_suffix + ".png";
}

}  // namespace

// The file names are settled once here, so that saving, restoring and deleting agree on them for
// as long as the scene object lives.
MakeupScene::MakeupScene(App& app)
    : saved_lipstick_file_name(temp_file(app, "lipstick_makeup_temp")),
      saved_blush_right_file_name(temp_file(app, "blush_makeup_right_temp")),
      saved_blush_left_file_name(temp_file(app, "blush_makeup_left_temp")),
      saved_mascara_right_file_name(temp_file(app, "mascara_makeup_right_temp")),
      saved_mascara_left_file_name(temp_file(app, "mascara_makeup_left_temp")),
      saved_eyeshadow_right_file_name(temp_file(app, "eyeshadow_makeup_right_temp")),
      saved_eyeshadow_left_file_name(temp_file(app, "eyeshadow_makeup_left_temp")),
      saved_eyeliner_right_file_name(temp_file(app, "eyeliner_makeup_right_temp")),
      saved_eyeliner_left_file_name(temp_file(app, "eyeliner_makeup_left_temp")),
      accessory_menu(app),
      app_(app) {}

void MakeupScene::create(engine::Group& view, const engine::SceneParams&) {
    // A new token for each creation; destroy drops it, which marks the actions started under it as
    // out of date.
    alive_ = std::make_shared<char>(0);
    // Must be set before show_scene, because draw_model builds the body and head picture names
    // from it.
    model_ = app_.game_config().selected_model_name;
    // The greeting belongs to the audio module: it plays even when the scene has gone.
    app_.audio_library().play_audio_delayed("voice_experimenting", greeting_delay_ms, true);
    app_.analytics_library().set_screen("makeup scene");
    app_.analytics_library().log_event("scene", "view");
    app_.game_config().clean_up_scenes();
    show_scene(view);
    // Comes after show_scene, since it draws into the groups that draw_model has just created.
    set_selected();
}

// A background or star emitter that cannot be made is left out and the rest of the scene is still
// built.
void MakeupScene::show_scene(engine::Group& view) {
    if (auto background = app_.render().new_positioned_image(scene_table, "background"))
        view.insert(std::move(background));
    if (auto stars = app_.particle_effects().new_emitter("sky_stars.json")) {
        stars->start();
        view.insert(std::move(stars));
    }
    model_group = view.insert(draw_model())->handle_as<engine::Group>();
    view.insert(draw_desk_and_items());
    SideMenuSettings settings;
    settings.items_x_adj_perc = side_menu_items_x_adj_perc;
    view.insert(accessory_menu.draw_side_menu(settings));
    draw_top_menu(view);
    view.to_front();
}

void MakeupScene::draw_top_menu(engine::Group& view) {
    auto& menu = app_.top_menu();
    // The menu belongs to the app and can outlive this scene, so each callback is wrapped in
    // while_alive.
    menu.on_next_tap = while_alive([this] { capture_head(); });
    menu.on_previous_tap = while_alive([this] { go_spa(); });
    menu.on_reload_tapped = while_alive([this] { reload(); });
    auto top = menu.draw_menus("home");
    top->insert(menu.draw_navigation_menu("both"));
    view.insert(std::move(top));
}

// Acts on the will phase alone, so the banner is requested once per showing.
void MakeupScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    if (phase != engine::ScenePhase::will)
        return;
    app_.top_menu().attach_banner_load_shift_down();
    app_.ads_library().show_banner_key("banner_makeup", "smart_banner", "right", "top");
}

void MakeupScene::hide(engine::ScenePhase phase) {
    if (phase == engine::ScenePhase::will)
        app_.ads_library().hide_ads();
}

void MakeupScene::destroy(engine::Group& view) {
    // Every deferred action this scene started checks this before it touches the scene.
    alive_.reset();
    model_group.reset();
    low_nav_group.reset();
    // The scene object can be created again, so the page and the slide speed go back to their
    // starting values.
    current_item_set_index = 1;
    slide_min_speed = 3;
    // Has to come before the view is cleared, while the handles still lead to live canvases.
    unregister_canvases();
    view.clear();
    const std::string current = app_.engine().scenes().current_name();
    app_.log("removed " + current);
}

// Only the canvas handles are emptied. The chosen names stay in the makeover state, which is how
// the next create knows what to restore.
void MakeupScene::unregister_canvases() {
    for (const PaintedSlot& slot : painted_slots()) {
        if (PaintCanvas* canvas = slot.canvas->get())
            app_.painted_image().unregister_image(*canvas);
        slot.canvas->reset();
    }
}

// The entries point into this scene and the game config and own nothing, so the array is built
// afresh on each call. The order matters: set_selected picks entries by index, with lipstick at 0,
// then blush, mascara, eye shadow and eyeliner, each right before left.
std::array<MakeupScene::PaintedSlot, 9> MakeupScene::painted_slots() {
    auto& state = app_.game_config();
    return {{
        {&saved_lipstick, &saved_lipstick_file_name, &state.selected_lipstick_file_name,
         &lips_group, ""},
        {&saved_blush_right, &saved_blush_right_file_name, &state.selected_blush_right_file_name,
         &blush_group, "right"},
        {&saved_blush_left, &saved_blush_left_file_name, &state.selected_blush_left_file_name,
         &blush_group, "left"},
        {&saved_mascara_right, &saved_mascara_right_file_name,
         &state.selected_mascara_right_file_name, &eyelashes_group, "right"},
        {&saved_mascara_left, &saved_mascara_left_file_name, &state.selected_mascara_left_file_name,
         &eyelashes_group, "left"},
        {&saved_eyeshadow_right, &saved_eyeshadow_right_file_name,
         &state.selected_eyeshadow_right_file_name, &eyeshadow_group, "right"},
        {&saved_eyeshadow_left, &saved_eyeshadow_left_file_name,
         &state.selected_eyeshadow_left_file_name, &eyeshadow_group, "left"},
        {&saved_eyeliner_right, &saved_eyeliner_right_file_name,
         &state.selected_eyeliner_right_file_name, &eyeliner_group, "right"},
        {&saved_eyeliner_left, &saved_eyeliner_left_file_name,
         &state.selected_eyeliner_left_file_name, &eyeliner_group, "left"},
    }};
}

}  // namespace makeover
