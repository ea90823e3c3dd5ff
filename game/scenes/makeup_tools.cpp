/*
 * Lets a finger drag a makeup tool over the face, painting or erasing as it goes. The first move
 * event starts the drag, which turns the tool, readies its canvases and logs the use; every move
 * then makes one step, and the end of the touch sends the tool back to its desk place. Strokes
 * land where the tool's collision rectangle meets a canvas, and painting also records the colour
 * in the makeover state. The drag's state lives in the MakeupTool attached to the tool, the
 * canvases in the layers' MakeupLayer.
 */
#include "game/scenes/makeup_tools.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/helper_library.hpp"
#include "game/scenes/scene_objects.hpp"

namespace makeover {

namespace {

constexpr const char* scene_table = "makeup";

// The angle a tool lies at on the desk, to which end_drag turns it back.
double resting_angle(MakeupToolKind kind) {
    return kind == MakeupToolKind::eyeshadow_brush ? 10 : 0;
}

// The tools whose pick-up tween also sets alpha; end_drag brings theirs back to 1.
bool fades(MakeupToolKind kind) {
    return kind == MakeupToolKind::blush_applicator || kind == MakeupToolKind::makeup_remover;
}

MakeupLayer* layer_fields(engine::Group* layer) {
    return layer ? layer->data<MakeupLayer>() : nullptr;
}

}  // namespace

bool MakeupTools::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    auto* data = tool.data<MakeupTool>();
    if (!data)
        return true;
    switch (e.phase) {
        // Touching alone does nothing; the drag waits for the first move.
        case engine::TouchPhase::began:
            break;
        case engine::TouchPhase::moved:
            // The event that starts the drag also makes the first step.
            if (!data->move_began)
                begin_drag(tool, *data, e);
            step(tool, *data, e);
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            end_drag(tool, *data);
            break;
    }
    return true;
}

// The order counts: the desk place is recorded before the tool moves, and old tweens are cancelled
// before start_steps adds the pick-up turn, which would otherwise be cancelled too.
void MakeupTools::begin_drag(engine::DisplayObject& tool, MakeupTool& data,
                             const engine::TouchEvent& e) {
    app_.engine().input().set_focus(&tool);
    // A tool caught on its way back keeps its desk place rather than the place it was caught.
    if (!data.original_x || !data.original_y) {
        data.original_x = tool.x();
        data.original_y = tool.y();
    }
    data.move_began = true;
    // Keeps the gap between finger and tool, so the tool does not jump. With the tool at 200 and
    // the finger at 180 the offset is 20, and a finger at 230 puts the tool at 250.
    data.offset_x = tool.x() - e.x;
    data.offset_y = tool.y() - e.y;
    // A tool caught on its way back stays in the hand.
    app_.engine().tweens().cancel_all(tool);
    start_steps(tool, data);
}

