// Inner state of Scenes: the registry, the current scene, the overlay and their transitions.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenes.hpp"
#include "engine/tweens.hpp"

namespace engine {

struct Scenes::Impl {
    struct Entry {
        Factory factory;
        std::unique_ptr<Scene> scene;
    };
    // One running change: of the current scene, or of the overlay.
    struct Transition {
        bool active = false;
        bool hiding = false;  // overlay only: going away rather than coming in
        std::string from, to;
        SceneParams params;
        std::vector<Handle<Tween>> tweens;
        uint64_t id = 0;
    };

    Impl(Scenes& owner, Stage& stage, Tweens& tweens);

    // Registry.
    Scene* scene(const std::string& name) const;
    Group* view(const std::string& name) const;
    Scene* ensure_scene(const std::string& name);
    // Makes the view (at the bottom of the stage, or on top for an overlay) and runs create.
    Group* ensure_view(Scene& scene, const SceneParams& params, bool on_top);
    void destroy_view(const std::string& name);
    // Takes a scene out of a running transition or the overlay before its view goes; false
    // when the transition is leaving it, and its removal waits in `later` for the end.
    bool release_view(const std::string& name, std::vector<std::string>& later);
    void drop_scene(const std::string& name);

    // The current scene.
    bool begin_go_to(const std::string& name, SceneEffect effect, double time_ms,
                     SceneParams params);
    void finish_main();

    // The overlay.
    bool begin_overlay(const std::string& name, SceneEffect effect, double time_ms,
                       SceneParams params);
    void begin_hide_overlay(SceneEffect effect, double time_ms);
    void finish_overlay();
    void discard_overlay();

    // Tweens of a view for an effect; the transition ends through `on_done` after `time_ms`.
    void animate_in(Transition& t, Group& view, SceneEffect effect, double time_ms, double delay);
    void animate_out(Transition& t, Group& view, SceneEffect effect, double time_ms);
    void start_clock(Transition& t, double time_ms, void (Impl::*on_done)());
    static void stop_tweens(Transition& t);
    static void rest(Group& view);

    // Runs a scene handler; an escaping exception goes to on_error.
    template <class Fn>
    void run(Fn&& fn) {
        try {
            fn();
        } catch (...) {
            report(std::current_exception());
        }
    }
    void report(std::exception_ptr e) const;
    void log(const std::string& line) const;

    Scenes& owner;
    Stage& stage;
    Tweens& tweens;
    // Private tween target whose tweens time the transitions (never in the stage).
    std::unique_ptr<Group> clock;
    std::map<std::string, Entry> entries;
    std::string current, overlay;
    Transition main, over;
    // Removals asked for the scene that is leaving; carried out once it has left.
    std::vector<std::string> remove_after, remove_view_after;
    // Dropped scene objects live on until the next frame: the handler that dropped one may
    // belong to it and still be running.
    std::vector<std::unique_ptr<Scene>> dropped;
    bool sweep_pending = false;
    uint64_t next_id = 0;
};

}  // namespace engine
