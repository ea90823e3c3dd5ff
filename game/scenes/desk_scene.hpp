// A play scene with a sliding desk of pages under the model (the spa and the makeup scene): the
// desk's page state and its operations, which the scene completes with the surface the finger
// moves, how far apart its pages lie and what a turn does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/handle.hpp"
#include "game/lib/desk_slide.hpp"
#include "game/scenes/game_scene.hpp"

namespace makeover {

class DeskScene : public GameScene {
  public:
    // The dots under the desk, one per page.
    std::unique_ptr<engine::Group> draw_lower_nav();
    // Marks the dot of current_item_set_index active, all others inactive.
    void active_current_index();
    // The desk's table, which the finger turns the pages on (desk_items_group made first).
    std::unique_ptr<engine::Image> new_desk_surface();
    // Puts the table into `desk`, on a tall phone continued down to the screen's bottom; answers
    // it, or null without one.
    engine::Image* insert_desk_surface(engine::Group& desk, std::unique_ptr<engine::Image> surface);
    // The swipe on the desk surface.
    bool desk_menu_slide(const engine::TouchEvent& e);
    // Turns the page or springs back as the swipe ends.
    void finish_slide(const DeskSlide& slide);

    // The desk's pages in order, the page shown (1 to their count) and the least last step of a
    // swipe that turns a page.
    const std::vector<std::string> item_names;
    int current_item_set_index = 1;
    double slide_min_speed = 3;
    engine::Handle<engine::Group> desk_items_group, low_nav_group;

  protected:
    DeskScene(const SceneContext& ctx, SceneSetup setup, std::vector<std::string> page_names)
        : GameScene(ctx, setup), item_names(std::move(page_names)) {}

    // The picture the finger moves the pages on; null before the desk is drawn.
    virtual engine::DisplayObject* slide_surface() const = 0;
    // How far apart the pages lie.
    virtual double page_width() const = 0;
    // What a turn to `page` does besides the sound, the dots and the spring.
    virtual void page_turned(int page) = 0;
    DeskPages desk_pages() const;
};

}  // namespace makeover
