/*
 * Lets a row of pages follow the finger and settle on one page when it lifts. Move events shift
 * the page group and record speed and direction in the surface's DeskSlide; at the end the
 * caller's finish action can pass that record to finish_desk_slide, which picks the page, turns
 * the dots and springs the group into place. Pages count from 1 throughout.
 */
#include "game/lib/desk_slide.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/render.hpp"

namespace makeover {

namespace {

constexpr double dot_spacing = 14;
constexpr double dots_left_of_centre = 70;
constexpr double dots_above_bottom = 14;
constexpr double page_spring_ms = 500;

// The speed is the distance since the previous move event, not a rate over time. From 200 to 190,
// d is 10: speed 10, direction "left", and the pages go 10 to the left.
void move_desk_items(engine::Tweens& tweens, DeskSlide& slide, double touch_x) {
    engine::Group* items = slide.desk_items_group.get();
    const double d = slide.last_touch_coord.value_or(touch_x) - touch_x;
    // Stored before the early return, so a last move event without horizontal travel leaves speed
    // 0 and an earlier fast one no longer counts.
    slide.speed = std::abs(d);
    if (!items || d == 0)
        return;
    // The finger takes over from pages still springing into place.
    tweens.cancel_all(*items);
    slide.slide_direction = d > 0 ? "left" : "right";
    items->set_x(items->x() - d);
}

void set_active_state(engine::Group& dots, int page, bool active) {
    auto* pair = dynamic_cast<engine::Group*>(dots.child_at(size_t(page - 1)));
    if (!pair)
        return;
    const std::string wanted = active ? "circle_active" : "circle_inactive";
    for (size_t k = 0; k < pair->child_count(); ++k) {
        engine::DisplayObject* picture = pair->child_at(k);
        // rfind from position 0 is a prefix test, so a key may carry more text after the wanted
        // name.
        if (picture->key.rfind(wanted, 0) == 0) {
            // Both pictures of a pair sit at the same place, so the front one is what shows.
            // Leaving at once also avoids walking on through children whose order has just
            // changed.
            picture->to_front();
            return;
        }
    }
}

}  // namespace

bool follow_desk_slide(const DeskServices& desk, engine::DisplayObject& surface,
                       const engine::TouchEvent& e, const std::function<void(DeskSlide&)>& finish) {
    auto* slide = surface.data<DeskSlide>();
    if (!slide)
        return true;
    auto& input = desk.input;
    switch (e.phase) {
        case engine::TouchPhase::began:
            input.set_focus(&surface);
            break;
        case engine::TouchPhase::moved:
            // The first move has no earlier coordinate; taking the current one makes its distance
            // 0, so the pages do not jump.
            if (!slide->last_touch_coord) {
                input.set_focus(&surface);
                slide->last_touch_coord = e.x;
            }
            move_desk_items(desk.tweens, *slide, e.x);
            slide->last_touch_coord = e.x;
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            input.release_focus();
            // Must run before the resets below, because the page choice reads the speed of the
            // last move.
            finish(*slide);
            slide->last_touch_coord.reset();
            slide->speed.reset();
            break;
    }
    return true;
}

// The speed must exceed min_speed, not just equal it. With a minimum of 5, speed 10 to the "left"
// on page 1 of 3 gives page 2; on page 3 it stays at 3. An unset speed, as after a plain tap,
// keeps the page.
int page_after_slide(const DeskSlide& slide, int page, int count, double min_speed) {
    const bool flick = slide.speed && *slide.speed > min_speed;
    if (!flick)
        return page;
    if (slide.slide_direction == "right" && page > 1)
        return page - 1;
    if (slide.slide_direction == "left" && page < count)
        return page + 1;
    return page;
}

int finish_desk_slide(const DeskServices& desk, const DeskSlide& slide, int page,
                      const DeskPages& pages, const std::function<void(int)>& on_turn) {
    const int next = page_after_slide(slide, page, pages.count, pages.min_speed);
    if (next != page) {
        on_turn(next);
        desk.audio.play_audio("desk_swipe");
        show_active_dot(pages.dots.get(), next, pages.count);
    }
    // Runs even when the page is unchanged, so a slow drag springs back to where it started.
    tween_desk_to(desk.tweens, pages, next);
    return next;
}

void tween_desk_to(engine::Tweens& tweens, const DeskPages& pages, int page) {
    engine::Group* items = pages.items.get();
    if (!items)
        return;
    // Only one tween may set the pages' place, else the older one drags them back afterwards.
    tweens.cancel_all(*items);
    engine::TweenTo to;
    // Page 1 lies at 0 and later pages further left: with a width of 300, page 3 puts the group at
    // -600.
    to.x = -pages.page_width * (page - 1);
    tweens.to(*items, to, {page_spring_ms});
}

std::unique_ptr<engine::Group> draw_page_dots(const DeskServices& desk, const std::string& table,
                                              int count) {
    const auto& screen = desk.screen;
    auto dots = std::make_unique<engine::Group>();
    dots->key = "page_dots";
    dots->set_position(screen.content_width / 2 - dots_left_of_centre,
                       screen.actual_content_height() - dots_above_bottom);
    for (int i = 1; i <= count; ++i) {
        // The pair is added even if its pictures cannot be made, which keeps page i at child index
        // i - 1, as set_active_state expects.
        auto* pair = dots->add<engine::Group>();
        for (const char* name : {"circle_active", "circle_inactive"})
            if (auto image = desk.render.new_positioned_image(table, name)) {
                image->set_position(dot_spacing * i, 0);
                pair->insert(std::move(image));
            }
    }
    return dots;
}

// Goes over all dots, not just the old and new ones, so the caller need not know which was active.
// A count above the number drawn would ask for children that were not added.
void show_active_dot(engine::Group* dots, int page, int count) {
    if (!dots)
        return;
    for (int i = 1; i <= count; ++i)
        set_active_state(*dots, i, i == page);
}

}  // namespace makeover
