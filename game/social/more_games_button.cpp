#include "game/social/more_games_button.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/net_library.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"

namespace makeover {

MoreGamesButton::MoreGamesButton(App& app) : app_(app) {}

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
    std::string key = "game_" + std::to_string(current_game_index);
    if (!games || !games->contains(key)) {
        current_game_index = 1;
        key = "game_1";
    }
    return key;
}

std::unique_ptr<engine::DisplayObject> MoreGamesButton::get_game_icon() {
    if (const Table* games = more_games()) {
        auto entry = games->find(get_valid_game_key());
        if (entry != games->end() && entry->is_object()) {
            auto name = entry->find("file_name");
            const std::string file =
                name != entry->end() && name->is_string() ? name->get<std::string>() : "";
            // The name comes from the network: only a plain file name may become a path.
            auto icon = NetLibrary::is_plain_file_name(file)
                            ? app_.engine().assets().new_image(file, icon_width, icon_height,
                                                               engine::Assets::Dir::temp)
                            : nullptr;
            if (icon)
                return icon;
        }
    }
    return app_.render().new_image(catalogues::misc, "icon_more_games");
}

std::unique_ptr<engine::Group> MoreGamesButton::draw_button() {
    auto group = std::make_unique<engine::Group>();
    button_group = group->handle_as<engine::Group>();
    show_next_icon(*group);
    if (get_num_games() > 1) {
        auto& timers = app_.engine().timers();
        timers.cancel(refresh_timer);
        refresh_timer = timers.start_for(
            engine::Handle<MoreGamesButton>(this, life_), icon_change_time,
            [this](const engine::TimerEvent&) { on_refresh(); }, 0);
    }
    return group;
}

void MoreGamesButton::show_next_icon(engine::Group& group) {
    auto& state = group.attach<MoreGamesIcon>();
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
    options.on_complete = [alive = engine::Handle<MoreGamesButton>(this, life_),
                           target = button_group](engine::DisplayObject&) {
        engine::Group* g = target.get();
        if (!g || !alive)
            return;
        g->clear();
        ++alive->current_game_index;
        alive->show_next_icon(*g);
    };
    app_.engine().tweens().to(*icon, fade, std::move(options));
}

}  // namespace makeover
