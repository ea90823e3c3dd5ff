// The more-games dialog: the maker's other games from the configuration document in a framed,
// scrolling list, each with its icon, title and description; a tap opens the game's store page.
// It keeps itself current: it asks for a fresh configuration when it opens and when its reload
// icon is touched, rebuilds the list as soon as a new document is accepted, and fills in icons
// that arrive late.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "engine/timers.hpp"
#include "engine/tweens.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/table.hpp"
#include "game/lib/way_out.hpp"

namespace engine {
class Assets;
class Console;
class Input;
class Platform;
class Timers;
class Tweens;
}  // namespace engine

namespace makeover {

class AnalyticsLibrary;
class BuildIdentity;
class DynamicConfig;

// The game entry an item's background carries, for its tap.
struct MoreGamesEntry : engine::ObjectData {
    Table entry;
};

// The scrolling state of the list group.
struct MoreGamesList : engine::ObjectData {
    engine::Handle<engine::Group> frame;  // the masked container the list scrolls in
    std::optional<double> last_y;         // the touch's last position, real or gliding
    std::optional<double> max_speed;
    bool moving_up = false;  // the direction of the last step
    bool is_moving = false;  // gliding on after a release
    engine::Handle<engine::Timer> momentum;
    engine::Handle<engine::Tween> settle;  // the 200 ms glide back to an end
};

// The window of an open catalogue: the container of its list.
struct MoreGamesWindow : engine::ObjectData {
    engine::Handle<engine::Group> item_container_group;
};

// An item whose icon was missing, refreshed until its file loads.
struct IconRefresh {
    engine::Handle<engine::Group> icon_group;
    Table entry;
    engine::Handle<engine::Timer> timer;
};

class MoreGamesScene : public DialogModule {
  public:
    static constexpr double speed_divisor = 1.5;
    static constexpr size_t max_games = 200;
    static constexpr double items_padding_x = 15, items_padding_y = 5;
    static constexpr double item_container_width = Dialogs::frame_width - 2 * items_padding_x;
    static constexpr double item_container_height = 70;
    static constexpr double header_y_spacer = item_container_height / 2 + 60 + items_padding_y;
    static constexpr double item_x = -Dialogs::frame_width / 2 + items_padding_x;
    static constexpr double item_y = -Dialogs::frame_height / 2 + items_padding_y;
    static constexpr double item_spacing = item_container_height + items_padding_y;
    // A list taller than five items scrolls.
    static constexpr double scroll_threshold = 5 * item_spacing;
    static constexpr double icon_size = 60;
    static constexpr size_t title_limit = 30, description_limit = 125;
    static constexpr double icon_refresh_time = 2500;
    static constexpr int icon_refresh_firings = 10;
    static constexpr double momentum_step_time = 1;
    static constexpr int momentum_firings = 50;
    static constexpr double settle_time = 200;
    // The container's rectangle, 70 below the window's centre, and the lowest line of it that
    // the mask lets show (the window's bottom less a margin): the list rests 5 units inside
    // these, so that its last game can always be scrolled fully into view.
    static constexpr double container_top = item_container_height - Dialogs::frame_height / 2;
    static constexpr double list_visible_bottom = Dialogs::frame_height / 2 - 8;
    static constexpr double end_margin = 5;
    // The Play button of the break's catalogue: its size, its gap below the window's frame, the
    // size of its word.
    static constexpr double play_width = 200, play_height = 52, play_gap = 8, play_text_size = 26;
    static constexpr const char* play_key = "more_games_play";
    static constexpr const char* play_text = "Play";

    MoreGamesScene(Dialogs& dialogs, const WayOut& way_out, DynamicConfig& dynamic_config,
                   AnalyticsLibrary& analytics, const BuildIdentity& identity,
                   engine::Assets& assets, engine::Timers& timers, engine::Tweens& tweens,
                   engine::Input& input, engine::Platform& platform,
                   const engine::Console& console);

    // The configuration the open list was built from; absent when a dialog is shown.
    std::optional<std::string> loaded_config_hash;
    engine::Handle<engine::Group> dialog_window;

    // Asks for a fresh configuration (at most every 180 seconds), then shows the dialog. The
    // callback runs when the close circle is tapped, before the dialog slides away.
    void open_dialog(std::function<void()> on_dialog_closed = {});
    // The same in place of an ad between scenes: a large Play button below the list does what
    // the close circle does, so that a child who cannot read sees the way on.
    void open_dialog_to_go_on(std::function<void()> on_dialog_closed);

    void create_dialog(engine::Group& view);
    std::unique_ptr<engine::Group> create_header();
    std::unique_ptr<engine::Group> create_game_container();
    // The Play button, centred below the window: a green pill with a play sign and "Play".
    std::unique_ptr<engine::Group> create_play_button(engine::Group& window);
    void load_game_items();
    void create_game_item(engine::Group& list, const Table& entry, size_t index);
    std::unique_ptr<engine::Image> get_game_icon(const Table& entry);
    bool reload_touched(engine::DisplayObject& icon, const engine::TouchEvent& e);
    // A grown-up's answer first, when the gate asks for one.
    void handle_game_tap(const Table& entry);
    // The game's store page.
    void open_game(const Table& entry, const std::string& url);
    void reload_games_func();
    void schedule_icon_refresh(IconRefresh record);
    void icon_refresh(IconRefresh& record);
    bool menu_move(engine::Group& list, const engine::TouchEvent& e);
    void continue_movement(engine::Group& list, double y);
    bool move_menu_items(engine::Group& list, double y);
    void cancel_if_moving(engine::Group& list);

  protected:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;
    void destroy(engine::Group& view) override;

  private:
    void open(std::function<void()> on_dialog_closed, bool with_play);
    engine::Group* item_container() const;
    // Glides the list by `offset` over the settle time, to rest at an end.
    void settle_list(engine::Group& list, MoreGamesList& state, double offset);
    bool opens_safely(const Table& entry, const std::string& url) const;
    void log_event(const std::string& category, const std::string& action,
                   const Table& parameters = nullptr);
    Dialogs& dialogs_;
    const WayOut& way_out_;
    DynamicConfig& dynamic_config_;
    AnalyticsLibrary& analytics_;
    const BuildIdentity& identity_;
    engine::Assets& assets_;
    engine::Timers& timers_;
    engine::Tweens& tweens_;
    engine::Input& input_;
    engine::Platform& platform_;
    const engine::Console& console_;
    engine::Handle<engine::Group> view_;  // of the dialog being shown
    std::function<void()> pending_on_closed_;
    bool pending_play_ = false;  // the next showing has the Play button
};

}  // namespace makeover