// Sided layers need their name before ensure_side_canvases, which builds the picture names from
// it. Eyeliner and mascara take the name from the tool's numbers; eye shadow and blush keep the
// one chosen in the side menu. A hidden reflection comes back when the tool has returned.
void MakeupTools::start_steps(engine::DisplayObject& tool, MakeupTool& data) {
    switch (data.tool) {
        case MakeupToolKind::eyeliner: {
            tween(tool, -35, false, 1);
            const std::string base = "eyeliner_makeup_" + std::to_string(data.eyeliner_number);
            if (auto* fields = layer_fields(scene_.eyeliner_group.get()))
                fields->current_file_name = base;
            set_shown(data.reflection, false);
            ensure_side_canvases(scene_.eyeliner_group, scene_.saved_eyeliner_right,
                                 scene_.saved_eyeliner_left);
            log("table_eyeliner_tapped", base);
            break;
        }
        case MakeupToolKind::eyeshadow_brush:
            tween(tool, 65, false, 1);
            set_shown(data.reflection, false);
            ensure_side_canvases(scene_.eyeshadow_group, scene_.saved_eyeshadow_right,
                                 scene_.saved_eyeshadow_left);
            log("table_eyeshadow_brush_tapped");
            break;
        case MakeupToolKind::blush_applicator:
            set_shown(data.reflection, false);
            tween(tool, -55, true, 1);
            ensure_side_canvases(scene_.blush_group, scene_.saved_blush_right,
                                 scene_.saved_blush_left);
            log("table_blush_applicator");
            break;
        case MakeupToolKind::open_mascara: {
            tween(tool, -90, false, 1);
            // Colour 2 and type 3 give "eyelashes_makeup_color_2_type_3".
            const std::string base = "eyelashes_makeup_color_" + std::to_string(data.color_num) +
                                     "_type_" + std::to_string(data.type_num);
            if (auto* fields = layer_fields(scene_.eyelashes_group.get()))
                fields->current_file_name = base;
            set_shown(data.reflection, false);
            ensure_side_canvases(scene_.eyelashes_group, scene_.saved_mascara_right,
                                 scene_.saved_mascara_left);
            log("table_eyeliner_tapped", base);
            break;
        }
        case MakeupToolKind::lipstick: {
            set_shown(data.reflection, false);
            tween(tool, -35, false, 1);
            const std::string name = "lips_makeup_" + std::to_string(data.lipstick_num);
            // Lipstick changes its canvas's picture right at pick-up, whereas a sided canvas
            // changes at the first stroke that touches it.
            start_lipstick(name);
            log("table_lipstick_tapped", name);
            break;
        }
        case MakeupToolKind::makeup_remover:
            tween(tool, 90, true, remover_alpha);
            log("table_makeup_remover_tapped");
            break;
    }
}

// Paint goes on before the tool moves, so a stroke lands where the previous event left the
// rectangle. Erasing comes after the move, at the new place.
void MakeupTools::step(engine::DisplayObject& tool, MakeupTool& data, const engine::TouchEvent& e) {
    const bool erases = data.tool == MakeupToolKind::makeup_remover;
    if (!erases)
        paint_step(tool, data);
    tool.set_position(e.x + data.offset_x, e.y + data.offset_y);
    if (erases)
        erase_step(tool, data);
}

// The kind strings must match those in slot_of, or strokes would be painted without being
// recorded.
void MakeupTools::paint_step(engine::DisplayObject& tool, const MakeupTool& data) {
    auto paint_layer = [&](engine::Group* layer, const char* kind) {
        if (layer)
            paint_right_left_makeup(*layer, tool, kind);
    };
    switch (data.tool) {
        case MakeupToolKind::eyeliner:
            paint_layer(scene_.eyeliner_group.get(), "eyeliner");
            break;
        case MakeupToolKind::eyeshadow_brush:
            paint_layer(scene_.eyeshadow_group.get(), "eyeshadow");
            break;
        case MakeupToolKind::blush_applicator:
            paint_layer(scene_.blush_group.get(), "blush");
            break;
        case MakeupToolKind::open_mascara:
            paint_layer(scene_.eyelashes_group.get(), "mascara");
            break;
        case MakeupToolKind::lipstick:
            paint_lips(tool);
            break;
        case MakeupToolKind::makeup_remover:
            break;
    }
}

// The remover's item_name decides which layers it works on; "eyeshadow_blush" covers two. Erasing
// leaves the recorded colour names as they are.
void MakeupTools::erase_step(engine::DisplayObject& tool, const MakeupTool& data) {
    auto erase_layer = [&](engine::Group* layer) {
        if (layer)
            remove_makeup(tool, *layer);
    };
    if (data.item_name == "eyeliner") {
        erase_layer(scene_.eyeliner_group.get());
    } else if (data.item_name == "eyeshadow_blush") {
        erase_layer(scene_.eyeshadow_group.get());
        erase_layer(scene_.blush_group.get());
    } else if (data.item_name == "mascara") {
        erase_layer(scene_.eyelashes_group.get());
    } else if (data.item_name == "lipstick") {
        // The lips keep their single canvas in current_makeup, which remove_makeup does not look
        // at, so they are erased here.
        auto* fields = layer_fields(scene_.lips_group.get());
        PaintCanvas* canvas = fields ? fields->current_makeup.get() : nullptr;
        engine::DisplayObject* rect = data.collision_rect.get();
        if (canvas && HelperLibrary::has_collided(canvas, rect)) {
            const engine::Point at = centre_of(*rect);
            canvas->set_erase();
            canvas->erase(at.x, at.y);
        }
    }
}

