/*
 * Carries out the steps shared by the game's scenes and leaves the contents to the derived scene's
 * build and tear_down. create opens a lifeline before build runs, so actions wrapped by
 * while_alive belong to that visit, and destroy ends it before tear_down. Between the two, show
 * takes a hold on the next scene's backdrop once this scene is fully on screen, and the hold is
 * dropped after the scene has gone or when it is destroyed.
 */
#include "game/scenes/game_scene.hpp"

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/hint_hand.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_debug.hpp"
#include "game/lib/top_menu.hpp"
#include "game/names.hpp"
#include "game/scenes/backdrop_bleed.hpp"

namespace makeover {

void GameScene::create(engine::Group& view, const engine::SceneParams& params) {
    // Must come before build and the hint offer: while_alive takes its watch at the moment of
    // wrapping, and without a lifeline that watch has already expired.
    life_.emplace();
    ctx_.analytics_library.set_screen(setup_.screen_name);
    ctx_.analytics_library.log_event("scene", "view");
    // The greeting belongs to the audio module: it plays even when the scene has gone.
    if (setup_.greeting)
        ctx_.audio_library.play_audio_delayed(setup_.greeting, setup_.greeting_delay_ms, true);
    ctx_.game_config.clean_up_scenes();
    // The same scene object can be created again, so the hints start over with each visit.
    played_ = false;
    build(view, params);
    ctx_.hint_hand.offer(view, while_alive([this] { return next_hint(); }));
}

void GameScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    if (phase == engine::ScenePhase::did && setup_.catalogue)
        ctx_.render_debug.scene_drawn(setup_.catalogue);
    // Once this scene's own entry is over, so that its pictures come first.
    if (phase == engine::ScenePhase::did)
        if (setup_.next_catalogue)
            next_backdrop_ = ctx_.render.hold_image(setup_.next_catalogue, "background");
    if (!setup_.banner_key || phase != setup_.banner_phase)
        return;
    ctx_.top_menu.attach_banner_load_shift_down();
    ctx_.ads_library.show_banner_key(setup_.banner_key, "smart_banner", "right", "top");
}

void GameScene::hide(engine::ScenePhase phase) {
    if (phase == engine::ScenePhase::will)
        ctx_.ads_library.hide_ads();
    else  // the next scene has made its images by now
        next_backdrop_.reset();
}

void GameScene::destroy(engine::Group& view) {
    // Ended first, so that an action set off during the tear-down already finds the lifeline gone.
    life_.reset();
    next_backdrop_.reset();
    tear_down(view);
}

std::weak_ptr<char> GameScene::watch() const {
    return life_ ? life_->watch() : std::weak_ptr<char>();
}

engine::Group* GameScene::draw_top_menu(engine::Group& view, MenuHooks hooks,
                                        std::unique_ptr<engine::DisplayObject> extra) {
    auto& menu = ctx_.top_menu;
    // These two hooks are assigned even when empty, which clears what the last scene left there;
    // only the reload hook keeps its old action when none is given.
    menu.on_next_tap = std::move(hooks.on_next_tap);
    menu.on_previous_tap = std::move(hooks.on_previous_tap);
    if (hooks.on_reload_tapped)
        menu.on_reload_tapped = std::move(hooks.on_reload_tapped);
    auto top = menu.draw_menus(scene_names::home);
    if (extra)
        top->insert(std::move(extra));
    // Inserted after the extra object, so the arrows lie in front of it.
    top->insert(menu.draw_navigation_menu("both"));
    return view.insert(std::move(top));
}

void GameScene::draw_backdrop(engine::Group& group, const std::string& catalogue) {
    if (auto background = ctx_.render.new_positioned_image(catalogue, "background"))
        bleed_backdrop_to_screen(ctx_.screen, ctx_.render, catalogue, "background", group,
                                 *group.insert(std::move(background)));
    if (auto stars = ctx_.particle_effects.new_emitter("sky_stars.json")) {
        stars->start();
        group.insert(std::move(stars));
    }
}

void GameScene::go_to(const std::string& name, const engine::SceneParams& params) {
    ctx_.scene_flow.go_to(name, params);
}

void GameScene::clear_view(engine::Group& view) {
    view.clear();
    const std::string current = ctx_.scenes.current_name();
    if (!current.empty())
        ctx_.console.print("removed " + current);
}

}  // namespace makeover
