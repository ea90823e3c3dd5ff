/*
 * Runs a tool's drag from the touch to its return to the desk, with the tool's row deciding what
 * happens at each stage. tool_touch hands the steps to Dragging, and run_step calls the member
 * function the row names. Mask tools and the mist paint on one shared canvas, current_makeup,
 * which the hose erases again. Most tools go home through return_tool, whose arrival runs the
 * back_home step that restores the desk look; strips and cucumbers fly to an eye instead.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/names.hpp"
#include "game/scenes/scene_objects.hpp"
#include "game/scenes/spa/spa.hpp"

namespace makeover {

// The callbacks keep references to the tool and its data, so the tool must outlive the drag; the
// row lies in a constant table. An object without tool data or a row starts no drag.
bool Spa::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    auto* data = tool.data<SpaToolData>();
    if (!data || !data->row)
        return true;
    const SpaToolRow& row = *data->row;
    DragSteps steps;
    if (*row.began_sound)
        steps.on_began = [this, &row] { ctx_.audio_library.play_audio(row.began_sound, true); };
    steps.on_pick_up = [this, &tool, data, &row] {
        note_play();
        run_step(row.pick_up, tool, *data);
        ctx_.analytics_library.log_event("makeup", row.action);
    };
    steps.on_move = [this, &tool, data, &row](const engine::TouchEvent& move) {
        if (*row.moving_sound)
            ctx_.audio_library.play_audio(row.moving_sound);
        // The step runs before the tool follows the finger, so painting, washing and plucking work
        // from where the previous move left the tool.
        run_step(row.each_move, tool, *data);
        Dragging::follow_finger(tool, move);
    };
    steps.on_release = [this, &tool, data, &row] { run_step(row.release, tool, *data); };
    return Dragging(ctx_.input, ctx_.tweens).touch(tool, e, steps);
}

void Spa::run_step(SpaStep step, engine::DisplayObject& tool, SpaToolData& data) {
    // Null marks a stage at which the tool does nothing, such as the powder's moves.
    if (step)
        (this->*step)(tool, data);
}

// Only the rotation is set as a target, over the same time a tool takes to return.
void Spa::turn_to(engine::DisplayObject& object, double degrees) {
    engine::TweenTo to;
    to.rotation = degrees;
    ctx_.tweens.to(object, to, {Dragging::return_time_ms});
}

void Spa::pick_up_mask(engine::DisplayObject& tool, SpaToolData& data) {
    set_shown(data.reflection, false);
    turn_to(tool, data.row->turn);
    close_eyelids();
    // Does nothing if a canvas already lies on the face, so picking the tool up again goes on with
    // the mask begun before.
    make_canvas(data.row->canvas);
}

// The hose makes no canvas; it can only erase one that a mask tool or the mist has left.
void Spa::pick_up_hose(engine::DisplayObject&, SpaToolData& data) {
    set_shown(data.reflection, false);
    set_shown(data.hose_inactive, false);
    set_shown(data.hose_active, true);
    if (auto* water = data.water_effect.get())
        water->start();
    close_eyelids();
}

void Spa::pick_up_tweezers(engine::DisplayObject& tool, SpaToolData& data) {
    set_shown(data.tweezers_inactive, false);
    set_shown(data.tweezers_active_open, true);
    set_shown(data.reflection, false);
    turn_to(tool, data.row->turn);
}

// With a canvas already on the face, the mist emitters are not started again, though moving the
// tool still paints on that canvas.
void Spa::pick_up_mist(engine::DisplayObject&, SpaToolData& data) {
    set_shown(data.reflection, false);
    if (current_makeup)
        return;
    make_canvas(data.row->canvas);
    if (MultiEmitter* mist = face.mist_effect.get()) {
        mist->start_all();
        mist->fade_in(1200);
    }
}

void Spa::pick_up_powder(engine::DisplayObject& tool, SpaToolData& data) {
    set_shown(data.reflection, false);
    turn_to(tool, data.row->turn);
    // The powder falls from pick-up until release_powder stops it; the row has no step for the
    // moves between.
    if (auto* powder = data.powder_effect.get())
        powder->start();
}

void Spa::paint_step(engine::DisplayObject&, SpaToolData& data) {
    paint(data);
}

void Spa::hose_step(engine::DisplayObject&, SpaToolData& data) {
    wash(data);
}

void Spa::pluck_step(engine::DisplayObject& tool, SpaToolData&) {
    // The collision code needs the tweezers as a group, to reach the parts inside it; any other
    // object is passed over.
    if (auto* group = dynamic_cast<engine::Group*>(&tool))
        handle_eyebrow_collision(*group);
}

void Spa::release_mask(engine::DisplayObject& tool, SpaToolData&) {
    open_eyelids();
    return_tool(tool, true);
}

// Water stops as soon as the finger lifts, but the hose keeps its active picture until hose_back
// runs at home.
void Spa::release_hose(engine::DisplayObject& tool, SpaToolData& data) {
    open_eyelids();
    if (auto* water = data.water_effect.get())
        water->stop();
    return_tool(tool, true);
}

void Spa::release_tweezers(engine::DisplayObject& tool, SpaToolData&) {
    blink();
    return_tool(tool, true);
}

// The landing place is the record of the puffy eye on the strip's own side, while a cucumber lands
// on the record of its face picture.
void Spa::release_strip(engine::DisplayObject& tool, SpaToolData& data) {
    fly_to_eye(tool, data, std::string("eye_puffy_") + side_name(data.side), &Spa::place_strip);
}

void Spa::release_cucumber(engine::DisplayObject& tool, SpaToolData& data) {
    fly_to_eye(tool, data, std::string("eye_") + side_name(data.side) + "_cucumber",
               &Spa::place_cucumber);
}

void Spa::release_mist(engine::DisplayObject& tool, SpaToolData&) {
    // pick_up_mist never turns the tool, so there is no rotation to undo.
    return_tool(tool, false);
}

void Spa::release_powder(engine::DisplayObject& tool, SpaToolData& data) {
    if (auto* powder = data.powder_effect.get())
        powder->stop();
    blink();
    return_tool(tool, true);
}

// Rotation joins the return tween only when asked for. The callback reads the data from the object
// that arrived, and while_alive guards it against the scene having gone in the meantime.
void Spa::return_tool(engine::DisplayObject& tool, bool turn) {
    engine::TweenTo to;
    if (turn)
        to.rotation = 0;
    Dragging(ctx_.input, ctx_.tweens)
        .go_back(tool, to, while_alive([this](engine::DisplayObject& back) {
                     if (auto* d = back.data<SpaToolData>(); d && d->row)
                         run_step(d->row->back_home, back, *d);
                 }));
}

void Spa::mask_back(engine::DisplayObject&, SpaToolData& data) {
    mask_roll();
    spa_roll();
    set_shown(data.reflection, true);
}

void Spa::hose_back(engine::DisplayObject&, SpaToolData& data) {
    set_shown(data.reflection, true);
    set_shown(data.hose_inactive, true);
    set_shown(data.hose_active, false);
    spa_roll();
}

// Hides both the open and the closed picture, since plucking may have left either one showing.
void Spa::tweezers_back(engine::DisplayObject&, SpaToolData& data) {
    set_shown(data.reflection, true);
    set_shown(data.tweezers_inactive, true);
    set_shown(data.tweezers_active_open, false);
    set_shown(data.tweezers_active_closed, false);
}

void Spa::mist_back(engine::DisplayObject&, SpaToolData& data) {
    // Drying starts only once the tool is home, not at the release.
    let_mist_dry();
    set_shown(data.reflection, true);
}

void Spa::powder_back(engine::DisplayObject&, SpaToolData& data) {
    set_shown(data.reflection, true);
    play_powder_magic();
    spa_roll();
}

// Keeps to one canvas at a time: a new one is made only after remove_current_makeup has emptied
// the handle. The mask layer owns the canvas.
void Spa::make_canvas(const std::string& name) {
    engine::Group* layer = face_mask_group.get();
    if (current_makeup || !layer)
        return;
    const auto& config = ctx_.game_config;
    auto canvas = ctx_.painted_image.new_painted_image(
        catalogues::spa, name, config.large_brush_file_name, config.large_clear_brush_size);
    if (canvas)
        current_makeup = layer->insert(std::move(canvas))->handle_as<PaintCanvas>();
}

// Paints one brush mark at the centre of the tool's collision rectangle, and only while that
// rectangle meets the canvas.
void Spa::paint(SpaToolData& data) {
    PaintCanvas* canvas = current_makeup.get();
    engine::DisplayObject* rect = data.collision_rect.get();
    if (!canvas || !has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    canvas->set_paint();
    canvas->paint(at.x, at.y);
}

// Without a canvas under the hose it returns early, so dirt and freckles fade only while a mask is
// there to be washed. The page's set name picks the issue: dirt on the cleanser page, freckles on
// the exfoliator page, none on the gel page.
void Spa::wash(SpaToolData& data) {
    PaintCanvas* canvas = current_makeup.get();
    engine::DisplayObject* rect = data.collision_rect.get();
    if (!canvas || !has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    canvas->set_erase();
    canvas->erase(at.x, at.y);
    if (current_itemset_name == "cleanser_hose")
        fade_issue(face.dirt.get());
    else if (current_itemset_name == "exfoliator_hose")
        fade_issue(face.freckles.get());
}

// Each washing move takes 0.03 off the alpha. From 1.0, 33 moves leave about 0.01 and the 34th
// would go below zero, which the max holds at 0.
void Spa::fade_issue(engine::DisplayObject* issue) {
    if (issue)
        issue->set_alpha(std::max(0.0, issue->alpha() - wash_step));
}

}  // namespace makeover