// Also runs for a touch that never moved. If no desk place is recorded then, the tool only turns
// to its resting angle, and fades back if it is one that fades.
void MakeupTools::end_drag(engine::DisplayObject& tool, MakeupTool& data) {
    auto& input = app_.engine().input();
    // Focus is given up only if this tool holds it, so another object's focus is not disturbed.
    if (input.focus() == &tool)
        input.release_focus();
    data.move_began = false;
    // Stops a pick-up turn that is still running, which would work against the return on the same
    // rotation.
    app_.engine().tweens().cancel_all(tool);
    engine::TweenTo to;
    to.rotation = resting_angle(data.tool);
    if (fades(data.tool))
        to.alpha = 1;
    const bool has_place = data.original_x && data.original_y;
    if (has_place) {
        to.x = *data.original_x;
        to.y = *data.original_y;
    }
    engine::TweenOptions options{return_time_ms};
    // The desk place is forgotten only once the tool has arrived. Until then a tool caught halfway
    // still knows where it belongs. The callback captures nothing and works from the object it is
    // given, so it does not depend on this MakeupTools instance.
    if (has_place)
        options.on_complete = [](engine::DisplayObject& back) {
            auto* d = back.data<MakeupTool>();
            if (!d)
                return;
            set_shown(d->reflection, true);
            d->original_x.reset();
            d->original_y.reset();
        };
    app_.engine().tweens().to(tool, to, std::move(options));
    if (data.tool != MakeupToolKind::makeup_remover)
        app_.game_config().play_random(app_.game_config().makeup_voiceovers_table);
}

// alpha is ignored unless with_alpha is set.
void MakeupTools::tween(engine::DisplayObject& tool, double rotation, bool with_alpha,
                        double alpha) {
    engine::TweenTo to;
    to.rotation = rotation;
    if (with_alpha)
        to.alpha = alpha;
    app_.engine().tweens().to(tool, to, {return_time_ms});
}

// Creates only the sides that have no live canvas, so earlier or restored strokes are kept. From
// "blush_makeup_2" it makes "blush_makeup_2_right" and "blush_makeup_2_left". The init functions
// fill in the layer's handle; the scene's handle is stored here so that the canvas is later saved
// and unregistered.
void MakeupTools::ensure_side_canvases(engine::Handle<engine::Group>& layer,
                                       engine::Handle<PaintCanvas>& saved_right,
                                       engine::Handle<PaintCanvas>& saved_left) {
    engine::Group* group = layer.get();
    MakeupLayer* fields = layer_fields(group);
    if (!fields)
        return;
    if (!fields->right_current_makeup.get())
        if (PaintCanvas* c =
                scene_.init_create_right_makeup(*group, fields->current_file_name + "_right"))
            saved_right = c->handle_as<PaintCanvas>();
    if (!fields->left_current_makeup.get())
        if (PaintCanvas* c =
                scene_.init_create_left_makeup(*group, fields->current_file_name + "_left"))
            saved_left = c->handle_as<PaintCanvas>();
}

void MakeupTools::start_lipstick(const std::string& name) {
    engine::Group* group = scene_.lips_group.get();
    MakeupLayer* fields = layer_fields(group);
    if (!fields)
        return;
    fields->current_file_name = name;
    // A canvas that already exists is given the new colour's picture instead of being replaced.
    if (PaintCanvas* canvas = fields->current_makeup.get()) {
        canvas->change_image(scene_table, name);
        return;
    }
    const auto& config = app_.game_config();
    auto canvas = app_.painted_image().new_painted_image(
        scene_table, name, config.default_brush_file_name, config.default_clear_brush_size);
    if (!canvas)
        return;
    scene_.saved_lipstick = group->insert(std::move(canvas))->handle_as<PaintCanvas>();
    fields->current_makeup = scene_.saved_lipstick;
}

