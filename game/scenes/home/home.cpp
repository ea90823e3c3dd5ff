/*
 * Builds the home scene from back to front and connects its buttons to their actions. Pictures
 * come from the home catalogue through add_picture, which gives null for a missing one, so the
 * scene is drawn without it. A model button carries its model's name as attached data; the touch
 * handler reads it back on release and passes it to choose_model, which resets the look and leaves
 * for the spa. The more-games entry takes one of two forms, and only the picture form starts the
 * pulse timer that tear_down cancels.
 */
#include "game/scenes/home/home.hpp"

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/top_menu.hpp"
#include "game/names.hpp"
#include "game/scenes/backdrop_bleed.hpp"
#include "game/social/more_games_button.hpp"

namespace makeover {

namespace {

constexpr engine::Color privacy_text_color{1, 1, 1, 1};
constexpr engine::Color privacy_fill_color{0.58f, 0.71f, 0.98f, 0.8f};
constexpr engine::Color privacy_stroke_color{0.5f, 0.5f, 0.5f, 1};

}  // namespace

Home::Home(const SceneContext& ctx)
    : GameScene(ctx, {.screen_name = "home scene",
                      .catalogue = catalogues::home,
                      .next_catalogue = catalogues::spa}) {}

// The child count is logged before the view is cleared, while it still tells how much there was to
// remove.
void Home::tear_down(engine::Group& view) {
    ctx_.console.print("Removing scene objects... " + std::to_string(view.child_count()));
    Render::clear_display_group(&view);
    ctx_.timers.cancel(pulse_timer_);
    const std::string current = ctx_.scenes.current_name();
    if (!current.empty())
        ctx_.console.print("Removed scene objects " + current);
}

void Home::build(engine::Group& view, const engine::SceneParams&) {
    if (const auto* background = add_picture(view, "background"))
        bleed_backdrop_to_screen(ctx_.screen, ctx_.render, catalogues::home, "background", view,
                                 *background);
    if (auto stars = ctx_.particle_effects.new_emitter("sky_stars.json")) {
        stars->set_position(0, 0);
        view.insert(std::move(stars));
    }
    const auto& config = ctx_.game_config;
    // Insertion order is drawing order: model 2 comes last and so stands in front where the models
    // overlap. The buttons follow in a loop of their own, so that no model covers a button.
    for (const auto* model : {&config.model1_name, &config.model3_name, &config.model2_name})
        add_picture(view, "model_" + *model);
    for (const auto* model : {&config.model2_name, &config.model3_name, &config.model1_name})
        if (auto* button = add_picture(view, "button_" + *model))
            attach_model_selection(*button, *model);
    add_picture(view, "title");
    add_more_games_entry(view);
    view.to_front();
    add_privacy_policy(view);
}

// The view owns the picture; the returned pointer is only borrowed, and is null when the catalogue
// gives no image.
engine::Image* Home::add_picture(engine::Group& view, const std::string& name) {
    auto image = ctx_.render.new_positioned_image(catalogues::home, name);
    return image ? view.insert(std::move(image)) : nullptr;
}

void Home::attach_model_selection(engine::Image& button, const std::string& model) {
    // Attached before the touch handler is set, because on_model_touch reads this data without a
    // null check.
    button.attach<ModelButton>().model_name = model;
    button.on_touch = [this, &button](const engine::TouchEvent& e) {
        on_model_touch(button, e);
        return false;
    };
}

void Home::on_model_touch(engine::Image& button, const engine::TouchEvent& e) {
    auto& input = ctx_.input;
    if (e.phase == engine::TouchPhase::began) {
        // With the focus held, the end of the touch reaches this button even if the finger has
        // slid off it, so the scale goes from 0.9 back to 1.
        input.set_focus(&button);
        button.set_scale(pressed_scale, pressed_scale);
        return;
    }
    if (e.phase == engine::TouchPhase::moved)
        return;
    input.release_focus();
    button.set_scale(1, 1);
    choose_model(button.data<ModelButton>()->model_name);
}

void Home::choose_model(const std::string& model) {
    auto& config = ctx_.game_config;
    // Set before the two resets, so that whatever they read from the configuration already names
    // the new model.
    config.selected_model_name = model;
    config.makeup_reinit();
    config.dressup_reload();
    ctx_.audio_library.play_audio("voice_" + model);
    ctx_.ads_scene.show_ad_and_continue(scene_names::spa, "home", false);
    ctx_.analytics_library.log_event("home", "character_selected", {{"name", model}});
}

// Both forms lead to the same more_games_tap; they differ in the picture shown and in whether it
// pulses.
void Home::add_more_games_entry(engine::Group& view) {
    // Where the menus carry it as an item, the home scene shows the rotating button instead.
    if (ctx_.helper_library.store_traits().more_games == MoreGamesPlacement::menu_item) {
        add_more_games_button(view);
        return;
    }
    auto* picture = add_picture(view, "more_games_zestwick");
    if (!picture)
        return;
    picture->on_tap = [this](const engine::TapEvent&) {
        ctx_.top_menu.more_games_tap();
        return true;
    };
    auto& effects = ctx_.effects;
    // One pulse takes 500 ms out and 500 ms back, 1000 ms in all, so a period of 1010 ms lets each
    // pulse end before the next begins. The callback holds a handle and not a pointer, so a tick
    // after the picture has gone does nothing.
    pulse_timer_ = ctx_.timers.start_for(
        picture->handle(), pulse_period,
        [&effects, target = picture->handle()](const engine::TimerEvent&) {
            if (auto* p = target.get())
                effects.scale_and_return(*p, pulse_half_time, pulse_scale, pulse_scale);
        },
        0);
}

void Home::add_more_games_button(engine::Group& view) {
    auto button = ctx_.draw_more_games_button();
    button->set_scale(google_button_scale, google_button_scale);
    // The button takes the place the catalogue records for the picture it replaces; with no such
    // record it keeps the position it was made with.
    if (auto centre = ctx_.render.record_centre(catalogues::home, "more_games_zestwick"))
        button->set_position(centre->x, centre->y);
    button->on_tap = [this](const engine::TapEvent&) {
        ctx_.top_menu.more_games_tap();
        return true;
    };
    view.insert(std::move(button));
}

// The callback is handed to the helper library, so it is wrapped to log nothing once the view is
// gone. The colours are set through handles to the button's parts, and a part that is missing is
// passed over.
void Home::add_privacy_policy(engine::Group& view) {
    auto button = ctx_.helper_library.show_privacy_policy(
        "left", "top",
        while_alive([this] { ctx_.analytics_library.log_event("home", "privacy_policy"); }));
    if (auto* parts = button->data<PrivacyPolicyButton>()) {
        if (auto* text = parts->privacy_policy_text.get())
            text->set_color(privacy_text_color);
        if (auto* background = parts->background.get()) {
            background->set_fill_color(privacy_fill_color);
            background->set_stroke(1, privacy_stroke_color);
        }
    }
    view.insert(std::move(button));
}

}  // namespace makeover
