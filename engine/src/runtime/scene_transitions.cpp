// Scene changes and overlays: the order of the handlers' phases and the effects' tweens.
// Slides move rightwards whichever way they are named: a view slides in from the left and
// out to the right.
#include "scenes_impl.hpp"

namespace engine {

// Undoes what an effect leaves behind: a faded view ends at alpha 0 and a slid one off to the
// side, and a kept view would otherwise come back that way.
void Scenes::Impl::rest(Group& view) {
    view.set_alpha(1);
    view.set_x(0);
}

void Scenes::Impl::stop_tweens(Transition& t) {
    // A tween may already be gone, in which case its handle gives null.
    for (auto& h : t.tweens)
        if (Tween* tween = h.get())
            tween->cancel();
    t.tweens.clear();
}

void Scenes::Impl::animate_in(Transition& t, Group& view, SceneEffect effect, double time_ms,
                              double delay) {
    TweenOptions options{.time = time_ms, .delay = delay};
    if (effect == SceneEffect::fade) {
        // The starting state is set at once, not by the tween, so the view stays unseen during the
        // delay as well.
        view.set_alpha(0);
        t.tweens.push_back(tweens.to(view, {.alpha = 1.0}, options));
    } else if (effect != SceneEffect::none) {
        view.set_x(-owner.slide_distance);
        t.tweens.push_back(tweens.to(view, {.x = 0.0}, options));
    }
}

void Scenes::Impl::animate_out(Transition& t, Group& view, SceneEffect effect, double time_ms) {
    TweenOptions options{.time = time_ms};
    if (effect == SceneEffect::fade)
        t.tweens.push_back(tweens.to(view, {.alpha = 0.0}, options));
    else if (effect != SceneEffect::none)
        t.tweens.push_back(tweens.to(view, {.x = owner.slide_distance}, options));
}

// Times a transition with a tween on a helper object, whose completion calls on_done. The main
// change uses its x and the overlay its y, so both clocks can run at once without sharing a
// property.
void Scenes::Impl::start_clock(Transition& t, double time_ms, void (Impl::*on_done)()) {
    const uint64_t id = t.id;
    TweenTo to;
    (&t == &main ? to.x : to.y) = 1.0;
    TweenOptions options;
    options.time = time_ms;
    options.survives_cancel_all = true;
    options.on_complete = [this, &t, id, on_done](DisplayObject&) {
        // `t` refers to a slot that a later transition may have taken over; the id tells whether
        // this clock still belongs to it.
        if (t.active && t.id == id)
            (this->*on_done)();
    };
    t.tweens.push_back(tweens.to(*clock, to, std::move(options)));
}

// Starts a scene change: will-hide of the old scene, the new view, will-show, then the clock or an
// immediate finish. False means the scene could not be had; true also covers a change that a
// handler replaced on the way. Since handlers may start changes themselves, the id is compared
// again after them.
bool Scenes::Impl::begin_go_to(const std::string& name, SceneEffect effect, double time_ms,
                               SceneParams params) {
    // A change still running is completed first, with its did handlers, so that `current` and the
    // views are settled.
    finish_main();
    if (name == current && view(name))
        return true;
    if (!ensure_scene(name))
        return false;
    const std::string from = current;
    const uint64_t before = next_id;
    if (Scene* old = scene(from); old && view(from))
        run([&] { old->hide(ScenePhase::will); });
    if (next_id != before)
        return true;  // the hide handler started a change of its own

    const uint64_t id = ++next_id;
    current = name;
    // Handlers get this copy: a change they start themselves replaces `main`.
    const SceneParams given = params;
    main = Transition{true, false, from, name, std::move(params), {}, id};
    // Looked up again, because the hide handler ran in between and may have changed the scenes.
    Scene* incoming = ensure_scene(name);
    if (!incoming || !ensure_view(*incoming, given, false) || main.id != id) {
        // Without a view the change is still closed, so `main` does not stay active; if a newer
        // change has taken the slot, it is left alone.
        if (main.id == id)
            finish_main();
        return true;
    }

    const bool instant = effect == SceneEffect::none || time_ms <= 0;
    const bool fade = effect == SceneEffect::fade;
    if (Group* v = view(name)) {
        v->set_visible(true);
        // A fade uses the time in two halves: of 500 ms, the old view fades out for 250 while the
        // new one waits, then the new one fades in for 250. Slides run together for the full time.
        if (!instant)
            animate_in(main, *v, effect, fade ? time_ms / 2 : time_ms, fade ? time_ms / 2 : 0);
    }
    // `from` equals `name` when the current scene had lost its view and is built again; there is
    // then no old view to move out.
    if (Group* old = view(from); old && from != name && !instant)
        animate_out(main, *old, effect, fade ? time_ms / 2 : time_ms);
    if (Scene* s = scene(name))
        run([&] { s->show(ScenePhase::will, given); });
    if (!main.active || main.id != id)
        return true;
    if (instant)
        finish_main();
    else
        start_clock(main, time_ms, &Impl::finish_main);
    return true;
}

// Ends the main change, whether its clock ran out or something cut it short: views to their final
// state, did-hide, the postponed removals, then did-show.
void Scenes::Impl::finish_main() {
    if (!main.active)
        return;
    // Cleared before the handlers run, so a nested call returns at once instead of finishing the
    // same change twice.
    main.active = false;
    stop_tweens(main);
    // Copied out because a handler may start another change and overwrite `main`.
    const std::string from = main.from, to = main.to;
    const SceneParams params = std::move(main.params);
    const uint64_t id = main.id;
    if (Group* v = view(from); v && from != to) {
        rest(*v);
        v->set_visible(false);
    }
    if (Group* v = view(to)) {
        rest(*v);
        v->set_visible(true);
    }
    if (Scene* s = scene(from); s && from != to && view(from))
        run([&] { s->hide(ScenePhase::did); });

    // The lists are moved to locals first, so names added during the removals do not disturb these
    // loops and wait for a later finish.
    auto removals = std::move(remove_after);
    auto view_removals = std::move(remove_view_after);
    remove_after.clear();
    remove_view_after.clear();
    for (auto& n : removals)
        owner.remove(n);
    for (auto& n : view_removals)
        owner.remove_view(n);

    if (main.active || main.id != id)
        return;  // a handler above started another change
    if (Scene* s = scene(to); s && view(to))
        run([&] { s->show(ScenePhase::did, params); });
}

bool Scenes::Impl::begin_overlay(const std::string& name, SceneEffect effect, double time_ms,
                                 SceneParams params) {
    // One overlay exists at a time; the previous one goes without an effect, but its hide handlers
    // still run.
    if (!overlay.empty())
        discard_overlay();
    Scene* s = ensure_scene(name);
    if (!s)
        return false;
    const uint64_t id = ++next_id;
    overlay = name;
    const SceneParams given = params;
    over = Transition{true, false, {}, name, std::move(params), {}, id};
    Group* v = ensure_view(*s, given, true);
    // Creating the view may run code that opens or removes an overlay, and then this one must not
    // go on.
    if (!v || over.id != id || overlay != name)
        return true;
    // A kept view (a scene shown before) comes back on top of everything.
    v->to_front();
    v->set_visible(true);
    const bool instant = effect == SceneEffect::none || time_ms <= 0;
    if (!instant)
        animate_in(over, *v, effect, time_ms, 0);
    if (Scene* again = scene(name))
        run([&] { again->show(ScenePhase::will, given); });
    if (!over.active || over.id != id)
        return true;
    if (instant)
        finish_overlay();
    else
        start_clock(over, time_ms, &Impl::finish_overlay);
    return true;
}

void Scenes::Impl::begin_hide_overlay(SceneEffect effect, double time_ms) {
    // A second request while the overlay is already leaving changes nothing.
    if (overlay.empty() || (over.active && over.hiding))
        return;
    finish_overlay();  // an overlay still coming in has fully appeared first
    // Finishing the entrance runs the did-show handler, which may itself have closed the overlay
    // or begun another transition.
    if (overlay.empty() || over.active)
        return;
    const std::string name = overlay;
    const uint64_t id = ++next_id;
    over = Transition{true, true, {}, name, {}, {}, id};
    if (Scene* s = scene(name))
        run([&] { s->hide(ScenePhase::will); });
    if (!over.active || over.id != id)
        return;
    Group* v = view(name);
    if (!v || effect == SceneEffect::none || time_ms <= 0) {
        finish_overlay();
        return;
    }
    animate_out(over, *v, effect, time_ms);
    start_clock(over, time_ms, &Impl::finish_overlay);
}

// Completes either direction, told apart by `hiding`: an entrance settles the view and runs
// did-show, an exit hides it, runs did-hide and removes the scene.
void Scenes::Impl::finish_overlay() {
    if (!over.active)
        return;
    over.active = false;
    stop_tweens(over);
    const std::string name = over.to;
    const SceneParams params = std::move(over.params);
    Group* v = view(name);
    if (!over.hiding) {
        if (v)
            rest(*v);
        if (Scene* s = scene(name); s && v)
            run([&] { s->show(ScenePhase::did, params); });
        return;
    }
    if (v)
        v->set_visible(false);
    if (Scene* s = scene(name); s && v)
        run([&] { s->hide(ScenePhase::did); });
    // The did-hide handler may have opened another overlay, whose name must not be wiped.
    if (overlay == name)
        overlay.clear();
    owner.remove(name);
}

void Scenes::Impl::discard_overlay() {
    const std::string name = overlay;
    // An overlay already on its way out has had its will-hide, so only did-hide is still due.
    const bool will_ran = over.active && over.hiding;
    // The clock is among these tweens, so it goes too.
    stop_tweens(over);
    over.active = false;
    if (Scene* s = scene(name); s && view(name) && !will_ran)
        run([&] { s->hide(ScenePhase::will); });
    // The scene is looked up afresh, since the will-hide handler may have removed it.
    if (Scene* s = scene(name); s && view(name))
        run([&] { s->hide(ScenePhase::did); });
    if (overlay == name)
        overlay.clear();
    owner.remove(name);
}

}  // namespace engine
