/*
 * Makes scenes and their views on demand, tears them down, and checks the calls that start a
 * change of scene or overlay. Scene code goes through run, which reports an exception and lets the
 * bookkeeping carry on. Since that code may remove its own scene, the view helpers look names up
 * again afterwards instead of trusting earlier pointers. A full removal goes through release_view,
 * destroy_view and drop_scene, in that order.
 */
#include "engine/scenes.hpp"

#include "scenes_impl.hpp"

namespace engine {

Scenes::Impl::Impl(Scenes& o, Stage& s, Tweens& t)
    : owner(o), stage(s), tweens(t), clock(std::make_unique<Group>()) {}

void Scenes::Impl::report(std::exception_ptr e) const {
    if (owner.on_error)
        owner.on_error(e);
}

void Scenes::Impl::log(const std::string& line) const {
    if (owner.on_log)
        owner.on_log(line);
}

Scene* Scenes::Impl::scene(const std::string& name) const {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second.scene.get();
}

Group* Scenes::Impl::view(const std::string& name) const {
    Scene* s = scene(name);
    return s ? s->view_.get() : nullptr;
}

// Makes the scene on first use and keeps it in its entry. An unknown name gives null without a log
// line; an empty, throwing or null-returning factory is logged and leaves the entry without a
// scene, so a later call tries again.
Scene* Scenes::Impl::ensure_scene(const std::string& name) {
    auto it = entries.find(name);
    if (it == entries.end())
        return nullptr;
    if (!it->second.scene) {
        std::unique_ptr<Scene> made;
        run([&] { made = it->second.factory ? it->second.factory() : nullptr; });
        if (!made) {
            log("Scene '" + name + "' could not be made");
            return nullptr;
        }
        made->name_ = name;
        it->second.scene = std::move(made);
    }
    return it->second.scene.get();
}

Group* Scenes::Impl::ensure_view(Scene& s, const SceneParams& params, bool on_top) {
    if (Group* v = s.view_.get())
        return v;
    auto made = std::make_unique<Group>();
    Group* v = on_top ? stage.insert(std::move(made)) : stage.insert_at(0, std::move(made));
    s.view_ = Handle<Group>(v, v->lifeline());
    // Copied before create runs, because create may remove this very scene; the lookup by name
    // then gives null instead of a view that is gone.
    const std::string name = s.name();
    run([&] { s.create(*v, params); });
    return view(name);
}

bool Scenes::Impl::release_view(const std::string& name, std::vector<std::string>& later) {
    if (main.active && name == main.from && name != main.to) {
        later.push_back(name);
        return false;
    }
    if (main.active && name == main.to)
        finish_main();
    // The overlay leaves without a hiding effect: its tweens stop and its name is cleared before
    // the caller destroys the view.
    if (name == overlay) {
        stop_tweens(over);
        over.active = false;
        overlay.clear();
    }
    return true;
}

void Scenes::Impl::destroy_view(const std::string& name) {
    Scene* s = scene(name);
    Group* v = view(name);
    if (!s || !v)
        return;
    // What the scene set moving in its view ends with it.
    tweens.cancel_all_under(*v);
    run([&] { s->destroy(*v); });
    // destroy may already have removed the view or dropped the scene, so both are looked up anew.
    if (Group* still = view(name))
        still->remove_self();
    if (Scene* again = scene(name))
        again->view_.reset();
}

// Detaches the scene object at once, so scene(name) is null from here on, and parks it in dropped.
// One sweep serves all drops made before it runs. The factory stays registered and can make the
// scene again.
void Scenes::Impl::drop_scene(const std::string& name) {
    auto it = entries.find(name);
    if (it == entries.end() || !it->second.scene)
        return;
    dropped.push_back(std::move(it->second.scene));
    if (sweep_pending)
        return;
    sweep_pending = true;
    TweenOptions options;
    options.time = 0;
    // Without this, a cancel_all would stop the sweep while sweep_pending stayed true, and no
    // later drop would schedule another.
    options.survives_cancel_all = true;
    options.on_complete = [this](DisplayObject&) {
        sweep_pending = false;
        // Moved to a local first, so a scene destructor that drops another scene appends to the
        // emptied list and not to the one being destroyed.
        auto gone = std::move(dropped);
        dropped.clear();
    };
    tweens.to(*clock, {.rotation = 0.0}, std::move(options));
}

Scenes::Scenes(Stage& stage, Tweens& tweens)
    : impl_(std::make_shared<Impl>(*this, stage, tweens)) {}

void Scenes::register_scene(std::string name, Factory factory) {
    impl_->entries[std::move(name)].factory = std::move(factory);
}

bool Scenes::has_scene(const std::string& name) const {
    return impl_->entries.count(name) != 0;
}

bool Scenes::go_to(const std::string& name, SceneEffect effect, double time_ms,
                   SceneParams params) {
    Impl& m = *impl_;
    if (!has_scene(name)) {
        m.log("go_to: no scene named '" + name + "'");
        return false;
    }
    if (name == m.overlay) {
        m.log("go_to: '" + name + "' is shown as the overlay");
        return false;
    }
    return m.begin_go_to(name, effect, time_ms, std::move(params));
}

void Scenes::remove(const std::string& name) {
    Impl& m = *impl_;
    if (!m.scene(name) || !m.release_view(name, m.remove_after))
        return;
    m.destroy_view(name);
    m.drop_scene(name);
    if (name == m.current)
        m.current.clear();
}

void Scenes::remove_view(const std::string& name) {
    Impl& m = *impl_;
    if (!m.view(name) || !m.release_view(name, m.remove_view_after))
        return;
    m.destroy_view(name);
}

std::string Scenes::current_name() const {
    return impl_->current;
}

Scene* Scenes::current() const {
    return impl_->scene(impl_->current);
}

Scene* Scenes::find(const std::string& name) const {
    return impl_->scene(name);
}

bool Scenes::transitioning() const {
    return impl_->main.active || impl_->over.active;
}

bool Scenes::show_overlay(const std::string& name, SceneEffect effect, double time_ms,
                          SceneParams params) {
    Impl& m = *impl_;
    if (!has_scene(name)) {
        m.log("show_overlay: no scene named '" + name + "'");
        return false;
    }
    if (name == m.current) {
        m.log("show_overlay: '" + name + "' is the current scene");
        return false;
    }
    return m.begin_overlay(name, effect, time_ms, std::move(params));
}

void Scenes::hide_overlay(SceneEffect effect, double time_ms) {
    impl_->begin_hide_overlay(effect, time_ms);
}

std::string Scenes::overlay_name() const {
    return impl_->overlay;
}

Group* Scenes::overlay_view() const {
    return impl_->overlay.empty() ? nullptr : impl_->view(impl_->overlay);
}

}  // namespace engine
