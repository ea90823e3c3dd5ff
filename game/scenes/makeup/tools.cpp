/*
 * Turns drags of the desk tools into strokes on the face. tool_touch hands Dragging the steps for
 * pick-up, move and release. Pick-up chooses the colour and makes sure the layer has canvases;
 * moves paint or erase where the tool's collision rectangle meets a canvas; release sends the tool
 * back. The colour in hand lives in the layer's current_file_name, and a slot in the game config
 * takes it up once a stroke lands.
 */
#include "game/scenes/makeup/tools.hpp"

#include <vector>

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/drag.hpp"
#include "game/lib/helper_library.hpp"
#include "game/names.hpp"
#include "game/scenes/scene_objects.hpp"

namespace makeover {

namespace {

// The layer a tool paints (none for the remover).
std::optional<Layer> layer_of(MakeupToolKind kind) {
    // Having no layer is what sets the remover apart: start_steps branches on it, and paint_step
    // does nothing.
    switch (kind) {
        case MakeupToolKind::eyeliner:
            return Layer::eyeliner;
        case MakeupToolKind::eyeshadow_brush:
            return Layer::eyeshadow;
        case MakeupToolKind::blush_applicator:
            return Layer::blush;
        case MakeupToolKind::open_mascara:
            return Layer::mascara;
        case MakeupToolKind::lipstick:
            return Layer::lipstick;
        case MakeupToolKind::makeup_remover:
            break;
    }
    return std::nullopt;
}

// The colour picture a tool chooses when picked up; empty when it keeps the layer's (the brush
// and the applicator take theirs from the side menu).
std::string colour_of(const MakeupTool& tool) {
    // Eyeliner number 3 gives "eyeliner_makeup_3"; mascara colour 2 of type 1 gives
    // "eyelashes_makeup_color_2_type_1". Side endings are added later.
    switch (tool.tool) {
        case MakeupToolKind::eyeliner:
            return "eyeliner_makeup_" + std::to_string(tool.eyeliner_number);
        case MakeupToolKind::open_mascara:
            return "eyelashes_makeup_color_" + std::to_string(tool.color_num) + "_type_" +
                   std::to_string(tool.type_num);
        case MakeupToolKind::lipstick:
            return "lips_makeup_" + std::to_string(tool.lipstick_num);
        default:
            return {};
    }
}

double resting_angle(MakeupToolKind kind) {
    return kind == MakeupToolKind::eyeshadow_brush ? 10 : 0;
}

// These tools have their alpha set on pick-up and brought back to 1 on release; the others pass no
// alpha.
bool fades(MakeupToolKind kind) {
    return kind == MakeupToolKind::blush_applicator || kind == MakeupToolKind::makeup_remover;
}

constexpr const char* analytics_category = "makeup";

// The layers a page's remover erases.
std::vector<Layer> erased_on(const std::string& page) {
    // Keys are the desk's page names. Eye shadow and blush share a page, so one remover clears
    // both; an unknown name erases nothing.
    if (page == "eyeliner")
        return {Layer::eyeliner};
    if (page == "eyeshadow_blush")
        return {Layer::eyeshadow, Layer::blush};
    if (page == "mascara")
        return {Layer::mascara};
    if (page == "lipstick")
        return {Layer::lipstick};
    return {};
}

MakeupLayer* layer_fields(engine::Group* layer) {
    return layer ? layer->data<MakeupLayer>() : nullptr;
}

}  // namespace

bool MakeupTools::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    auto* data = tool.data<MakeupTool>();
    if (!data)
        return true;
    DragSteps steps;
    steps.on_pick_up = [this, &tool, data] {
        scene_.note_play();
        start_steps(tool, *data);
    };
    steps.on_move = [this, &tool, data](const engine::TouchEvent& move) {
        // A painting tool paints where it stood after the last move; the remover where it goes.
        if (data->tool == MakeupToolKind::makeup_remover) {
            Dragging::follow_finger(tool, move);
            erase_step(tool, *data);
        } else {
            paint_step(tool, *data);
            Dragging::follow_finger(tool, move);
        }
    };
    steps.on_release = [this, &tool, data] { release(tool, *data); };
    return Dragging(ctx_.input, ctx_.tweens).touch(tool, e, steps);
}

void MakeupTools::start_steps(engine::DisplayObject& tool, MakeupTool& data) {
    const std::optional<Layer> layer = layer_of(data.tool);
    if (!layer) {
        turn(tool, remover_angle, remover_alpha);
        log("table_makeup_remover_tapped");
        return;
    }
    // Both sides of a layer share the angle and action in the table, so the first row speaks for
    // them.
    const PaintedLayer& row = sides_of(*layer).front();
    turn(tool, row.tool_angle, fades(data.tool) ? std::optional<double>(1) : std::nullopt);
    const std::string colour = colour_of(data);
    // The name has to be in place before ensure_canvases, which builds picture names from it. An
    // empty colour keeps the earlier one, such as "eye_shadow_makeup_1" on a newly drawn model.
    if (!colour.empty())
        if (MakeupLayer* fields = layer_fields(scene_.layer_group(*layer).get()))
            fields->current_file_name = colour;
    set_shown(data.reflection, false);
    ensure_canvases(*layer);
    log(row.action, colour);
}

