/*
 * Steps through a scene's display objects one at a time, marks the current one, moves it and
 * records its new place in percentages of the layout frame. A round starts in scene_drawn: it
 * empties the list, then init refills it, draws the band and selects the first live object. From
 * there the touch handlers share all_objects, the 1-based current_index and prior_object. Objects
 * are held by handle and may die meanwhile, so a handle is checked before use. Nudges change
 * scene_table in memory; save_touch asks the registry to commit.
 */
#include "game/lib/render_debug.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/catalogue_registry.hpp"
#include "game/lib/render.hpp"

namespace makeover {

namespace {

constexpr engine::Color selected_border{1, 0, 0, 1};

bool draws_a_border(const engine::DisplayObject& object) {
    const auto kind = object.kind();
    return kind == engine::ObjectKind::rect || kind == engine::ObjectKind::rounded_rect ||
           kind == engine::ObjectKind::circle;
}

// Rounds by way of hundredths: 50.125 becomes 5012.5, then 5013, then 50.13.
double two_decimals(double value) {
    return std::round(value * 100) / 100;
}

// The stroke an object had before it was selected, given back when it is deselected.
struct DebugBorder : engine::ObjectData {
    DebugBorder(double w, engine::Color c) : width(w), color(c) {}
    double width = 0;
    engine::Color color{0, 0, 0, 1};
};

}  // namespace

RenderDebug::RenderDebug(Render& render, CatalogueRegistry& catalogues,
                         const BuildIdentity& identity, engine::Stage& stage,
                         const engine::Screen& screen, engine::Input& input, engine::Timers& timers,
                         engine::Renderer& renderer, const engine::Console& console)
    : render_(render),
      catalogues_(catalogues),
      identity_(identity),
      stage_(stage),
      screen_(screen),
      input_(input),
      timers_(timers),
      renderer_(renderer),
      console_(console),
      unplaced_controls_(std::make_unique<engine::Group>()) {
    controls_ = unplaced_controls_->handle_as<engine::Group>();
}

// The band stays owned by unplaced_controls_ until draw_controls hands it to the stage; before
// that it is destroyed with the pointer, after that it must be removed here.
RenderDebug::~RenderDebug() {
    // The band's buttons call this module: they leave the stage with it.
    if (auto* controls = controls_.get(); controls && !unplaced_controls_)
        controls->remove_self();
    if (auto* mark = selection_mark_.get())
        mark->remove_self();
}

void RenderDebug::init(const std::string& scene, Table* table, bool catalogued_only) {
    get_all_stage_objects(stage_, catalogued_only);
    draw_controls();
    scene_name = scene;
    scene_table = table;
}

void RenderDebug::scene_drawn(const std::string& catalogue) {
    if (!attached_ || catalogue.empty())
        return;
    console_.print("render_debug: " + catalogue);
    // The band works on the scene now shown: the old one has left the stage, and its objects
    // leave the list; the new scene's first object is selected.
    all_objects.clear();
    object_counter = 1;
    current_index = 1;
    // draw_controls sets this again only if it finds a live object, so an empty scene would
    // otherwise keep the old scene's handle.
    prior_object.reset();
    init(catalogue, catalogues_.get_scene_table(catalogue));
}

void RenderDebug::get_all_stage_objects(const engine::Group& group, bool catalogued_only) {
    for (size_t i = 0; i < group.child_count(); ++i) {
        engine::DisplayObject* child = group.child_at(i);
        // The overlay's own band and marks are not the scene's.
        if (controls_.same(child) || selection_mark_.same(child))
            continue;
        const auto* info = child->data<CatalogImage>();
        if (!catalogued_only || (info && !info->json_image_key.empty())) {
            all_objects.push_back(child->handle());
            object_counter = all_objects.size() + 1;
        }
        // Descends even into groups that were not listed, so a catalogued image inside a plain
        // group is still found.
        if (auto* inner = dynamic_cast<const engine::Group*>(child))
            get_all_stage_objects(*inner, catalogued_only);
    }
}

// Half of the frame's hidden width is added to x, so the percentage is of the whole frame. With a
// frame of 800 and 600 visible, x = 300 becomes 400, and 400 / 8 gives 50. When more than the
// frame is visible the shift is negative.
double RenderDebug::get_percent_x(double x) const {
    const double visible = screen_.actual_content_width();
    if (Render::frame_width - visible != 0)
        x += (Render::frame_width - visible) / 2;
    return two_decimals(x / (Render::frame_width / 100));
}

double RenderDebug::get_percent_y(double y) const {
    const double visible = screen_.actual_content_height();
    if (Render::frame_height - visible != 0)
        y += (Render::frame_height - visible) / 2;
    return two_decimals(y / (Render::frame_height / 100));
}

// The lower bound keeps 0 - 1 from wrapping round in an unsigned index. An empty list or a dead
// object also gives nullptr.
engine::DisplayObject* RenderDebug::current_object() const {
    if (current_index < 1 || current_index > all_objects.size())
        return nullptr;
    return all_objects[current_index - 1].get();
}

void RenderDebug::select_object(engine::DisplayObject& object) {
    if (draws_a_border(object)) {
        // Kept from the first selection only: draw_controls can select an object that is already
        // red, and saving again would record red as its own stroke.
        if (!object.data<DebugBorder>())
            object.attach<DebugBorder>(object.stroke_width(), object.stroke_color());
        object.set_stroke(1, selected_border);
    }
    auto* placement = object.data<DebugPlacement>();
    if (!placement)
        placement = &object.attach<DebugPlacement>();
    // Overwritten at each selection, so a reset returns to where the object was when last
    // selected.
    placement->original_x = object.x();
    placement->original_y = object.y();
    mark_selection(object);
}

void RenderDebug::deselect_object(engine::DisplayObject& object) {
    if (const auto* border = object.data<DebugBorder>())
        object.set_stroke(border->width, border->color);
    if (auto* mark = selection_mark_.get())
        mark->set_visible(false);
}

void RenderDebug::deselect_prior() {
    if (auto* prior = prior_object.get())
        deselect_object(*prior);
}

void RenderDebug::reset_object(engine::DisplayObject& object) {
    if (const auto* placement = object.data<DebugPlacement>())
        object.set_position(placement->original_x, placement->original_y);
}

// With three entries, position 3 wraps to 1. One try per entry ends the search when all are dead;
// the last try is the starting position itself, so a lone survivor is returned again.
engine::DisplayObject* RenderDebug::get_next_object() {
    for (size_t tries = 0; tries < all_objects.size(); ++tries) {
        current_index = current_index >= all_objects.size() ? 1 : current_index + 1;
        if (auto* object = current_object())
            return object;
    }
    return nullptr;
}

engine::DisplayObject* RenderDebug::get_prev_object() {
    for (size_t tries = 0; tries < all_objects.size(); ++tries) {
        current_index = current_index <= 1 ? all_objects.size() : current_index - 1;
        if (auto* object = current_object())
            return object;
    }
    return nullptr;
}

// The prior object is deselected before the new one is selected, since deselecting also hides the
// shared mark; the other way round would hide the new selection.
void RenderDebug::step_to(engine::DisplayObject* object) {
    deselect_prior();
    if (!object)
        return;
    select_object(*object);
    prior_object = object->handle();
    draw_object_info(*object);
}

void RenderDebug::next_touch() {
    step_to(get_next_object());
}

void RenderDebug::prev_touch() {
    step_to(get_prev_object());
}

void RenderDebug::reset_touch() {
    if (auto* object = current_object()) {
        reset_object(*object);
        draw_object_info(*object);
        mark_selection(*object);
    }
}

void RenderDebug::shift_top_touch() {
    if (auto* controls = controls_.get())
        controls->set_y(0);
}

void RenderDebug::shift_bottom_touch() {
    // The band's top edge goes here: with a content height of 480, y is 380 and the band fills 380
    // to 480.
    if (auto* controls = controls_.get())
        controls->set_y(screen_.content_height - band_height);
}

void RenderDebug::save_touch() {
    const std::string key = CatalogueRegistry::get_scene_key(scene_name);
    if (catalogues_.commit_json_table(key))
        console_.print("render_debug: saved " + key);
    else
        console_.print("render_debug: unable to save " + key);
}

void RenderDebug::left_touch() {
    nudge(-1, 0);
}

void RenderDebug::right_touch() {
    nudge(1, 0);
}

void RenderDebug::up_touch() {
    nudge(0, -1);
}

void RenderDebug::down_touch() {
    nudge(0, 1);
}

// Only an image made from the edited scene's own catalogue writes into its record: a top-menu
// icon from "misc" that shares a key with a scene record must not move that record.
bool RenderDebug::in_scene_catalogue(const engine::DisplayObject& object) const {
    const auto* info = object.data<CatalogImage>();
    // For scene "kitchen" and key "lamp.png" the path must be "images/kitchen/lamp.png".
    return info && scene_table && scene_table->is_object() && !info->json_image_key.empty() &&
           info->image_path == "images/" + scene_name + "/" + info->json_image_key &&
           scene_table->contains(info->json_image_key);
}

void RenderDebug::nudge(double dx, double dy) {
    engine::DisplayObject* object = current_object();
    if (!object)
        return;
    object->set_position(object->x() + dx, object->y() + dy);
    draw_object_info(*object);
    mark_selection(*object);
    auto* placement = object->data<DebugPlacement>();
    // The offset is taken off again because the object has already moved: the original position
    // must be the one before this nudge.
    if (!placement)
        placement = &object->attach<DebugPlacement>(object->x() - dx, object->y() - dy);
    auto* info = object->data<CatalogImage>();
    // The key is known to exist here, so [] changes a record and never adds one.
    Table* record = in_scene_catalogue(*object) ? &(*scene_table)[info->json_image_key] : nullptr;
    // The object's own percentage, its catalogue annotation and its record learn the new value.
    const auto write = [&](double percent, std::optional<double>& own, double* annotation,
                           const char* field) {
        own = percent;
        if (annotation)
            *annotation = percent;
        if (record)
            (*record)[field] = percent;
    };
    // Only the axis that moved is written; the other keeps its catalogued value instead of one
    // recomputed from the position.
    if (dx != 0)
        write(get_percent_x(object->x()), placement->center_x_perc,
              info ? &info->center_x_perc : nullptr, "center_x_perc");
    if (dy != 0)
        write(get_percent_y(object->y()), placement->center_y_perc,
              info ? &info->center_y_perc : nullptr, "center_y_perc");
}

}  // namespace makeover
