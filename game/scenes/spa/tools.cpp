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

namespace {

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
    return {"", ""};
}

}  // namespace

bool Spa::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    auto* data = tool.data<SpaToolData>();
    if (!data)
        return true;
    DragSteps steps;
    if (data->tool == SpaTool::eye_strip)
        steps.on_began = [this] { ctx_.audio_library.play_audio("eye_strips", true); };
    steps.on_pick_up = [this, &tool, data] {
        pick_up(tool, *data);
        ctx_.analytics_library.log_event("makeup", traits(data->tool).action);
    };
    steps.on_move = [this, &tool, data](const engine::TouchEvent& move) {
        if (const char* sound = traits(data->tool).moving_sound; *sound)
            ctx_.audio_library.play_audio(sound);
        per_move(tool, *data);
        Dragging::follow_finger(tool, move);
    };
    steps.on_release = [this, &tool, data] { release(tool, *data); };
    return Dragging(ctx_.input, ctx_.tweens).touch(tool, e, steps);
}

void Spa::turn_to(engine::DisplayObject& object, double degrees) {
    engine::TweenTo to;
    to.rotation = degrees;
    ctx_.tweens.to(object, to, {Dragging::return_time_ms});
}

void Spa::pick_up(engine::DisplayObject& tool, SpaToolData& data) {
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
            set_shown(data.reflection, false);
            turn_to(tool, data.tool == SpaTool::exfoliator ? -115 : 35);
            close_eyelids();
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

void Spa::per_move(engine::DisplayObject& tool, SpaToolData& data) {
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
            if (auto* group = dynamic_cast<engine::Group*>(&tool))
                handle_eyebrow_collision(*group);
            break;
        default:
            break;
    }
}

void Spa::release(engine::DisplayObject& tool, SpaToolData& data) {
    switch (data.tool) {
        case SpaTool::cleanser:
        case SpaTool::exfoliator:
        case SpaTool::gel:
            open_eyelids();
            return_tool(tool, true);
            break;
        case SpaTool::hose:
            open_eyelids();
            if (auto* water = data.water_effect.get())
                water->stop();
            return_tool(tool, true);
            break;
        case SpaTool::tweezers:
            blink();
            return_tool(tool, true);
            break;
        case SpaTool::eye_strip:
        case SpaTool::cucumber:
            fly_to_eye(tool, data);
            break;
        case SpaTool::mist:
            return_tool(tool, false);
            break;
        case SpaTool::powder:
            if (auto* powder = data.powder_effect.get())
                powder->stop();
            blink();
            return_tool(tool, true);
            break;
    }
}

void Spa::return_tool(engine::DisplayObject& tool, bool turn) {
    engine::TweenTo to;
    if (turn)
        to.rotation = 0;
    Dragging(ctx_.input, ctx_.tweens)
        .go_back(tool, to, while_alive([this](engine::DisplayObject& back) {
                     if (auto* d = back.data<SpaToolData>())
                         when_back(back, *d);
                 }));
}

void Spa::when_back(engine::DisplayObject&, SpaToolData& data) {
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

void Spa::paint(SpaToolData& data) {
    PaintCanvas* canvas = current_makeup.get();
    engine::DisplayObject* rect = data.collision_rect.get();
    if (!canvas || !has_collided(canvas, rect))
        return;
    const engine::Point at = centre_of(*rect);
    canvas->set_paint();
    canvas->paint(at.x, at.y);
}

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

void Spa::fade_issue(engine::DisplayObject* issue) {
    if (issue)
        issue->set_alpha(std::max(0.0, issue->alpha() - wash_step));
}

}  // namespace makeover
