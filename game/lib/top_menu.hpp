// The menu of the working scenes: a button in the top-left corner that unfolds a row of icons to
// the right (home, music, rate) and one downwards (take photo, send e-mail, reload, more games),
// the more-games entry where the store places it, and the next/previous arrows in the top-right
// corner. One shared object: each scene draws a new menu and points the hooks at its own actions.
// What its items open (the dialogs, the store's rating page) comes in as actions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "engine/tweens.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/dialogs.hpp"

namespace engine {
struct Screen;
}

namespace makeover {

class AdsLibrary;
class AnalyticsLibrary;
class AudioLibrary;
class Cutscene;
class HelperLibrary;
class ImgButton;
class Render;
class SceneFlow;
class WayOut;
struct AppstoreRecord;
struct MakeoverState;

// What the menu's items open, handed in where the modules are wired.
struct TopMenuActions {
    std::function<void()> open_more_games;
    std::function<void()> open_send_email;
    // The social panel with the paid edition's record, hiding the menu while it is open.
    std::function<void(AppstoreRecord& record, ExternalControls hidden)> open_social_panel;
    // The store's rating page.
    std::function<void()> rate_game;
    // The rotating more-games button.
    std::function<std::unique_ptr<engine::Group>()> draw_more_games_button;
};

// A menu icon's places when the menu is folded and unfolded.
struct MenuItem : engine::ObjectData {
    std::string item_name;  // "home", "music", "rate", "take_photo", ...
    bool is_child_item = true;
    double collapsed_x = 0, collapsed_y = 0;
    double expanded_x = 0, expanded_y = 0;
    engine::Handle<engine::Tween> transition;
};

class TopMenu {
  public:
    static constexpr double menu_x = 25;
    static constexpr double without_banner_position_y = 25;
    static constexpr double with_banner_position_y = 100;
    static constexpr double item_space_x = 50;
    static constexpr double item_space_y = 50;
    static constexpr double button_size = 46;
    static constexpr double arrow_size = 40;
    static constexpr double menu_tween_time = 300;

    TopMenu(TopMenuActions actions, Render& render, ImgButton& img_button, AudioLibrary& audio,
            AnalyticsLibrary& analytics, AdsLibrary& ads, Cutscene& cutscene, MakeoverState& state,
            HelperLibrary& helper, const WayOut& way_out, const SceneFlow& scene_flow,
            engine::Scenes& scenes, engine::Tweens& tweens, const engine::Screen& screen);

    std::string home_scene_name;
    engine::Handle<engine::Group> top_menu_group;
    engine::Handle<engine::Group> main_menu_group;
    engine::Handle<engine::Group> more_games_icon_group;
    // Handed to a reloaded scene; nothing sets it.
    engine::SceneParams scene_params;

    // Hooks, called after the item's own work (the reload hook before it).
    std::function<void()> on_next_tap;
    std::function<void()> on_previous_tap;
    std::function<void()> on_reload_tapped;
    std::function<void()> on_home_tapped;
    std::function<void()> on_take_photo_tapped;
    std::function<void()> on_rate_tapped;
    std::function<void()> on_music_tapped;
    std::function<void()> on_more_games_tapped;
    std::function<void()> on_send_email_tapped;
    std::function<void(engine::Group& button)> on_expanded_tapped;

    // A new menu at (25, 25), closed, for the scene being built; the scene inserts it.
    std::unique_ptr<engine::Group> draw_menus(const std::string& home_scene);
    // "next", "previous" or "both"; the scene puts the group into `top_menu_group`.
    std::unique_ptr<engine::Group> draw_navigation_menu(const std::string& which);
    void attach_banner_load_shift_down();
    void on_banner_loaded(const AdEvent& event);

    void more_games_tap();
    void home_tap();
    void reload_tap();
    void take_photo_tap();
    void rate_tap();
    void music_tap(engine::Group& button);
    void send_email_tap();
    void expand_event(engine::Group& button);
    void next_scene_tap();
    void prev_scene_tap();

  private:
    bool is_ftu() const;
    bool is_free() const;
    void build_main_menu(engine::Group& main, bool for_show_scene);
    void add_item(engine::Group& main, std::unique_ptr<engine::DisplayObject> object,
                  const std::string& name, double expanded_x, double expanded_y);
    void add_icon_item(engine::Group& main, const std::string& picture, const std::string& name,
                       double expanded_x, double expanded_y, void (TopMenu::*tap)());
    void add_music_item(engine::Group& main, double expanded_x);
    void add_more_games_button(engine::Group& main);
    void add_menu_button(engine::Group& main);
    void move_items(bool open);
    void log_event(const std::string& category, const std::string& action);
    void play(const std::string& sound, bool force = false);
    static void call(const std::function<void()>& hook);
    const TopMenuActions actions_;
    Render& render_;
    ImgButton& img_button_;
    AudioLibrary& audio_;
    AnalyticsLibrary& analytics_;
    AdsLibrary& ads_;
    Cutscene& cutscene_;
    MakeoverState& state_;
    HelperLibrary& helper_;
    const WayOut& way_out_;
    const SceneFlow& scene_flow_;
    engine::Scenes& scenes_;
    engine::Tweens& tweens_;
    const engine::Screen& screen_;
};

}  // namespace makeover
