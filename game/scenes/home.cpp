/*
 * Builds the home view, turns a touch on a model button into a chosen model and a move to the spa,
 * and clears up when the view goes. Each model button carries its model's name as attached data,
 * so one touch routine serves all of them. Pictures go through add_picture, which gives them to
 * the view and hands back a plain pointer, or null when there is no image. The pulse timer is held
 * by the scene and not by the view, so destroy cancels it separately.
 */
#include "game/scenes/home.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover {

namespace {

constexpr engine::Color privacy_text_color{1, 1, 1, 1};
// The alpha of 0.8 lets a little of what lies behind the button show through.
constexpr engine::Color privacy_fill_color{0.58f, 0.71f, 0.98f, 0.8f};
constexpr engine::Color privacy_stroke_color{0.5f, 0.5f, 0.5f, 1};

}  // namespace

class Home::Scene : public engine::Scene {
  public:
    explicit Scene(App& app) : app_(app) {}

    void create(engine::Group& view, const engine::SceneParams&) override {
        app_.analytics_library().set_screen("home scene");
        app_.analytics_library().log_event("scene", "view");
        build(view);
        // Added after build has brought the view to the front, which makes the button the view's
        // last child and draws it over the other pictures.
        add_privacy_policy(view);
    }

    void hide(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::will)
            app_.ads_library().hide_ads();
    }

    void destroy(engine::Group& view) override {
        // The count is taken before the clearing, while the children are still there.
        app_.log("Removing scene objects... " + std::to_string(view.child_count()));
        Render::clear_display_group(&view);
        // The handle is still empty here when the google button was drawn or the picture was
        // missing, as no timer was started in those cases.
        app_.engine().timers().cancel(pulse_timer_);
        const std::string current = app_.engine().scenes().current_name();
        if (!current.empty())
            app_.log("Removed scene objects " + current);
    }

  private:
    void build(engine::Group& view) {
        app_.game_config().clean_up_scenes();
        add_picture(view, "background");
        if (auto stars = app_.particle_effects().new_emitter("sky_stars.json")) {
            stars->set_position(0, 0);
            view.insert(std::move(stars));
        }
        const auto& config = app_.game_config();
        // Insertion order is drawing order: where they overlap, model 2 lies over model 3, and
        // model 3 over model 1.
        for (const auto* model : {&config.model1_name, &config.model3_name, &config.model2_name})
            add_picture(view, "model_" + *model);
        // The buttons follow all the models, so no model covers a button. A missing button picture
        // costs only that one button.
        for (const auto* model : {&config.model2_name, &config.model3_name, &config.model1_name})
            if (auto* button = add_picture(view, "button_" + *model))
                attach_model_selection(*button, *model);
        add_picture(view, "title");
        add_more_games_entry(view);
        view.to_front();
    }

    engine::Image* add_picture(engine::Group& view, const std::string& name) {
        auto image = app_.render().new_positioned_image(scene_name, name);
        return image ? view.insert(std::move(image)) : nullptr;
    }

    void attach_model_selection(engine::Image& button, const std::string& model) {
        button.attach<ModelButton>().model_name = model;
        // The handler is stored on the button it refers to, so the captured reference lasts as
        // long as the handler does.
        button.on_touch = [this, &button](const engine::TouchEvent& e) {
            on_model_touch(button, e);
            return false;
        };
    }

    void on_model_touch(engine::Image& button, const engine::TouchEvent& e) {
        auto& input = app_.engine().input();
        if (e.phase == engine::TouchPhase::began) {
            input.set_focus(&button);
            button.set_scale(pressed_scale, pressed_scale);
            return;
        }
        if (e.phase == engine::TouchPhase::moved)
            return;
        // Phases other than began and moved end up here, so the focus is given back and the 0.9
        // scale undone before the choice is made.
        input.release_focus();
        button.set_scale(1, 1);
        choose_model(button.data<ModelButton>()->model_name);
    }

    void choose_model(const std::string& model) {
        auto& config = app_.game_config();
        // The name is set first, so both resets below run with the new model already selected.
        config.selected_model_name = model;
        config.makeup_reinit();
        config.dressup_reload();
        app_.audio_library().play_audio("voice_" + model);
        app_.ads_scene().show_ad_and_continue("spa", "home", false);
        app_.analytics_library().log_event("home", "character_selected", {{"name", model}});
    }

    void add_more_games_entry(engine::Group& view) {
        if (app_.helper_library().store == "google") {
            add_more_games_button(view);
            return;
        }
        auto* picture = add_picture(view, "more_games_zestwick");
        if (!picture)
            return;
        picture->on_tap = [this](const engine::TapEvent&) {
            app_.top_menu().more_games_tap();
            return true;
        };
        auto& effects = app_.effects();
        // The callback looks the picture up through its handle on each tick and does nothing once
        // the picture is gone. It captures the effects and not the scene. The period of 1010 is 10
        // more than twice the half time of 500 handed to the effect.
        pulse_timer_ = app_.engine().timers().start_for(
            picture->handle(), pulse_period,
            [&effects, target = picture->handle()](const engine::TimerEvent&) {
                if (auto* p = target.get())
                    effects.scale_and_return(*p, pulse_half_time, pulse_scale, pulse_scale);
            },
            0);
    }

    void add_more_games_button(engine::Group& view) {
        auto button = app_.more_games_button().draw_button();
        button->set_scale(google_button_scale, google_button_scale);
        // The button takes the centre recorded for the picture it stands in for; without a record
        // it stays where draw_button put it.
        if (auto info = app_.render().get_image_info(scene_name, "more_games_zestwick"))
            button->set_position(info->at("center_x").get<double>(),
                                 info->at("center_y").get<double>());
        button->on_tap = [this](const engine::TapEvent&) {
            app_.top_menu().more_games_tap();
            return true;
        };
        view.insert(std::move(button));
    }

    void add_privacy_policy(engine::Group& view) {
        auto button = app_.helper_library().show_privacy_policy("left", "top", [this] {
            app_.analytics_library().log_event("home", "privacy_policy");
        });
        // The text and the background are checked separately, so a button that lacks one still
        // gets the colours of the other.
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

    App& app_;
    engine::Handle<engine::Timer> pulse_timer_;
};

// The factory captures this Home, which must therefore outlive every use the scene manager makes
// of it.
Home::Home(App& app) : app_(app) {
    app.engine().scenes().register_scene(scene_name,
                                         [this] { return std::make_unique<Scene>(app_); });
}

}  // namespace makeover
