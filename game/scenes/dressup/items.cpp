#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

void Dressup::put_on(const std::string& category, const std::string& f, bool stop_item) {
    const SlotRow* row = slot_filled_by(&SlotRow::dressup_category, category);
    DressupModel* layers = model();
    const DressupLayer place = row ? layer_of(row->dressup) : nullptr;
    engine::Group* layer = place && layers ? (layers->*place).get() : nullptr;
    if (!layer)
        return;
    auto& look = ctx_.game_config;
    if (stop_item) {
        Render::clear_display_group(layer);
        (look.*(row->slot)).reset();
        return;
    }
    // A crown is the makeup scene's picture at its own size here. Any other item comes in once
    // it is decoded, the one it replaces shown until then.
    if (row->dressup_from_makeup) {
        Render::clear_display_group(layer);
        draw_makeup_crown(f);
    } else {
        ctx_.render.replace_group_image(*layer, catalogues::dressup, f);
    }
    look.*(row->slot) = f;
    if (row->voice == ItemVoice::named)
        look.play_random_specific(row->voice_name);
    else
        look.play_random(look.dressup_other_voiceovers);
    if (row->effect == ItemEffect::at_body)
        play_apply_item("body_" + look.selected_model_name, dress_effect_dx, dress_effect_dy);
    else if (row->effect == ItemEffect::at_item)
        play_apply_item(f);
}

void Dressup::play_apply_item(const std::string& key, double dx, double dy) {
    engine::Emitter* effect = apply_item_effect.get();
    const auto centre = ctx_.render.record_centre(catalogues::dressup, key);
    if (!effect || !centre)
        return;
    auto& tweens = ctx_.tweens;
    // A fade still running from the last item would fight the new one over alpha.
    tweens.cancel_all(*effect);
    const engine::Group* model = model_group.get();
    effect->set_position(centre->x + dx, centre->y + dy + (model ? model->y() : 0));
    effect->set_alpha(1);
    effect->start();
    engine::TweenTo fade;
    fade.alpha = 0;
    engine::TweenOptions options;
    options.time = apply_fade_ms;
    tweens.to(*effect, fade, std::move(options));
}

}  // namespace makeover
