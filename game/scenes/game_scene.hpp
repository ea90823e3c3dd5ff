// The base of the game's scenes: the scene context, a lifeline for the actions a scene
// hands to timers, tweens, hooks and alerts, and the steps every game scene takes when it is
// created, shown, hidden and destroyed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "game/lib/hint_hand.hpp"
#include "game/lib/while_alive.hpp"
#include "game/scenes/scene_context.hpp"

namespace makeover {

// What distinguishes one game scene's create checklist and banner from another's.
struct SceneSetup {
    const char* screen_name;          // named to analytics on every create
    const char* catalogue = nullptr;  // the scene's own catalogue, for the layout overlay
    // The catalogue of the scene the next arrow leads to, whose backdrop is decoded ahead.
    const char* next_catalogue = nullptr;
    const char* greeting = nullptr;  // voice asked for on every create, restarted if playing
    double greeting_delay_ms = 0;
    const char* banner_key = nullptr;  // the banner switch shown with the scene
    engine::ScenePhase banner_phase = engine::ScenePhase::will;
};

// The three top-menu hooks a working scene points at its own actions; an empty one is left as
// the last scene set it.
struct MenuHooks {
    std::function<void()> on_next_tap{}, on_previous_tap{}, on_reload_tapped{};
};

class GameScene : public engine::Scene {
  public:
    // Names the screen, sends "scene"/"view", asks for the greeting, removes every other game
    // scene, then builds the view.
    void create(engine::Group& view, const engine::SceneParams& params) final;
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;
    // Hides every ad as the scene starts to go.
    void hide(engine::ScenePhase phase) override;
    // Ends the lifeline, so nothing handed out by while_alive acts again, then tears down.
    void destroy(engine::Group& view) final;

    // The player tried something in this visit (a tool, an item): the hints move on.
    void note_play() { played_ = true; }
    bool played() const { return played_; }

  protected:
    GameScene(const SceneContext& ctx, SceneSetup setup) : ctx_(ctx), setup_(setup) {}

    virtual void build(engine::Group& view, const engine::SceneParams& params) = 0;
    virtual void tear_down(engine::Group& view) = 0;
    // What the hint hand shows after a few idle seconds (none: nothing now).
    virtual std::optional<HintGesture> next_hint() { return std::nullopt; }

    // Wraps a deferred action so that it does nothing (answering a default value) once this
    // scene's view has been destroyed.
    template <class F>
    auto while_alive(F action) const {
        return guarded_by(watch(), std::move(action));
    }

    // Hints (game/scenes/scene_hints.cpp). A tap on an object shown on screen; a drag from one
    // to another; a tap on the next arrow; a tap on the first item of an open side menu.
    std::optional<HintGesture> tap_hint(const engine::DisplayObject* object) const;
    std::optional<HintGesture> drag_hint(const engine::DisplayObject* from,
                                         const engine::DisplayObject* to) const;
    std::optional<HintGesture> next_arrow_hint() const;
    std::optional<HintGesture> side_menu_hint(const AccessoryMenu& menu) const;
    // The first object under `group` that carries a `T` that `wanted` accepts and is shown on
    // screen.
    template <class T, class F>
    engine::DisplayObject* first_shown_with(const engine::Group& group, F wanted) const {
        for (engine::DisplayObject* o : engine::descendants(group))
            if (const T* data = o->data<T>(); data && wanted(*data) && shown_centre(o))
                return o;
        return nullptr;
    }
    // The centre of an object that is shown (itself and every group above it) and whose centre
    // lies on screen.
    std::optional<engine::Point> shown_centre(const engine::DisplayObject* object) const;
    // The desk's page (or set) in view: the `index`th group (from 1) of the desk's items.
    static const engine::Group* desk_page(const engine::Group* items, int index);
    // The first object under `group` whose catalogue key is `key`.
    static engine::DisplayObject* find_keyed(const engine::Group& group, const std::string& key);

    // Points the top menu's hooks at this scene, draws the menu with the home scene as its home,
    // adds `extra` (if any) and both navigation arrows to it, and inserts it into the view.
    engine::Group* draw_top_menu(engine::Group& view, MenuHooks hooks,
                                 std::unique_ptr<engine::DisplayObject> extra = nullptr);
    // The catalogue's "background" picture with the starry sky running in front of it.
    void draw_backdrop(engine::Group& group, const std::string& catalogue);
    // Goes to a scene with the game's fade; a scene that does not exist stays a console line.
    void go_to(const std::string& name, const engine::SceneParams& params = {});
    // Clears the view and logs "removed " with the scene now current, when there is one.
    void clear_view(engine::Group& view);

    const SceneContext& ctx_;

  private:
    std::weak_ptr<char> watch() const;

    SceneSetup setup_;
    std::optional<engine::Lifeline> life_;
    bool played_ = false;
    // The next scene's backdrop, decoded while this scene is on screen so that the next one's
    // entry finds it ready; let go once this scene has gone.
    engine::PictureHold next_backdrop_;
};

}  // namespace makeover
