/*
 * Holds an action back until a grown-up has answered, or lets it through at once. A request keeps
 * both callbacks while a session judges the keys; each key press either refreshes the texts or
 * ends in finish, which runs at most one callback. Opening sets the request, the session and the
 * layer, and finish clears them, so the gate can be used again.
 */
#include "game/lib/parental_gate.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/dialogs.hpp"

namespace makeover {

ParentalGate::ParentalGate(App& app) : app_(app) {}

bool ParentalGate::enabled() const {
    return app_.build_config().parental_gate;
}

void ParentalGate::ask(const std::string& action, std::function<void()> go_ahead,
                       std::function<void()> on_refused) {
    if (!enabled()) {
        go_ahead();
        return;
    }
    engine::Group* dialog = app_.engine().scenes().overlay_view();
    // Over the play scene the dialog is null, and so is an empty pass handle. Without the first
    // test the two would match and let the action through unasked.
    if (dialog && passed_dialog_.get() == dialog) {
        go_ahead();
        return;
    }
    // The request already waiting is kept. Neither callback of the new one runs.
    if (is_open()) {
        app_.log("Parental gate: already asking, not asked for " + action);
        return;
    }
    asking_dialog_ = dialog ? dialog->handle_as<engine::Group>() : engine::Handle<engine::Group>();
    open({action, std::move(go_ahead), std::move(on_refused)});
}

void ParentalGate::open(Request request) {
    request_ = std::move(request);
    // The session comes before the drawing, because draw_keypad reads the shuffled digits from it.
    session_.emplace(app_.engine().random());
    // In front of the dialog that asks, so that it stays open beneath; else over the play scene.
    engine::Group* dialog = asking_dialog_.get();
    engine::Group& host = dialog ? *dialog : app_.engine().stage();
    engine::Group* layer = host.insert(draw_gate());
    layer_ = layer->handle_as<engine::Group>();
    // The texts are drawn empty and get their first content here.
    show_session();
    const double distance = app_.engine().scenes().slide_distance;
    slide(*layer, -distance, 0, Dialogs::open_time, false);
    app_.audio_library().play_audio(voice, true);
}

void ParentalGate::press_key(size_t place) {
    if (!session_ || !is_open())
        return;  // closing
    switch (session_->press_key(place)) {
        case GateSession::Outcome::typing:
        case GateSession::Outcome::wrong:
            show_session();
            break;
        case GateSession::Outcome::passed:
            finish(true);
            break;
        case GateSession::Outcome::failed:
            finish(false);
            break;
    }
}

void ParentalGate::close_tapped() {
    if (session_ && is_open())
        finish(false);
}

// Everything about this opening is cleared before a callback runs, so a callback may call ask
// again and find the gate closed.
void ParentalGate::finish(bool passed) {
    engine::Group* layer = layer_.get();
    layer_.reset();
    question_text_.reset();
    entry_text_.reset();
    session_.reset();
    if (layer)  // it still swallows touches while it slides out
        slide(*layer, layer->x(), app_.engine().scenes().slide_distance, Dialogs::close_time, true);
    // Moved out first, as a callback that opens the gate again stores its own request here. The
    // callers check session_, which open sets together with request_.
    Request request = std::move(*request_);
    request_.reset();
    log_event(request.action, passed ? "passed" : "failed");
    if (passed) {
        // Set before go_ahead, so a further ask from the same dialog passes at once. A pass over
        // the play scene stores an empty handle and so ends an earlier dialog's pass.
        passed_dialog_ = asking_dialog_;
        request.go_ahead();
    } else if (request.on_refused) {
        request.on_refused();
    }
}

void ParentalGate::show_session() {
    if (!session_)
        return;
    if (engine::Text* question = question_text_.get())
        question->set_text(session_->question());
    if (engine::Text* entry = entry_text_.get())
        entry->set_text(session_->entry());
}

void ParentalGate::slide(engine::Group& layer, double from_x, double to_x, double time,
                         bool remove) {
    auto& tweens = app_.engine().tweens();
    // Closing may begin while the opening slide still runs, and two tweens would then both move x.
    tweens.cancel_all(layer);
    layer.set_position(from_x, layer.y());
    engine::TweenOptions options;
    options.time = time;
    if (remove)
        options.on_complete = [](engine::DisplayObject& o) { o.remove_self(); };
    tweens.to(layer, {.x = to_x}, std::move(options));
}

void ParentalGate::log_event(const std::string& action, const std::string& outcome) {
    app_.analytics_library().log_event("parental_gate", outcome, {{"action", action}});
}

nlohmann::ordered_json ParentalGate::dump() const {
    if (!session_ || !is_open())
        return nullptr;
    return {{"action", request_ ? request_->action : ""},
            {"question", session_->question()},
            {"entry", session_->entry()},
            {"keypad", session_->keypad()},
            {"wrong_answers", session_->wrong_answers()},
            {"over_dialog", asking_dialog_.get() != nullptr}};
}

}  // namespace makeover
