/*
 * Shows one game icon at a time in a button group and replaces it on a timer. draw_button inserts
 * the first icon and starts the timer if there are several games; each firing fades the icon out,
 * and the end of that fade clears the group, moves the index on and inserts the next icon. The
 * index is only ever counted up there and goes back to 1 in get_valid_game_key.
 */
#include "game/social/more_games_button.hpp"

#include "engine/assets.hpp"
#include "engine/timers.hpp"
#include "engine/tweens.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/social/more_games_catalogue.hpp"

namespace makeover {

// The function keeps a reference to the configuration, which must outlive its use.
MoreGamesButton::MoreGamesButton(Render& render, const DynamicConfig& dynamic_config,
                                 engine::Assets& assets, engine::Timers& timers,
                                 engine::Tweens& tweens)
    : render_(render), assets_(assets), timers_(timers), tweens_(tweens) {
    // The games list of the configuration document in memory, read afresh at every use.
    on_get_more_games = [&dynamic_config] { return more_games::games_of(dynamic_config.config); };
}

const Table* MoreGamesButton::more_games() const {
    const Table* table = on_get_more_games ? on_get_more_games() : nullptr;
    return table && table->is_object() ? table : nullptr;
}

size_t MoreGamesButton::get_num_games() const {
    const Table* games = more_games();
    return games ? games->size() : 0;
}

std::string MoreGamesButton::get_valid_game_key() {
    const Table* games = more_games();
    std::string key = more_games::game_key(size_t(current_game_index));
    // With game_1 to game_3 listed, index 4 finds no game_4 and wraps to 1. Without a list the
    // result is still "game_1", so the caller has to look the key up itself.
    if (!games || !games->contains(key)) {
        current_game_index = 1;
        key = more_games::game_key(1);
    }
    return key;
}

std::unique_ptr<engine::DisplayObject> MoreGamesButton::get_game_icon() {
    if (const Table* games = more_games()) {
        auto entry = games->find(get_valid_game_key());
        if (entry != games->end() && entry->is_object())
            if (auto icon = more_games::load_icon(assets_, *entry, icon_width, icon_height))
                return icon;
    }
    return render_.new_image(catalogues::misc, "icon_more_games");
}

std::unique_ptr<engine::Group> MoreGamesButton::draw_button() {
    auto group = std::make_unique<engine::Group>();
    button_group = group->handle_as<engine::Group>();
    show_next_icon(*group);
    if (get_num_games() > 1) {
        auto& timers = timers_;
        // Drawing the button again replaces the old timer, so two never turn the index together.
        timers.cancel(refresh_timer);
        refresh_timer = timers.start_for(
            engine::Handle<MoreGamesButton>(this, life_), icon_change_time,
            [this](const engine::TimerEvent&) { on_refresh(); }, 0);
    }
    return group;
}

void MoreGamesButton::show_next_icon(engine::Group& group) {
    auto& state = group.attach<MoreGamesIcon>();
    // Emptied first: if no icon can be made, on_refresh finds a null icon and stops there.
    state.current_icon.reset();
    if (auto icon = get_game_icon())
        state.current_icon = group.insert(std::move(icon))->handle();
}

void MoreGamesButton::on_refresh() {
    engine::Group* group = button_group.get();
    auto* state = group ? group->data<MoreGamesIcon>() : nullptr;
    engine::DisplayObject* icon = state ? state->current_icon.get() : nullptr;
    if (!icon)
        return;
    engine::TweenTo fade;
    fade.alpha = 0;
    engine::TweenOptions options;
    options.time = icon_fade_time;
    // Group and button are held by handles because either may go during the 500 ms fade.
    options.on_complete = [alive = engine::Handle<MoreGamesButton>(this, life_),
                           target = button_group](engine::DisplayObject&) {
        engine::Group* g = target.get();
        if (!g || !alive)
            return;
        g->clear();
        ++alive->current_game_index;
        alive->show_next_icon(*g);
    };
    tweens_.to(*icon, fade, std::move(options));
}

}  // namespace makeover
