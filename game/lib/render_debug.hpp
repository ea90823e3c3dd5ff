// The layout debug overlay, a developer's tool for placing catalogued images: a control band over
// the screen steps through the scene's display objects, nudges the selected one by single content
// units, shows its place in content units and in layout-frame percentages, writes those into the
// scene table and saves the table back to its catalogue file. Also memory read-outs. No part of
// the shipped game calls it; the desktop option --layout-debug of developer builds does.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/timers.hpp"
#include "game/lib/table.hpp"

namespace engine {
class Console;
class Input;
class Renderer;
struct Screen;
}  // namespace engine

namespace makeover {

class BuildIdentity;
class CatalogueRegistry;
class Render;

// What an object gains while the overlay works on it (a catalogued image's own percentages are
// in its CatalogImage, which nudging updates too).
struct DebugPlacement : engine::ObjectData {
    DebugPlacement(double x = 0, double y = 0) : original_x(x), original_y(y) {}
    double original_x = 0, original_y = 0;               // where it was when selected
    std::optional<double> center_x_perc, center_y_perc;  // once nudged
};

class RenderDebug {
  public:
    static constexpr double band_height = 100;
    static constexpr double label_size = 12, info_size = 11;
    // The system's bold face, condensed so that the read-out keeps its size on a narrow band.
    static constexpr const char* info_font = "DejaVu Sans Condensed Bold";
    static constexpr double corner_radius = 5, pressed_scale = 0.9;
    static constexpr double diagnostics_period_ms = 2000;
    static constexpr const char* key_prefix = "render_debug_";  // + handler name: the driver's key

    RenderDebug(Render& render, CatalogueRegistry& catalogues, const BuildIdentity& identity,
                engine::Stage& stage, const engine::Screen& screen, engine::Input& input,
                engine::Timers& timers, engine::Renderer& renderer, const engine::Console& console);
    ~RenderDebug();
    RenderDebug(const RenderDebug&) = delete;
    RenderDebug& operator=(const RenderDebug&) = delete;

    // Module state (positions count from 1).
    std::vector<engine::Handle<engine::DisplayObject>> all_objects;
    size_t object_counter = 1;
    Table* scene_table = nullptr;
    std::string scene_name;
    size_t current_index = 1;
    engine::Handle<engine::DisplayObject> prior_object;
    engine::Handle<engine::Group> prior_info_group;

    // Collects the stage's objects (catalogued ones only, unless told otherwise), draws the
    // controls and remembers the scene. A second init appends to the list.
    void init(const std::string& scene, Table* table, bool catalogued_only = true);
    void get_all_stage_objects(const engine::Group& group, bool catalogued_only = true);
    void draw_controls();
    engine::Group* create_button(engine::Group& group, const std::string& label,
                                 void (RenderDebug::*handler)(), const std::string& name, double x,
                                 double y, double width, double height, engine::Color color);
    void draw_object_info(engine::DisplayObject& object);
    double get_percent_x(double x) const;
    double get_percent_y(double y) const;

    void select_object(engine::DisplayObject& object);
    void deselect_object(engine::DisplayObject& object);
    void deselect_prior();
    void reset_object(engine::DisplayObject& object);
    // Step one on / back, wrapping at the ends, past objects that have died since they were
    // collected; nullptr when none is left.
    engine::DisplayObject* get_next_object();
    engine::DisplayObject* get_prev_object();
    engine::DisplayObject* current_object() const;

    // What the buttons do (the touch phases are handled by the buttons themselves).
    void shift_top_touch();
    void shift_bottom_touch();
    void reset_touch();
    void next_touch();
    void prev_touch();
    void save_touch();
    void left_touch();
    void right_touch();
    void up_touch();
    void down_touch();

    // One console line: heap in use, local date and time, picture memory, display objects.
    void show_memory_usage();
    void launch_memory_checker(double period_ms);
    double get_vram_usage_mb() const;
    // Only for the target store "none" on Windows: never on this desktop build.
    void enable_debug();
    void enable_diagnostics();

    // The desktop option: init for every game scene once it has drawn itself, console kept on.
    void attach_to_scenes() { attached_ = true; }
    bool attached() const { return attached_; }
    // A scene has been shown: the list is that scene's objects alone, the first selected.
    void scene_drawn(const std::string& catalogue);

    engine::Group* controls() const { return controls_.get(); }

  private:
    bool runs_debug_target() const;
    void step_to(engine::DisplayObject* object);
    void nudge(double dx, double dy);
    void mark_selection(engine::DisplayObject& object);
    bool in_scene_catalogue(const engine::DisplayObject& object) const;
    Render& render_;
    CatalogueRegistry& catalogues_;
    const BuildIdentity& identity_;
    engine::Stage& stage_;
    const engine::Screen& screen_;
    engine::Input& input_;
    engine::Timers& timers_;
    engine::Renderer& renderer_;
    const engine::Console& console_;
    std::unique_ptr<engine::Group> unplaced_controls_;
    engine::Handle<engine::Group> controls_;
    engine::Handle<engine::DisplayObject> selection_mark_;
    engine::Handle<engine::Timer> memory_checker_;
    bool attached_ = false;
    engine::Lifeline life_;
};

}  // namespace makeover
