/*
 * Carries a spa tool through one drag. tool_touch() maps the touch phases: the first move calls
 * pick_up(), each move calls per_move(), and the end or a cancel calls release(). Most tools then
 * fly home through return_tool(), and when_back() restores their resting look on arrival; the eye
 * strip and cucumber go to fly_to_eye() instead. The state of a drag sits in the SpaToolData
 * attached to the tool, while current_makeup holds the one canvas that masks and mist paint and
 * the hose erases.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/helper_library.hpp"
#include "game/scenes/scene_objects.hpp"
#include "game/scenes/spa_links.hpp"
#include "game/scenes/spa_scene.hpp"

namespace makeover {

namespace {

constexpr const char* scene_table = "spa";

// The sound is requested again at each move event, the action is logged once per drag. An empty
// sound is recognised by its first character, so the pointer must not be null.
struct ToolTraits {
    const char* moving_sound;  // empty: silent
    const char* action;
};

ToolTraits traits(SpaTool tool) {
    switch (tool) {
        case SpaTool::cleanser:
            return {"apply_face_mask", "table_cleanser_tapped"};
        case SpaTool::exfoliator:
            return {"apply_face_mask", "table_exfoliator_tapped"};
        case SpaTool::gel:
            return {"apply_face_mask", "table_gel_tapped"};
        case SpaTool::hose:
            return {"shower", "table_hose_tapped"};
        case SpaTool::tweezers:
            return {"", "table_tweezers_tapped"};
        case SpaTool::eye_strip:
            return {"", "table_eye_strip_tapped"};
        case SpaTool::cucumber:
            return {"", "table_cucumber_tapped"};
        case SpaTool::mist:
            return {"humidifier", "table_mist_tapped"};
        case SpaTool::powder:
            return {"powder_falling", "table_powder_tapped"};
    }
    // Reached only by a value outside the listed tools; empty strings keep the caller's
    // `*t.moving_sound` test valid.
    return {"", ""};
}

}  // namespace

bool SpaScene::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    // An object without tool data is left alone, yet the touch still counts as handled.
    auto* data = tool.data<SpaToolData>();
    if (!data)
        return true;
    auto& input = app_.engine().input();
    switch (e.phase) {
        case engine::TouchPhase::began:
            if (data->tool == SpaTool::eye_strip)
                app_.audio_library().play_audio("eye_strips", true);
            break;
        case engine::TouchPhase::moved: {
            const ToolTraits t = traits(data->tool);
            if (*t.moving_sound)
                app_.audio_library().play_audio(t.moving_sound);
            // The drag starts at the first move rather than at the touch, so a plain tap neither
            // picks the tool up nor records a start point.
            if (!data->move_began) {
                data->move_began = true;
                input.set_focus(&tool);
                // Keeps the tool from jumping to the finger. A tool at x 100 touched at x 110 gets
                // offset -10, so a finger at 150 puts it at 140.
                data->offset_x = tool.x() - e.x;
                data->offset_y = tool.y() - e.y;
                data->drag_start = engine::Point{tool.x(), tool.y()};
                pick_up(tool, *data);
                spa_links::log_event(app_, "makeup", t.action);
            }
            per_move(tool, *data);
            tool.set_position(e.x + data->offset_x, e.y + data->offset_y);
            break;
        }
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            // The focus is given up only if this tool holds it; after a tap without a move it was
            // never taken.
            if (input.focus() == &tool)
                input.release_focus();
            data->move_began = false;
            release(tool, *data);
            break;
    }
    return true;
}

void SpaScene::turn_to(engine::DisplayObject& object, double degrees) {
    engine::TweenTo to;
    to.rotation = degrees;
    app_.engine().tweens().to(object, to, {return_time_ms});
}

// Puts the tool into its in-use look and starts its effect. What is hidden or shown here has its
// counterpart in when_back(), and emitters started from the tool's own data are stopped in
// release(), so a change to one case usually needs the others changed too.
void SpaScene::pick_up(engine::DisplayObject& tool, SpaToolData& data) {
    // A tool caught on its way back stays in the hand.
    app_.engine().tweens().cancel_all(tool);
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
            set_shown(data.reflection, false);
            // The angles are absolute; return_tool() turns the tool back to 0.
            turn_to(tool, data.tool == SpaTool::exfoliator ? -115 : 35);
            close_eyelids();
            // Has no effect while a canvas is already up: a second mask tool then goes on painting
            // the first one's canvas.
            make_canvas(data.tool == SpaTool::cleanser     ? "cleanser_mask"
                        : data.tool == SpaTool::exfoliator ? "exfoliator_mask"
                                                           : "gel_mask");
            break;
        case SpaTool::hose:
            set_shown(data.reflection, false);
            set_shown(data.hose_inactive, false);
            set_shown(data.hose_active, true);
            if (auto* water = data.water_effect.get())
                water->start();
            close_eyelids();
            break;
        case SpaTool::tweezers:
            set_shown(data.tweezers_inactive, false);
            set_shown(data.tweezers_active_open, true);
            set_shown(data.reflection, false);
            turn_to(tool, 35);
            break;
        case SpaTool::eye_strip:
        case SpaTool::cucumber:
            break;
        case SpaTool::mist:
            set_shown(data.reflection, false);
            // The mist emitters start only together with a new canvas, so they stay off while a
            // mask is on the face.
            if (!current_makeup) {
                make_canvas("mist");
                if (MultiEmitter* mist = face.mist_effect.get()) {
                    mist->start_all();
                    mist->fade_in(1200);
                }
            }
            break;
        case SpaTool::powder:
            set_shown(data.reflection, false);
            turn_to(tool, -180);
            if (auto* powder = data.powder_effect.get())
                powder->start();
            break;
    }
}

// Does the tool's work for one move event. The eye strip, cucumber and powder fall to the default:
// they act on release or through their emitter.
void SpaScene::per_move(engine::DisplayObject& tool, SpaToolData& data) {
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
        case SpaTool::mist:
            paint(data);
            break;
        case SpaTool::hose:
            wash(data);
            break;
        case SpaTool::tweezers:
            // The eyebrow check needs the tool as a group, so a tool of another type is skipped.
            if (auto* group = dynamic_cast<engine::Group*>(&tool))
                handle_eyebrow_collision(*group);
            break;
        default:
            break;
    }
}

void SpaScene::release(engine::DisplayObject& tool, SpaToolData& data) {
    // Stops the turn begun in pick_up(), which could still be running after a short drag and would
    // compete with the return tween for the rotation.
    app_.engine().tweens().cancel_all(tool);
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
            open_eyelids();
            return_tool(tool, data, true);
            break;
        case SpaTool::hose:
            open_eyelids();
            if (auto* water = data.water_effect.get())
                water->stop();
            return_tool(tool, data, true);
            break;
        case SpaTool::tweezers:
            blink();
            return_tool(tool, data, true);
            break;
        case SpaTool::eye_strip:
        case SpaTool::cucumber:
            fly_to_eye(tool, data);
            break;
        case SpaTool::mist:
            // The mist is not turned when picked up, so there is no rotation to undo.
            return_tool(tool, data, false);
            break;
        case SpaTool::powder:
            if (auto* powder = data.powder_effect.get())
                powder->stop();
            blink();
            return_tool(tool, data, true);
            break;
    }
}

// Sends the tool to where its drag began. After a tap there is no start point, so the position
// gets no target and only the rotation may be tweened; when_back() still follows at the end of the
// tween.
void SpaScene::return_tool(engine::DisplayObject& tool, SpaToolData& data, bool turn) {
    engine::TweenTo to;
    if (data.drag_start) {
        to.x = data.drag_start->x;
        to.y = data.drag_start->y;
    }
    if (turn)
        to.rotation = 0;
    // Used up here, so that a later tap cannot send the tool to the start of an older drag.
    data.drag_start.reset();
    engine::TweenOptions options{return_time_ms};
    // The data is looked up again on the object the tween hands back, so the callback keeps no
    // reference to `tool` or `data`, and while_alive() covers a scene that has ended meanwhile.
    options.on_complete = while_alive([this](engine::DisplayObject& back) {
        if (auto* d = back.data<SpaToolData>())
            when_back(back, *d);
    });
    app_.engine().tweens().to(tool, to, std::move(options));
}

// Runs when the return tween completes, so the resting pictures reappear only once the tool has
// landed.
void SpaScene::when_back(engine::DisplayObject&, SpaToolData& data) {
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
            mask_roll();
            spa_roll();
            set_shown(data.reflection, true);
            break;
        case SpaTool::hose:
            set_shown(data.reflection, true);
            set_shown(data.hose_inactive, true);
            set_shown(data.hose_active, false);
            spa_roll();
            break;
        case SpaTool::tweezers:
            set_shown(data.reflection, true);
            set_shown(data.tweezers_inactive, true);
            set_shown(data.tweezers_active_open, false);
            set_shown(data.tweezers_active_closed, false);
            break;
        case SpaTool::mist:
            let_mist_dry();
            set_shown(data.reflection, true);
            break;
        case SpaTool::powder:
            set_shown(data.reflection, true);
            play_powder_magic();
            spa_roll();
            break;
        default:
            break;
    }
}

// Allows one canvas at a time: with one present, or without a face layer to hold it, the call
// changes nothing. A new canvas is owned by the layer and current_makeup is only a handle to it.
void SpaScene::make_canvas(const std::string& name) {
    engine::Group* layer = face_mask_group.get();
    if (current_makeup || !layer)
        return;
    const auto& config = app_.game_config();
    auto canvas = app_.painted_image().new_painted_image(
        scene_table, name, config.large_brush_file_name, config.large_clear_brush_size);
    if (canvas)
        current_makeup = layer->insert(std::move(canvas))->handle_as<PaintCanvas>();
}

// Paints at the centre of the tool's collision rectangle, not under the finger, so the stroke
// comes from the working end of the tool.
void SpaScene::paint(SpaToolData& data) {
    PaintCanvas* canvas = current_makeup.get();
    engine::DisplayObject* rect = data.collision_rect.get();
    if (!canvas || !HelperLibrary::has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    // The mode is set before each stroke because wash() switches the same canvas to erasing.
    canvas->set_paint();
    canvas->paint(at.x, at.y);
}

// Erases the mask and, in the two hose item sets named below, also fades the matching skin
// problem. Without a canvas or a collision neither happens.
void SpaScene::wash(SpaToolData& data) {
    PaintCanvas* canvas = current_makeup.get();
    engine::DisplayObject* rect = data.collision_rect.get();
    if (!canvas || !HelperLibrary::has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    canvas->set_erase();
    canvas->erase(at.x, at.y);
    if (current_itemset_name == "cleanser_hose")
        fade_issue(face.dirt.get());
    else if (current_itemset_name == "exfoliator_hose")
        fade_issue(face.freckles.get());
}

void SpaScene::fade_issue(engine::DisplayObject* issue) {
    // Each move event that hits the canvas takes off one wash_step, so the fading follows the
    // rubbing and not the time; the floor of 0 keeps alpha from going negative.
    if (issue)
        issue->set_alpha(std::max(0.0, issue->alpha() - wash_step));
}

}  // namespace makeover
