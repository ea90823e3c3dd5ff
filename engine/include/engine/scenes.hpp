// Scenes with create/show/hide/destroy, transitions and modal overlays.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.hpp"

namespace engine {

using SceneParams = nlohmann::ordered_json;

enum class ScenePhase { will, did };  // before the scene appears / after it has appeared
enum class SceneEffect { none, fade, slide_left, slide_right };

class Scene {
  public:
    virtual ~Scene() = default;
    virtual void create(Group& view, const SceneParams& params) = 0;
    virtual void show(ScenePhase, const SceneParams&) {}
    virtual void hide(ScenePhase) {}
    virtual void destroy(Group&) {}
    const std::string& name() const { return name_; }
    Group* view() const { return view_.get(); }

  private:
    friend class Scenes;
    std::string name_;
    Handle<Group> view_;
};

class Scenes {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    explicit Scenes(Stage& stage, class Tweens& tweens);
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    void register_scene(std::string name, Factory factory);
    bool has_scene(const std::string& name) const;

    // Goes to a scene: the old one hides, the new one (created on first use) shows. Answers
    // false, changing nothing, when no scene of that name is registered. Order: old hide(will),
    // new create (when it has no view), new show(will); after the effect old hide(did), new
    // show(did). current_name() answers the new scene from the start. The fade takes the old
    // view out in the first half of the time and brings the new one in in the second; a change
    // asked for during another one finishes that one first. Views of scenes that are not shown
    // stay in the stage, hidden.
    [[nodiscard]] bool go_to(const std::string& name, SceneEffect effect = SceneEffect::fade,
                             double time_ms = 0, SceneParams params = {});
    // destroy runs, the view is deleted and the scene object dropped (built afresh next time).
    // The scene that is leaving during a transition is removed once it has left.
    void remove(const std::string& name);
    // Deletes only the view (destroy runs); the scene object and its state survive.
    void remove_view(const std::string& name);
    std::string current_name() const;
    Scene* current() const;
    Scene* find(const std::string& name) const;
    bool transitioning() const;

    // Modal overlay above the current scene; touches do not reach what is below. Showing
    // another one replaces it (its hide phases run and it is removed at once). Hiding runs
    // hide(will), the effect, hide(did), then removes the overlay scene completely.
    [[nodiscard]] bool show_overlay(const std::string& name, SceneEffect effect = SceneEffect::fade,
                                    double time_ms = 0, SceneParams params = {});
    void hide_overlay(SceneEffect effect = SceneEffect::fade, double time_ms = 0);
    std::string overlay_name() const;
    Group* overlay_view() const;

    std::function<void(const std::string&)> on_log;
    std::function<void(std::exception_ptr)> on_error;
    // How far slides move a view (content units): the visible width.
    double slide_distance = 400;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
