/*
 * Answers that no rate prompt was shown, so capture_head goes on to the ad.
 */
#include "game/scenes/makeup_links.hpp"

namespace makeover::makeup_links {

bool show_rate_popup_dialog(App&) {
    return false;
}

}  // namespace makeover::makeup_links
