// The process-wide handlers of start-up: the console switched off, unhandled errors caught and
// swallowed, and the Android back key answered with the exit question.
#pragma once

namespace engine {
class Engine;
}

namespace makeover {

// Handed the whole engine: it sets the engine's own hooks.
class ProcessHandlers {
  public:
    explicit ProcessHandlers(engine::Engine& engine);

    void disable_console_output();
    void attach_unhandled_exception_handler();
    void handle_default_keys_press();

  private:
    void answer_back_key();
    engine::Engine& engine_;
};

}  // namespace makeover
