// The side menu: a framed, masked column of item pictures that slides in from the right, scrolls
// under the finger, coasts on after a flick and snaps back at either end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/handle.hpp"
#include "engine/timers.hpp"

namespace engine {
class Assets;
class Console;
class Input;
class Tweens;
struct Screen;
}  // namespace engine

namespace makeover {

class Render;

// What the side menu works with.
struct SideMenuServices {
    Render& render;
    engine::Assets& assets;
    engine::Input& input;
    engine::Timers& timers;
    engine::Tweens& tweens;
    const engine::Screen& screen;
    const engine::Console& console;
};

struct SideMenuSettings {
    // Where the item column stands, 0 to 1 of the way from the frame's left edge to the content
    // area's right edge. The frame stands inside the visible width, so 0.45 keeps the column in
    // the frame's middle (within 6 units) at every aspect from 9:16 to 3:4.
    double items_x_adj_perc = 0.45;
};

// Fields of the menu group.
struct SideMenuGroup : engine::ObjectData {
    std::string menu_state = "closed";  // "open" or "closed"
    double original_x = 0;              // the open position
};

// Fields of an item group or of the stop picture.
struct AccessoryItem : engine::ObjectData {
    AccessoryItem(std::string name = {}, int number = 0, bool stop = false)
        : accessory_name(std::move(name)), accessory_number(number), is_stop_item(stop) {}
    std::string accessory_name;
    int accessory_number = 0;
    bool is_stop_item = false;
};

// Scrolling state of the item list.
struct AccessoryList : engine::ObjectData {
    engine::Handle<engine::DisplayObject> accessory_menu_frame;
    std::optional<double> last_touch_coord;
    std::optional<double> max_speed;
    std::string direction = "up";  // "up": the list moves up
    bool is_moving = false;
    engine::Handle<engine::Timer> moving_timer;
};

struct AccessoryPicture {
    int accessory_number = 0;
    std::unique_ptr<engine::Image> image;
};

// The frame picture and the masked group that holds the item list.
struct SideMenuFrame {
    std::unique_ptr<engine::Image> frame_picture;
    std::unique_ptr<engine::Group> frame_group;
};

class AccessoryMenu {
  public:
    static constexpr int longest_series = 200;
    static constexpr double drag_divisor = 1.5;
    static constexpr double limit_inset = 35;
    static constexpr double rest_beyond_limit = 20;
    static constexpr double snap_ms = 200;
    static constexpr int coasting_ticks = 50;
    static constexpr double coasting_delay_ms = 1;
    static constexpr double slide_ms = 350;
    static constexpr double hide_extra = 20;
    static constexpr double first_item_top = -140;
    static constexpr double item_gap = 40;
    static constexpr double frame_margin = 60;
    static constexpr double stop_item_gap = 10;
    static constexpr double stop_item_alpha = 0.75;
    static constexpr double frame_mask_y = -10;
    static constexpr double frame_mask_y_scale = 0.96;
    // The scroll hint's centre above the frame's bottom edge, in the item column.
    static constexpr double scroll_hint_inset = 30;

    using TapHandler = std::function<bool(const engine::TapEvent&)>;

    explicit AccessoryMenu(const SideMenuServices& services);

    std::optional<std::string> cur_accessory_name;
    engine::Handle<engine::Group> menu_group;
    engine::Handle<engine::Group> frame_group;
    // The small arrow at the frame's bottom, shown while more of the list lies below the window.
    engine::Handle<engine::DisplayObject> scroll_hint;

    // The menu group, closed; the caller inserts it into its scene view.
    std::unique_ptr<engine::Group> draw_side_menu(const SideMenuSettings& settings);
    SideMenuFrame draw_side_menu_frame(const SideMenuSettings& settings);
    // True when the caller must now fill the menu with the category.
    bool open_close_menu(const std::string& category);
    void load_accessories(const std::string& scene, const std::string& category, TapHandler on_tap,
                          bool with_stop_item);
    void open_menu();
    void hide_menu();
    void clear_accessories();

    std::vector<AccessoryPicture> preload_accessories(const std::string& scene,
                                                      const std::string& category);
    int get_series_count(const std::string& scene, const std::string& category);
    double get_series_total_height(const std::string& scene, const std::string& category);
    double get_accessory_max_height(const std::string& scene, const std::string& category);

    bool side_menu_move(const engine::TouchEvent& event);
    // True when a limit was reached (a snap was started).
    bool move_menu_items(engine::Group& list, double y);
    void continue_accessory_movement(engine::Group& list, double y);
    void cancel_if_moving(engine::Group& list);

    // The current item list, or null before the menu is drawn.
    engine::Group* item_list() const;

    // For a tap that reached the scene's view (nothing above it took it): outside the open
    // menu's frame it closes the menu. True when it did.
    bool close_on_tap_outside(const engine::TapEvent& tap);

  private:
    struct SeriesSize {
        int count = 0;
        double total_height = 0, max_height = 0;
    };
    SeriesSize series_size(const std::string& scene, const std::string& category);
    void slide_to(double x);
    void snap(engine::Group& list, double by);
    void coast_tick(engine::Group& list, double& finger, double decrement, int count);
    void add_scroll_hint(engine::Group& menu);
    void update_scroll_hint();
    SideMenuServices s_;
};

}  // namespace makeover
