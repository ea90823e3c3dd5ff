#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

namespace {

enum class Roll { named, dressup };
enum class Effect { none, at_item, at_body };

// What a side-menu item of a category puts on the model.
struct ItemRule {
    const char* category;
    DressupLayer layer;
    Slot MakeoverState::*slot;
    Roll roll;
    const char* voice;
    Effect effect;
};

const ItemRule item_rules[] = {
    {"dress", &DressupModel::dress_group, &MakeoverState::selected_dress_file_name, Roll::named,
     "voice_dress", Effect::at_body},
    {"cape", &DressupModel::cape_group, &MakeoverState::selected_cape_file_name, Roll::dressup,
     nullptr, Effect::at_item},
    {"creature", &DressupModel::creature_group, &MakeoverState::selected_creature_file_name,
     Roll::named, "voice_butterflies", Effect::none},
    {"gloves", &DressupModel::gloves_group, &MakeoverState::selected_gloves_file_name,
     Roll::dressup, nullptr, Effect::none},
    {"wand", &DressupModel::wand_group, &MakeoverState::selected_wand_file_name, Roll::dressup,
     nullptr, Effect::at_item},
    {"shoes", &DressupModel::shoes_group, &MakeoverState::selected_shoes_file_name, Roll::named,
     "voice_shoes", Effect::at_item},
    {"power", &DressupModel::tights_group, &MakeoverState::selected_tights_file_name, Roll::named,
     "voice_wow", Effect::at_item},
    {"crown", &DressupModel::crown_group, &MakeoverState::selected_crown_file_name, Roll::dressup,
     nullptr, Effect::at_item},
};

const ItemRule* rule_for(const std::string& category) {
    for (const ItemRule& rule : item_rules)
        if (category == rule.category)
            return &rule;
    return nullptr;
}

}  // namespace

void Dressup::put_on(const std::string& category, const std::string& f, bool stop_item) {
    const ItemRule* rule = rule_for(category);
    DressupModel* layers = model();
    engine::Group* layer = rule && layers ? (layers->*(rule->layer)).get() : nullptr;
    if (!layer)
        return;
    Render::clear_display_group(layer);
    auto& look = ctx_.game_config;
    if (stop_item) {
        (look.*(rule->slot)).reset();
        return;
    }
    if (category == "crown")
        draw_makeup_crown(f);
    else
        ctx_.render.position_group_and_insert_image(*layer, catalogues::dressup, f);
    look.*(rule->slot) = f;
    if (rule->roll == Roll::named)
        look.play_random_specific(rule->voice);
    else
        look.play_random(look.dressup_other_voiceovers);
    if (rule->effect == Effect::at_body)
        play_apply_item("body_" + look.selected_model_name, dress_effect_dx, dress_effect_dy);
    else if (rule->effect == Effect::at_item)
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
