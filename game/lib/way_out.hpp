// The guard every way out of the game goes through (a web or store page, an invitation, the
// photo library): `ask(action, go_ahead, on_refused)` runs `go_ahead` once a grown-up has let it,
// at once when no one need ask. The parental gate is the one behind it; the modules made
// before the gate hold this guard, which the application points at the gate once it is made.
#pragma once

#include <functional>
#include <string>

namespace makeover {

class WayOut {
  public:
    using Ask = std::function<void(const std::string& action, std::function<void()> go_ahead,
                                   std::function<void()> on_refused)>;

    void ask(const std::string& action, std::function<void()> go_ahead,
             std::function<void()> on_refused = {}) const {
        if (ask_)
            ask_(action, std::move(go_ahead), std::move(on_refused));
        else
            go_ahead();
    }
    void set_guard(Ask ask) { ask_ = std::move(ask); }

  private:
    Ask ask_;
};

}  // namespace makeover
