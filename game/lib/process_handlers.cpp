/*
 * Installs the engine's hooks for console output, unhandled errors and keys, each only when its
 * method is called. The key hook leads to the exit question, whose answer either requests the exit
 * or releases the input focus.
 */
#include "game/lib/process_handlers.hpp"

#include <string_view>

#include "engine/engine.hpp"

namespace makeover {

ProcessHandlers::ProcessHandlers(engine::Engine& engine) : engine_(engine) {}

void ProcessHandlers::disable_console_output() {
    engine_.console().set_output([](const std::string&) {});
}

void ProcessHandlers::attach_unhandled_exception_handler() {
    engine_.on_unhandled_error = [this](const std::string& message) {
        engine_.console().print("Handling the unhandled error\t" + message);
        return true;
    };
}

void ProcessHandlers::handle_default_keys_press() {
    engine_.on_key = [this](const engine::KeyEvent& e) {
        // The key name and the platform must both match; any other key event is answered with
        // false.
        if (std::string_view(e.name) != "back" || engine_.platform().info().platform != "Android")
            return false;
        // The platform sends the key going down and coming up: one question per press.
        if (e.down)
            answer_back_key();
        return true;
    };
}

void ProcessHandlers::answer_back_key() {
    auto& platform = engine_.platform();
    // Pressing back again while an alert is open must not put a second question on top of it.
    if (platform.alert_open())
        return;
    engine::AlertRequest alert{"Exit game", "Do you want to exit the game?", {"No", "Yes"}};
    // The callback captures the engine itself rather than this object, so it does not depend on
    // the handlers still existing when the answer comes. Button 2 is "Yes", the second in the
    // list.
    platform.show_alert(std::move(alert), [&engine = engine_](int button) {
        if (button == 2)
            engine.platform().request_exit();
        engine.input().release_focus();
    });
}

}  // namespace makeover
