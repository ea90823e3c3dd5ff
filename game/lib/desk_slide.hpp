// The sliding desk of the spa and the makeup scene: its surface holds the touch, the pages follow
// the finger one to one, and only the last step of a swipe decides whether a page turns. Under
// it, a row of page dots.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/handle.hpp"

namespace engine {
class Input;
class Tweens;
struct Screen;
}  // namespace engine

namespace makeover {

class AudioLibrary;
class Render;

// What a desk's slides work with.
struct DeskServices {
    engine::Input& input;
    engine::Tweens& tweens;
    AudioLibrary& audio;
    Render& render;
    const engine::Screen& screen;
};

// The swipe state carried by the desk surface.
struct DeskSlide : engine::ObjectData {
    engine::Handle<engine::Group> desk_items_group;
    std::optional<double> last_touch_coord, speed;
    std::string slide_direction;
};

// Follows one touch on `surface` (which carries a DeskSlide): focus on the first move, the pages
// moved by each step, and `finish` called when the touch ends, before the swipe state is reset.
bool follow_desk_slide(const DeskServices& desk, engine::DisplayObject& surface,
                       const engine::TouchEvent& e, const std::function<void(DeskSlide&)>& finish);

// The page a finished swipe leaves the desk on: one further in its direction when its last step
// was longer than `min_speed` and a page lies there, else `page` (pages 1 to `count`).
int page_after_slide(const DeskSlide& slide, int page, int count, double min_speed);

// A desk's pages: their group, the dots under them, how many, how far apart, and the least last
// step of a swipe that turns a page.
struct DeskPages {
    engine::Handle<engine::Group> items, dots;
    int count = 1;
    double page_width = 0;
    double min_speed = 3;
};

// Ends a swipe that started on page `page`: the page it leaves the desk on is the answer; when
// it is another one, `on_turn` runs with it, the swipe sound plays and the dots follow. The
// pages then spring to that page's place.
int finish_desk_slide(const DeskServices& desk, const DeskSlide& slide, int page,
                      const DeskPages& pages, const std::function<void(int)>& on_turn);
// Springs the pages to the place of `page` in 500 ms, taking over from any tween moving them.
void tween_desk_to(engine::Tweens& tweens, const DeskPages& pages, int page);

// One "circle_active"/"circle_inactive" pair per page from `table`, left of the content centre
// and just above the bottom; `show_active_dot` brings the active picture of each pair to front.
std::unique_ptr<engine::Group> draw_page_dots(const DeskServices& desk, const std::string& table,
                                              int count);
void show_active_dot(engine::Group* dots, int page, int count);

}  // namespace makeover