// The colour is recorded only when a stroke meets the lips, so picking up a lipstick and putting
// it back changes no choice.
void MakeupTools::paint_lips(engine::DisplayObject& tool) {
    auto* data = tool.data<MakeupTool>();
    MakeupLayer* fields = layer_fields(scene_.lips_group.get());
    PaintCanvas* canvas = fields ? fields->current_makeup.get() : nullptr;
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!canvas || !HelperLibrary::has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    // The remover uses this same canvas and leaves it in erase mode, so the mode is set before
    // every stroke.
    canvas->set_paint();
    canvas->paint(at.x, at.y);
    app_.game_config().selected_lipstick_file_name = fields->current_file_name;
}

// Each side is tested by itself, so a rectangle that meets both canvases paints both in one step.
// With "blush_makeup_2" as the base, the right side is recorded as "blush_makeup_2_right".
void MakeupTools::paint_right_left_makeup(engine::Group& layer, engine::DisplayObject& tool,
                                          const std::string& kind) {
    auto* fields = layer.data<MakeupLayer>();
    auto* data = tool.data<MakeupTool>();
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!fields || !rect)
        return;
    const std::string base = fields->current_file_name;
    for (const char* side : {"right", "left"}) {
        auto& handle = std::string(side) == "right" ? fields->right_current_makeup
                                                    : fields->left_current_makeup;
        PaintCanvas* canvas = handle.get();
        if (!canvas || !HelperLibrary::has_collided(canvas, rect))
            continue;
        const engine::Point at = centre_of(*rect);
        canvas->set_paint();
        canvas->paint(at.x, at.y);
        set_selected_makeup(*canvas, base + "_" + side, kind, side);
    }
}

// Any side other than "right" counts as left. An unknown kind gives null, and set_selected_makeup
// then does nothing. Lipstick has no entry, as paint_lips records it directly.
Slot* MakeupTools::slot_of(const std::string& kind, const std::string& side) {
    auto& c = app_.game_config();
    const bool right = side == "right";
    if (kind == "eyeliner")
        return right ? &c.selected_eyeliner_right_file_name : &c.selected_eyeliner_left_file_name;
    if (kind == "eyeshadow")
        return right ? &c.selected_eyeshadow_right_file_name : &c.selected_eyeshadow_left_file_name;
    if (kind == "blush")
        return right ? &c.selected_blush_right_file_name : &c.selected_blush_left_file_name;
    if (kind == "mascara")
        return right ? &c.selected_mascara_right_file_name : &c.selected_mascara_left_file_name;
    return nullptr;
}

void MakeupTools::set_selected_makeup(PaintCanvas& canvas, const std::string& name,
                                      const std::string& kind, const std::string& side) {
    Slot* slot = slot_of(kind, side);
    // An empty slot differs from any name, so a first stroke gets past this. Later strokes in the
    // same colour stop here, which keeps change_image from running on every move.
    if (!slot || *slot == name)
        return;
    *slot = name;
    // Eye shadow and mascara ask change_image for a reset; eyeliner and blush do not.
    const bool reset = kind == "eyeshadow" || kind == "mascara";
    canvas.change_image(scene_table, name, reset);
}

// Both sides are checked separately, as in painting. The slots are not touched, so a wiped side
// still counts as chosen and is restored from its saved picture.
void MakeupTools::remove_makeup(engine::DisplayObject& remover, engine::Group& layer) {
    auto* fields = layer.data<MakeupLayer>();
    auto* data = remover.data<MakeupTool>();
    engine::DisplayObject* rect = data ? data->collision_rect.get() : nullptr;
    if (!fields || !rect)
        return;
    for (auto* handle : {&fields->right_current_makeup, &fields->left_current_makeup}) {
        PaintCanvas* canvas = handle->get();
        if (!canvas || !HelperLibrary::has_collided(canvas, rect))
            continue;
        const engine::Point at = centre_of(*rect);
        canvas->set_erase();
        canvas->erase(at.x, at.y);
    }
}

// An empty item means the event is sent without the item parameter.
void MakeupTools::log(const std::string& action, const std::string& item) {
    if (item.empty())
        app_.analytics_library().log_event("makeup", action);
    else
        app_.analytics_library().log_event("makeup", action, {{"item", item}});
}

}  // namespace makeover