void MakeupTools::paint_step(engine::DisplayObject& tool, const MakeupTool& data) {
    const std::optional<Layer> layer = layer_of(data.tool);
    engine::Group* group = layer ? scene_.layer_group(*layer).get() : nullptr;
    if (!group)
        return;
    if (*layer == Layer::lipstick)
        paint_lips(tool);
    else
        paint_right_left_makeup(*group, tool, *layer);
}

void MakeupTools::erase_step(engine::DisplayObject& tool, const MakeupTool& data) {
    for (Layer layer : erased_on(data.item_name))
        remove_makeup(tool, layer);
}

// Undoes start_steps: the tool turns to its resting angle, 10 for the eye shadow brush and 0 for
// the rest, the fading tools return to alpha 1, and the callback shows the reflection again.
void MakeupTools::release(engine::DisplayObject& tool, const MakeupTool& data) {
    engine::TweenTo to;
    to.rotation = resting_angle(data.tool);
    if (fades(data.tool))
        to.alpha = 1;
    Dragging(ctx_.input, ctx_.tweens).go_back(tool, to, [](engine::DisplayObject& back) {
        if (auto* d = back.data<MakeupTool>())
            set_shown(d->reflection, true);
    });
    if (data.tool != MakeupToolKind::makeup_remover)
        ctx_.game_config.play_random(ctx_.game_config.makeup_voiceovers_table);
}

void MakeupTools::turn(engine::DisplayObject& tool, double rotation, std::optional<double> alpha) {
    engine::TweenTo to;
    to.rotation = rotation;
    to.alpha = alpha;
    ctx_.tweens.to(tool, to, {Dragging::return_time_ms});
}

void MakeupTools::ensure_canvases(Layer layer) {
    engine::Group* group = scene_.layer_group(layer).get();
    MakeupLayer* fields = layer_fields(group);
    if (!fields)
        return;
    // An existing right or left canvas keeps its picture here; a new colour waits until
    // set_selected_makeup sees a stroke land on that side.
    for (const PaintedLayer& row : sides_of(layer)) {
        const std::string name = fields->current_file_name + side_ending(row.side);
        if (PaintCanvas* canvas = fields->canvas(row.side).get()) {
            // The lips switch to the lipstick's colour at every drag, even the same one.
            if (row.side == Side::none)
                canvas->change_image(catalogues::makeup, name);
            continue;
        }
        scene_.create_canvas(*group, row.side, name);
    }
}

// The collision rectangle, not the tool's picture, must meet the lips, and its centre is where the
// stroke goes. The slot is written on a hit alone, so a lipstick lifted and put back leaves the
// recorded colour unchanged.
void MakeupTools::paint_lips(engine::DisplayObject& tool) {
    auto* data = tool.data<MakeupTool>();
    MakeupLayer* fields = layer_fields(scene_.lips_group.get());
    PaintCanvas* canvas = fields ? fields->current_makeup.get() : nullptr;
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!canvas || !has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    // The remover sets this same canvas to erase, so paint mode is chosen again for each stroke.
    canvas->set_paint();
    canvas->paint(at.x, at.y);
    ctx_.game_config.selected_lipstick_file_name = fields->current_file_name;
}

void MakeupTools::paint_right_left_makeup(engine::Group& layer_group, engine::DisplayObject& tool,
                                          Layer layer) {
    auto* fields = layer_group.data<MakeupLayer>();
    auto* data = tool.data<MakeupTool>();
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!fields || !rect)
        return;
    const std::string base = fields->current_file_name;
    // There is no early exit after a hit: a rectangle lying over both sides paints both in one
    // step.
    for (const PaintedLayer& row : sides_of(layer)) {
        PaintCanvas* canvas = fields->canvas(row.side).get();
        if (!canvas || !has_collided(canvas, rect))
            continue;
        const engine::Point at = centre_of(*rect);
        canvas->set_paint();
        canvas->paint(at.x, at.y);
        set_selected_makeup(*canvas, base + side_ending(row.side), layer, row.side);
    }
}

void MakeupTools::set_selected_makeup(PaintCanvas& canvas, const std::string& name, Layer layer,
                                      Side side) {
    Slot& slot = ctx_.game_config.*painted_layer(layer, side).slot;
    // This runs at each stroke that hits. The first one with a new eye shadow changes the picture
    // and wipes the old strokes; after that the slot equals the name, so later strokes add up
    // instead of being wiped.
    if (slot == name)
        return;
    slot = name;
    canvas.change_image(catalogues::makeup, name, new_colour_wipes(layer));
}

// The slot still names the colour after erasing, so painting a right or left side with that colour
// again skips the picture change in set_selected_makeup.
void MakeupTools::remove_makeup(engine::DisplayObject& remover, Layer layer) {
    auto* data = remover.data<MakeupTool>();
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!rect)
        return;
    for (const PaintedLayer& row : sides_of(layer)) {
        PaintCanvas* canvas = scene_.canvas(layer, row.side);
        if (!canvas || !has_collided(canvas, rect))
            continue;
        const engine::Point at = centre_of(*rect);
        canvas->set_erase();
        canvas->erase(at.x, at.y);
    }
}

// The item is left off for tools that choose no colour of their own: brush, applicator and
// remover.
void MakeupTools::log(const std::string& action, const std::string& item) {
    if (item.empty())
        ctx_.analytics_library.log_event(analytics_category, action);
    else
        ctx_.analytics_library.log_event(analytics_category, action, {{"item", item}});
}

}  // namespace makeover
