/*
 * Builds the spa desk as a row of item sets side by side and does the work needed when the desk
 * turns to another set. Each set is filled from the placement table, whose entries name the member
 * function that draws the tool. Those functions put the parts that stay on the desk straight into
 * the set and the moving parts into a tool group, and record both in the tool's SpaToolData. That
 * data is attached before any part is recorded, since the drawing code reads it without a null
 * check.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/scene_objects.hpp"
#include "game/scenes/spa/spa.hpp"

namespace makeover {

namespace {

// Distance between neighbouring sets in content widths; being above 1, it leaves a gap of a
// quarter width between pages.
constexpr double set_spacing = 1.25;
constexpr double first_slide_time_ms = 200;

// Returns null when the picture can't be made, so callers have to check before using it.
engine::DisplayObject* insert_picture(const SceneContext& ctx, engine::Group& group,
                                      const std::string& scene, const std::string& name) {
    auto image = ctx.render.new_positioned_image(scene, name);
    return image ? group.insert(std::move(image)) : nullptr;
}

// Places `picture` at the origin of the tool group that holds it.
engine::DisplayObject* insert_at_origin(const SceneContext& ctx, engine::Group& group,
                                        const std::string& picture) {
    auto image = ctx.render.new_image(catalogues::spa, picture);
    if (!image)
        return nullptr;
    image->set_position(0, 0);
    return group.insert(std::move(image));
}

// Needs attach_tool to have run on `tool`, as the data is used unchecked. Without a rectangle for
// the row the handle stays empty.
void add_collision_rect(const SceneContext& ctx, engine::Group& tool, const std::string& row) {
    if (auto rect = ctx.game_config.draw_collision_rect(row))
        tool.data<SpaToolData>()->collision_rect = tool.insert(std::move(rect))->handle();
}

}  // namespace

// Sets count from 1: with a content width of 400, sets 1, 2 and 3 stand at 0, 500 and 1000.
double Spa::set_x(int index) const {
    return set_spacing * content_width() * (index - 1);
}

// A picture without a record gives 0, 0, so its tool group lands at the set's origin.
engine::Point Spa::record_centre(const std::string& name) {
    return ctx_.render.record_centre(catalogues::spa, name).value_or(engine::Point{});
}

std::unique_ptr<engine::Group> Spa::draw_desk_and_items() {
    auto desk = std::make_unique<engine::Group>();
    // The handle is taken while the group is still held here; the group itself is later returned
    // to the caller, who owns it.
    desk_group = desk->handle_as<engine::Group>();
    auto items = std::make_unique<engine::Group>();
    desk_items_group = items->handle_as<engine::Group>();

    auto surface = new_desk_surface();
    for (int i = 1; i <= int(item_names.size()); ++i)
        draw_desk_item(*items, i, item_names[size_t(i - 1)]);

    // Insertion order is drawing order: the surface lies under the items, and the navigation lies
    // over both.
    if (engine::Image* shown = insert_desk_surface(*desk, std::move(surface)))
        desk_surface = shown->handle();
    desk->insert(std::move(items));
    low_nav_group = desk->insert(draw_lower_nav())->handle_as<engine::Group>();
    show_active_dot(low_nav_group.get(), 1, int(item_names.size()));

    engine::TweenTo to;
    // The row moves the opposite way to the set's own offset, which brings that set to x 0.
    to.x = -set_x(current_item_set_index);
    ctx_.tweens.to(*desk_items_group, to, {first_slide_time_ms});
    return desk;
}

void Spa::draw_desk_item(engine::Group& items_group, int i, const std::string& set_name) {
    auto set = std::make_unique<engine::Group>();
    set->key = set_name;
    set->set_x(set_x(i));
    fill_set(*set, set_name);
    items_group.insert(std::move(set));
}

void Spa::fill_set(engine::Group& set, const std::string& set_name) {
    for (const DeskPlacement& place : spa_desk()) {
        if (place.set != set_name)
            continue;
        // Tests for an empty string, not a null pointer, so every placement needs a backdrop
        // string. The backdrop goes in before the tool and is drawn beneath it.
        if (*place.backdrop)
            insert_picture(ctx_, set, catalogues::spa, place.backdrop);
        engine::DisplayObject* tool = (this->*place.tool->draw)(set, place);
        // A tool that couldn't be drawn leaves an empty handle here.
        if (place.desk_handle)
            this->*place.desk_handle = handle_of(tool);
    }
}

// Gives the object its tool data and touch handler. The data keeps the address of the entry from
// spa_tool, so that entry must outlive the tool.
void Spa::attach_tool(engine::DisplayObject& tool, SpaTool kind) {
    auto& data = tool.attach<SpaToolData>();
    data.tool = kind;
    data.row = &spa_tool(kind);
    // The handler keeps a weak handle, not the reference, so a touch arriving after the tool is
    // gone is consumed without touching it.
    auto handle = tool.handle();
    tool.on_touch = [this, handle](const engine::TouchEvent& e) {
        engine::DisplayObject* self = handle.get();
        return self ? tool_touch(*self, e) : true;
    };
}

engine::DisplayObject* Spa::draw_eye_item(engine::Group& set, const DeskPlacement& place) {
    engine::DisplayObject* item = insert_picture(ctx_, set, catalogues::spa, place.picture);
    if (!item)
        return nullptr;
    attach_tool(*item, place.tool->tool);
    item->data<SpaToolData>()->side = place.side;
    return item;
}

// The group stands at the picture's recorded centre, so a child at 0, 0 appears where the picture
// would, and moving the group carries all its parts.
engine::Group* Spa::add_tool_group(engine::Group& set, const DeskPlacement& place) {
    auto group = std::make_unique<engine::Group>();
    group->key = place.tool->name;
    const engine::Point at = record_centre(place.picture);
    group->set_position(at.x, at.y);
    attach_tool(*group, place.tool->tool);
    return set.insert(std::move(group));
}

engine::DisplayObject* Spa::draw_reflected_tool(engine::Group& set, const DeskPlacement& place) {
    const std::string picture = place.picture;
    // The reflection belongs to the set, not the tool group, so it stays on the desk when the
    // group moves.
    auto reflection =
        handle_of(insert_picture(ctx_, set, catalogues::spa, picture + "_reflection"));
    engine::Group* group = add_tool_group(set, place);
    group->data<SpaToolData>()->reflection = reflection;
    insert_at_origin(ctx_, *group, picture);
    add_collision_rect(ctx_, *group, place.tool->name);
    return group;
}

engine::DisplayObject* Spa::draw_powder(engine::Group& set, const DeskPlacement& place) {
    engine::DisplayObject* group = draw_reflected_tool(set, place);
    auto& data = *group->data<SpaToolData>();
    if (auto powder = ctx_.particle_effects.new_emitter("powder.json")) {
        // Stopped at once, so building the desk starts no powder; the hose's water is treated the
        // same way.
        powder->stop();
        if (auto* rect = data.collision_rect.get())
            powder->set_position(rect->x(), rect->y());
        powder->set_rotation(180);
        // The cast holds because draw_reflected_tool returns the group it made; change that and
        // this breaks.
        auto& tool = static_cast<engine::Group&>(*group);
        data.powder_effect = tool.insert(std::move(powder))->handle_as<engine::Emitter>();
    }
    return group;
}

engine::DisplayObject* Spa::draw_tweezers(engine::Group& set, const DeskPlacement& place) {
    const std::string picture = place.picture;
    auto reflection =
        handle_of(insert_picture(ctx_, set, catalogues::spa, picture + "_reflection"));
    // The visible tweezers on the desk are this separate picture; the open and closed ones inside
    // the group start hidden.
    auto resting = handle_of(insert_picture(ctx_, set, catalogues::spa, picture));
    engine::Group* group = add_tool_group(set, place);
    auto& data = *group->data<SpaToolData>();
    data.reflection = reflection;
    data.tweezers_inactive = resting;
    if (auto* open = insert_at_origin(ctx_, *group, "tweezers_open")) {
        open->set_visible(false);
        // A hidden object normally gets no touches; this lets the group be picked up while only
        // the resting picture shows.
        open->set_hit_testable(true);
        data.tweezers_active_open = open->handle();
    }
    if (auto* closed = insert_at_origin(ctx_, *group, "tweezers_closed")) {
        closed->set_visible(false);
        data.tweezers_active_closed = closed->handle();
    }
    add_collision_rect(ctx_, *group, place.tool->name);
    return group;
}

engine::DisplayObject* Spa::draw_hose(engine::Group& set, const DeskPlacement& place) {
    const std::string picture = place.picture;
    auto reflection =
        handle_of(insert_picture(ctx_, set, catalogues::spa, picture + "_reflection"));
    auto resting = handle_of(insert_picture(ctx_, set, catalogues::spa, picture));
    engine::Group* group = add_tool_group(set, place);
    auto& data = *group->data<SpaToolData>();
    data.reflection = reflection;
    data.hose_inactive = resting;
    if (auto* hose = insert_at_origin(ctx_, *group, "hose")) {
        hose->set_visible(false);
        hose->set_hit_testable(true);
        data.hose_active = hose->handle();
    }
    add_collision_rect(ctx_, *group, place.tool->name);
    if (auto water = ctx_.particle_effects.new_emitter("shower_drops.json")) {
        water->stop();
        // The rectangle and the emitter share the group's coordinates: a rectangle at 10, 50 puts
        // the water at 30, 30.
        if (auto* rect = data.collision_rect.get())
            water->set_position(rect->x() + 20, rect->y() - 20);
        // First among the group's children, so the water is drawn behind the hose.
        data.water_effect = group->insert_at(0, std::move(water))->handle_as<engine::Emitter>();
    }
    return group;
}

engine::DisplayObject* Spa::slide_surface() const {
    return desk_surface.get();
}

// The second set's offset equals the step between any two neighbouring sets.
double Spa::page_width() const {
    return set_x(2);
}

void Spa::page_turned(int set) {
    // `set` counts from 1 and must not exceed the number of names. The name is stored first
    // because hold_page_canvases picks its canvases by it.
    current_itemset_name = item_names[size_t(set - 1)];
    hold_page_canvases();
    remove_current_makeup();
    // A mist canvas taken before it dried leaves no mist on the face.
    fade_out_mist();
}

void Spa::hold_page_canvases() {
    std::vector<engine::PictureHold> held;
    const auto& config = ctx_.game_config;
    // Only tools of the current set with a non-empty canvas name add holds; a set with none ends
    // up releasing the earlier holds.
    for (const DeskPlacement& place : spa_desk())
        if (place.set == current_itemset_name && *place.tool->canvas)
            for (auto& hold : ctx_.painted_image.hold_canvas(catalogues::spa, place.tool->canvas,
                                                             config.large_brush_file_name))
                held.push_back(std::move(hold));
    // The new holds first, so that a picture both pages use is not decoded again.
    canvases_ahead_ = std::move(held);
}

}  // namespace makeover
