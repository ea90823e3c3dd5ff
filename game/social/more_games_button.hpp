// A small button for the menus that cycles through the icons of the maker's other games, one
// every 5000 ms; without a games list it shows the default icon and does not rotate. The caller
// positions it and attaches the tap that opens the catalogue.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/timers.hpp"
#include "game/lib/table.hpp"

namespace engine {
class Assets;
class Timers;
class Tweens;
}  // namespace engine

namespace makeover {

class DynamicConfig;
class Render;

// The icon the button shows at the moment.
struct MoreGamesIcon : engine::ObjectData {
    engine::Handle<engine::DisplayObject> current_icon;
};

class MoreGamesButton {
  public:
    static constexpr double icon_width = 40, icon_height = 40;
    static constexpr double icon_change_time = 5000;
    static constexpr double icon_fade_time = 500;

    MoreGamesButton(Render& render, const DynamicConfig& dynamic_config, engine::Assets& assets,
                    engine::Timers& timers, engine::Tweens& tweens);

    int current_game_index = 1;
    engine::Handle<engine::Group> button_group;
    engine::Handle<engine::Timer> refresh_timer;
    // The games list: the configuration document's `more_games` object, or null while there is
    // none (a test may hand in its own).
    std::function<const Table*()> on_get_more_games;

    std::unique_ptr<engine::Group> draw_button();
    void on_refresh();
    std::string get_valid_game_key();
    size_t get_num_games() const;
    std::unique_ptr<engine::DisplayObject> get_game_icon();
    void stop_refresh() { button_group.reset(); }

  private:
    const Table* more_games() const;
    void show_next_icon(engine::Group& group);
    Render& render_;
    engine::Assets& assets_;
    engine::Timers& timers_;
    engine::Tweens& tweens_;
    engine::Lifeline life_;
};

}  // namespace makeover
