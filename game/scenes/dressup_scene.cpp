/*
 * Runs a dress-up scene directly on the scene manager's calls: create reports the screen, starts
 * the greeting, draws the view and dresses the model, show and hide handle the banner, and destroy
 * ends the scene. The alive_ token links these steps, since hooks handed to longer-lived objects
 * check it before they use the scene. Display objects belong to the view, and the scene reaches
 * them through handles that may be empty.
 */
#include "game/scenes/dressup_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover {

DressupScene::DressupScene(App& app) : accessory_menu(app), app_(app) {}

void DressupScene::create(engine::Group& view, const engine::SceneParams&) {
    // Made before anything is drawn, because the hooks handed out in show_scene depend on it. Each
    // entry gets a new token.
    alive_ = std::make_shared<char>(0);
    app_.analytics_library().set_screen("dressup scene");
    app_.analytics_library().log_event("scene", "view");
    // The greeting belongs to the audio module: it plays even when the scene has gone.
    app_.audio_library().play_audio_delayed("voice_fashionable", greeting_delay_ms, true);
    app_.game_config().clean_up_scenes();
    show_scene(view);
    // Needs the layers of the model that show_scene has just drawn.
    set_selected();
}

// Inserts from back to front: background, stars, model, side menu, category bar, top menu. A
// background, emitter or model that cannot be made is skipped and the rest is still drawn.
void DressupScene::show_scene(engine::Group& view) {
    if (auto background = app_.render().new_positioned_image(scene_table, "background"))
        view.insert(std::move(background));
    if (auto stars = app_.particle_effects().new_emitter("sky_stars.json")) {
        stars->start();
        view.insert(std::move(stars));
    }
    if (auto model = draw_model())
        model_group = view.insert(std::move(model))->handle_as<engine::Group>();
    SideMenuSettings settings;
    settings.items_x_adj_perc = 0.7;
    view.insert(accessory_menu.draw_side_menu(settings));
    category_bar = view.insert(create_dressup_menu())->handle_as<engine::Group>();
    draw_top_menu(view);
    if (auto effect = app_.particle_effects().new_emitter("apply_item.json")) {
        // Kept hidden and stopped until an item is put on.
        effect->set_alpha(0);
        effect->stop();
        apply_item_effect = view.insert(std::move(effect))->handle_as<engine::Emitter>();
    }
    // Brought forward again because the effect went in after it.
    if (engine::Group* top = app_.top_menu().top_menu_group.get())
        top->to_front();
}

// The menu belongs to the app, not to this scene, so its three hooks are set anew on every entry,
// before the menu is drawn.
void DressupScene::draw_top_menu(engine::Group& view) {
    auto& menu = app_.top_menu();
    menu.on_reload_tapped = while_alive([this] { reload(); });
    menu.on_next_tap = while_alive([this] { capture_full_model(); });
    menu.on_previous_tap = while_alive([this] { go_makeup(); });
    auto top = menu.draw_menus("home");
    top->insert(menu.draw_navigation_menu("both"));
    view.insert(std::move(top));
}

void DressupScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    // Acting in the will phase alone keeps the banner from being requested a second time when the
    // other phase arrives.
    if (phase != engine::ScenePhase::will)
        return;
    app_.top_menu().attach_banner_load_shift_down();
    app_.ads_library().show_banner_key("banner_dressup", "smart_banner", "right", "top");
}

void DressupScene::hide(engine::ScenePhase phase) {
    // Ads are hidden as the scene starts to leave, not once it has gone.
    if (phase == engine::ScenePhase::will)
        app_.ads_library().hide_ads();
}

void DressupScene::destroy(engine::Group& view) {
    // Every hook and handler this scene handed out checks this before it touches the scene.
    alive_.reset();
    // The handles are dropped before the view's objects go, so model() already answers null while
    // the view is being cleared.
    model_group.reset();
    creature_group.reset();
    category_bar.reset();
    apply_item_effect.reset();
    view.clear();
    const std::string current = app_.engine().scenes().current_name();
    // With no current scene the name is empty and there is nothing to log.
    if (!current.empty())
        app_.log("removed " + current);
}

DressupModel* DressupScene::model() const {
    engine::Group* group = model_group.get();
    return group ? group->data<DressupModel>() : nullptr;
}

void DressupScene::go_makeup() {
    // A refused change leaves the player in this scene, with only a log line to tell of it.
    if (!app_.engine().scenes().go_to("makeup", engine::SceneEffect::fade,
                                      app_.game_config().scene_fade_time))
        app_.log("Scene not available: makeup");
}

void DressupScene::reload() {
    // The top menu rebuilds the scene itself once the look is reset.
    app_.game_config().dressup_reload();
}

void DressupScene::log_event(const std::string& action, const Table& parameters) {
    app_.analytics_library().log_event(scene_table, action, parameters);
}

// Empty only if the record itself is missing. A missing field counts as 0, so a record with
// center_x 320 and no center_y gives (320, 0).
std::optional<engine::Point> DressupScene::record_centre(const std::string& scene,
                                                         const std::string& name) {
    auto info = app_.render().get_image_info(scene, name);
    if (!info)
        return std::nullopt;
    return engine::Point{info->value("center_x", 0.0), info->value("center_y", 0.0)};
}

// The point carries a size: x is the width and y the height, each 0 if the record lacks it.
std::optional<engine::Point> DressupScene::record_size(const std::string& scene,
                                                       const std::string& name) {
    auto info = app_.render().get_image_info(scene, name);
    if (!info)
        return std::nullopt;
    return engine::Point{info->value("img_width_px", 0.0), info->value("img_height_px", 0.0)};
}

}  // namespace makeover
