// The makeup scene's call into the rate prompt, which is not part of the game yet, kept as one
// function so that it is a single call to connect.
#pragma once

namespace makeover {

class App;

namespace makeup_links {

// True when the rate prompt was shown (and leads on by itself).
bool show_rate_popup_dialog(App& app);

}  // namespace makeup_links
}  // namespace makeover
