// The parental gate: a check that a grown-up passes at once and a young child does not, asked
// before every way out of the game (store and web pages, invitations, the photo library) when
// the build or the run turns it on. It is a dialog on the dialog frame, put in front of whatever
// is shown (the play scene or the dialog that asks), stacked by the dialog frame: "Ask a grown-up",
// a multiplication question in words, a shuffled keypad and the close circle. A wrong answer is
// told and spoken ("Try again"), with the tries left.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "game/lib/parental_gate_session.hpp"

namespace engine {
class Console;
}

namespace makeover {

class AnalyticsLibrary;
class AudioLibrary;
class Dialogs;

class ParentalGate {
  public:
    static constexpr const char* title = "Ask a grown-up";
    static constexpr const char* voice = "voice_ask_grown_up";
    // Shown and spoken after a wrong answer, with the tries left before the gate closes.
    static constexpr const char* try_again = "Try again";
    static constexpr const char* try_again_voice = "voice_try_again";

    // `enabled`: the build's setting or the run's option; the game's generator draws the questions.
    ParentalGate(bool enabled, Dialogs& dialogs, AnalyticsLibrary& analytics, AudioLibrary& audio,
                 engine::Random& random, const engine::Console& console);

    bool enabled() const { return enabled_; }
    // Runs `go_ahead` at once when the gate is off or the dialog asking has passed it while it
    // has been open; otherwise opens the gate, which runs `go_ahead` once it is passed and
    // `on_refused` (when given) once it is closed or failed. Nothing while the gate is up.
    void ask(const std::string& action, std::function<void()> go_ahead,
             std::function<void()> on_refused = {});
    bool is_open() const { return layer_.get() != nullptr; }

    // What the keys do (their taps call these).
    void press_key(size_t place);
    void close_tapped();

    // For the driver's dump: null while the gate is not up.
    nlohmann::ordered_json dump() const;

  private:
    struct Request {
        std::string action;
        std::function<void()> go_ahead, on_refused;
    };
    void open(Request request);
    // Takes the gate away with the closing slide and reports how it ended.
    void finish(bool passed);
    void show_session();
    // "Try again! 2 tries left" after a wrong answer; nothing before the first.
    std::string feedback() const;
    std::unique_ptr<engine::Group> draw_gate();
    std::unique_ptr<engine::Group> draw_keypad();
    std::unique_ptr<engine::Group> draw_key(const std::string& label, size_t place);
    void log_event(const std::string& action, const std::string& outcome);

    const bool enabled_;
    Dialogs& dialogs_;
    AnalyticsLibrary& analytics_;
    AudioLibrary& audio_;
    engine::Random& random_;
    const engine::Console& console_;
    std::optional<Request> request_;
    std::optional<GateSession> session_;
    engine::Handle<engine::Group> layer_;  // the gate on screen
    // The view of the dialog that asked (none: asked over the play scene), and that of the
    // dialog whose pass holds while it stays open.
    engine::Handle<engine::Group> asking_dialog_, passed_dialog_;
    engine::Handle<engine::Text> question_text_, entry_text_, feedback_text_;
    engine::Lifeline life_;
};

}  // namespace makeover
