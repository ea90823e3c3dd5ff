/*
 * Builds the view from back to front on creation, requests the banner once the scene has appeared
 * and hides ads when it starts to leave. Callbacks that can outlast the scene are wrapped in
 * while_alive, which keeps a weak pointer to a token made in create and dropped in destroy; after
 * that a wrapped call does nothing and returns a default value. The backdrop has a group of its
 * own, so taps can replace it without disturbing the model and the menu in front.
 */
#include "game/scenes/show_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover {

ShowScene::ShowScene(App& app) : app_(app) {}

void ShowScene::create(engine::Group& view, const engine::SceneParams& params) {
    // Must come before show_scene: while_alive takes its weak pointer at the moment of wrapping,
    // so a callback wrapped earlier would count as expired from the start.
    alive_ = std::make_shared<char>(0);
    cur_background_index = 1;
    app_.analytics_library().set_screen("show scene");
    app_.analytics_library().log_event("scene", "view");
    // The greeting belongs to the audio module: it plays even when the scene has gone.
    app_.audio_library().play_audio_delayed("voice_day", greeting_delay_ms, true);
    app_.game_config().clean_up_scenes();
    show_scene(view, params);
}

void ShowScene::show_scene(engine::Group& view, const engine::SceneParams& params) {
    background_group = view.add<engine::Group>()->handle_as<engine::Group>();
    // Naming the backdrop leaves the cycle index at 1, so the taps that follow show home, dressup,
    // show, and then home again.
    set_background(std::string(scene_table));
    read_size(params);
    if (auto picture = draw_girl())
        girl = view.insert(std::move(picture))->handle_as<engine::Image>();
    draw_top_menu(view);
}

void ShowScene::read_size(const engine::SceneParams& params) {
    const auto width = params.find("width"), height = params.find("height");
    // A size is accepted only as a complete pair of numbers; a missing or non-numeric height sends
    // both values to the layout.
    if (params.is_object() && width != params.end() && height != params.end() &&
        width->is_number() && height->is_number()) {
        final_girl_width = width->get<double>();
        final_girl_height = height->get<double>();
        return;
    }
    // Entered without the dress-up scene's size: the layout's own size of the model.
    if (auto info = app_.render().get_image_info(scene_table, "girl")) {
        // A field absent from the record counts as 0. With no record at all, both sizes keep their
        // previous values, which start at 0.
        final_girl_width = info->value("img_width_px", 0.0);
        final_girl_height = info->value("img_height_px", 0.0);
    }
}

std::unique_ptr<engine::Image> ShowScene::draw_girl() {
    const std::string& name = app_.game_config().dressup_full_load;
    auto picture = app_.engine().assets().new_image(name, final_girl_width, final_girl_height,
                                                    engine::Assets::Dir::temp);
    // Without a picture, show_scene inserts nothing and the girl handle stays empty.
    if (!picture)
        return nullptr;
    picture->file_name = name;
    if (auto info = app_.render().get_image_info(scene_table, "girl"))
        picture->set_position(info->value("center_x", 0.0), info->value("center_y", 0.0));
    return picture;
}

void ShowScene::draw_top_menu(engine::Group& view) {
    // The menu belongs to the app, so these hooks outlast the scene that set them; the wrapping
    // makes them harmless no-ops after destroy.
    auto& menu = app_.top_menu();
    menu.on_next_tap = while_alive([this] { gohome(); });
    menu.on_previous_tap = while_alive([this] { godressup(); });
    auto top = menu.draw_menus("home");
    top->insert(draw_background_button());
    top->insert(menu.draw_navigation_menu("both"));
    view.insert(std::move(top));
}

void ShowScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    // The will phase is skipped, so the banner is not requested while the scene is still fading
    // in.
    if (phase != engine::ScenePhase::did)
        return;
    app_.top_menu().attach_banner_load_shift_down();
    app_.ads_library().show_banner_key("banner_show", "smart_banner", "right", "top");
}

void ShowScene::hide(engine::ScenePhase phase) {
    // Acts on the phase before the transition out, so the banner does not linger over the fade.
    if (phase == engine::ScenePhase::will)
        app_.ads_library().hide_ads();
}

void ShowScene::destroy(engine::Group&) {
    // The alert's answer and the menu's hooks check this before they touch the scene.
    alive_.reset();
    background_group.reset();
    girl.reset();
}

void ShowScene::set_background(const std::optional<std::string>& scene) {
    engine::Group* group = background_group.get();
    if (!group)
        return;
    // Each call adds a new backdrop and a new star emitter; without clearing first, they would
    // pile up tap after tap.
    Render::clear_display_group(group);
    std::string table;
    if (scene) {
        table = *scene;
    } else {
        // After the third entry the index stands at 4, past the end of the list, and is brought
        // back to 1 here before it is used.
        if (cur_background_index > backgrounds.size())
            cur_background_index = 1;
        table = backgrounds[cur_background_index - 1];
        ++cur_background_index;
    }
    if (auto backdrop = app_.render().new_positioned_image(table, "background"))
        group->insert(std::move(backdrop));
    // Added after the backdrop so that the stars are drawn over it. Either one can be missing
    // without holding up the other.
    if (auto stars = app_.particle_effects().new_emitter("sky_stars.json")) {
        stars->start();
        group->insert(std::move(stars));
    }
}

bool ShowScene::menu_background_tap() {
    set_background(std::nullopt);
    return true;
}

std::unique_ptr<engine::Group> ShowScene::draw_background_button() {
    auto button = std::make_unique<engine::Group>();
    if (auto icon = app_.render().new_image("misc", "icon_change_background"))
        button->insert(std::move(icon));
    button->set_position(app_.engine().screen().content_width - button_inset, button_inset);
    // A live tap answers true; once the scene has gone, the wrapper answers false, the default for
    // bool.
    button->on_tap = while_alive([this](const engine::TapEvent&) { return menu_background_tap(); });
    return button;
}

void ShowScene::godressup() {
    go_to("dressup");
}

void ShowScene::gohome() {
    engine::AlertRequest alert;
    alert.title = "Start over";
    alert.message = "Would you like to start over? You will lose your changes.";
    alert.buttons = {"OK", "Cancel"};
    // Button 1 is OK, the first in the list; another number leaves the scene as it is.
    app_.engine().platform().show_alert(std::move(alert), while_alive([this](int button) {
                                            if (button == 1)
                                                go_to("home");
                                        }));
}

void ShowScene::go_to(const std::string& scene) {
    // A refused change comes back as false and is just logged, so the player stays in this scene.
    if (!app_.engine().scenes().go_to(scene, engine::SceneEffect::fade,
                                      app_.game_config().scene_fade_time))
        app_.log("Scene not available: " + scene);
}

}  // namespace makeover
