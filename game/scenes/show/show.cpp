/*
 * Shows the captured picture of the model over a backdrop and lets a button step through the
 * backdrops. Building the scene lays down the backdrop group first, then the model, then the top
 * menu, so each is drawn over the one before. The model's size has to be read before her picture
 * is made. The backdrop group is reached through a weak handle, so changing the backdrop does
 * nothing once the group is gone.
 */
#include "game/scenes/show/show.hpp"

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"

namespace makeover {

Show::Show(const SceneContext& ctx)
    : GameScene(ctx, {.screen_name = "show scene",
                      .catalogue = catalogues::show,
                      .greeting = "voice_day",
                      .greeting_delay_ms = greeting_delay_ms,
                      .banner_key = "banner_show",
                      .banner_phase = engine::ScenePhase::did}) {}

void Show::build(engine::Group& view, const engine::SceneParams& params) {
    cur_background_index = 1;
    show_scene(view, params);
    for (const std::string& backdrop : backgrounds)
        backdrops_ahead.push_back(ctx_.render.hold_image(backdrop, "background"));
}

void Show::show_scene(engine::Group& view, const engine::SceneParams& params) {
    background_group = view.add<engine::Group>()->handle_as<engine::Group>();
    set_background(std::string(catalogues::show));
    read_size(params);
    if (auto picture = draw_girl())
        girl = view.insert(std::move(picture))->handle_as<engine::Image>();
    draw_top_menu(view,
                  {.on_next_tap = while_alive([this] { gohome(); }),
                   .on_previous_tap = while_alive([this] { godressup(); })},
                  draw_background_button());
}

// Takes the size from the parameters only when both values are numbers; one alone is ignored. If
// the layout has no record of the model either, the size stays 0 by 0.
void Show::read_size(const engine::SceneParams& params) {
    const auto width = params.find("width"), height = params.find("height");
    if (params.is_object() && width != params.end() && height != params.end() &&
        width->is_number() && height->is_number()) {
        final_girl_width = width->get<double>();
        final_girl_height = height->get<double>();
        return;
    }
    // Entered without the dress-up scene's size: the layout's own size of the model.
    if (auto size = ctx_.render.record_size(catalogues::show, "girl")) {
        final_girl_width = size->x;
        final_girl_height = size->y;
    }
}

// Returns null when the captured file can't be loaded, and the scene then shows without the model.
std::unique_ptr<engine::Image> Show::draw_girl() {
    const std::string& name = ctx_.game_config.dressup_full_load;
    auto picture =
        ctx_.assets.new_image(name, final_girl_width, final_girl_height, engine::Assets::Dir::temp);
    if (!picture)
        return nullptr;
    picture->file_name = name;
    if (auto centre = ctx_.render.record_centre(catalogues::show, "girl"))
        picture->set_position(centre->x, centre->y);
    return picture;
}

void Show::tear_down(engine::Group&) {
    // The view goes with the scene.
    background_group.reset();
    girl.reset();
    backdrops_ahead.clear();
}

void Show::set_background(const std::optional<std::string>& scene) {
    engine::Group* group = background_group.get();
    if (!group)
        return;
    Render::clear_display_group(group);
    if (scene) {
        draw_backdrop(*group, *scene);
        return;
    }
    // The index counts from 1 and names the backdrop to show next. With three backdrops it goes 1,
    // 2, 3 and then 4, which wraps to 1 here on the next tap. Showing a backdrop by name returns
    // earlier and leaves the index alone.
    if (cur_background_index > backgrounds.size())
        cur_background_index = 1;
    draw_backdrop(*group, backgrounds[cur_background_index - 1]);
    ++cur_background_index;
}

bool Show::menu_background_tap() {
    set_background(std::nullopt);
    return true;
}

std::unique_ptr<engine::Group> Show::draw_background_button() {
    auto button = std::make_unique<engine::Group>();
    if (auto icon = ctx_.render.new_image(catalogues::misc, "icon_change_background"))
        button->insert(std::move(icon));
    // Measured from the top right corner: a content width of 320 puts the button at 265, 55.
    button->set_position(ctx_.screen.content_width - button_inset, button_inset);
    button->on_tap = while_alive([this](const engine::TapEvent&) { return menu_background_tap(); });
    return button;
}

void Show::godressup() {
    go_to(scene_names::dressup);
}

void Show::gohome() {
    engine::AlertRequest alert;
    alert.title = "Start over";
    alert.message = "Would you like to start over? You will lose your changes.";
    alert.buttons = {"OK", "Cancel"};
    ctx_.platform.show_alert(std::move(alert), while_alive([this](int button) {
                                 // Only answer 1 goes to the home scene; any other leaves this
                                 // scene as it is.
                                 if (button == 1)
                                     go_to(scene_names::home);
                             }));
}

}  // namespace makeover
