#include "game/lib/parental_gate.hpp"

#include <utility>

#include "engine/console.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/dialogs.hpp"

namespace makeover {

ParentalGate::ParentalGate(bool enabled, Dialogs& dialogs, AnalyticsLibrary& analytics,
                           AudioLibrary& audio, engine::Random& random,
                           const engine::Console& console)
    : enabled_(enabled),
      dialogs_(dialogs),
      analytics_(analytics),
      audio_(audio),
      random_(random),
      console_(console) {}

void ParentalGate::ask(const std::string& action, std::function<void()> go_ahead,
                       std::function<void()> on_refused) {
    if (!enabled()) {
        go_ahead();
        return;
    }
    engine::Group* dialog = dialogs_.open_dialog_view();
    if (dialog && passed_dialog_.get() == dialog) {
        go_ahead();
        return;
    }
    if (is_open()) {
        console_.print("Parental gate: already asking, not asked for " + action);
        return;
    }
    asking_dialog_ = dialog ? dialog->handle_as<engine::Group>() : engine::Handle<engine::Group>();
    open({action, std::move(go_ahead), std::move(on_refused)});
}

void ParentalGate::open(Request request) {
    request_ = std::move(request);
    session_.emplace(random_);
    // In front of the dialog that asks, so that it stays open beneath; else over the play scene.
    layer_ = dialogs_.stack_dialog(draw_gate())->handle_as<engine::Group>();
    show_session();
    audio_.play_audio(voice, true);
}

void ParentalGate::press_key(size_t place) {
    if (!session_ || !is_open())
        return;  // closing
    switch (session_->press_key(place)) {
        case GateSession::Outcome::typing:
            show_session();
            break;
        case GateSession::Outcome::wrong:
            show_session();
            audio_.play_audio(try_again_voice, true);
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

void ParentalGate::finish(bool passed) {
    engine::Group* layer = layer_.get();
    layer_.reset();
    question_text_.reset();
    entry_text_.reset();
    feedback_text_.reset();
    session_.reset();
    if (layer)  // it still swallows touches while it slides out
        dialogs_.close_stacked_dialog(*layer);
    Request request = std::move(*request_);
    request_.reset();
    log_event(request.action, passed ? "passed" : "failed");
    if (passed) {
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
    if (engine::Text* told = feedback_text_.get())
        told->set_text(feedback());
}

std::string ParentalGate::feedback() const {
    const int wrong = session_ ? session_->wrong_answers() : 0;
    if (wrong == 0)
        return "";
    const int left = GateSession::closing_wrong_answer - wrong;
    return std::string(try_again) + "! " + std::to_string(left) + (left == 1 ? " try" : " tries") +
           " left";
}

void ParentalGate::log_event(const std::string& action, const std::string& outcome) {
    analytics_.log_event("parental_gate", outcome, {{"action", action}});
}

nlohmann::ordered_json ParentalGate::dump() const {
    if (!session_ || !is_open())
        return nullptr;
    return {{"action", request_ ? request_->action : ""},
            {"question", session_->question()},
            {"entry", session_->entry()},
            {"keypad", session_->keypad()},
            {"wrong_answers", session_->wrong_answers()},
            {"feedback", feedback()},
            {"over_dialog", asking_dialog_.get() != nullptr}};
}

}  // namespace makeover
