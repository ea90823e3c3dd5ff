/*
 * Holds the helpers that touch the screen or chance: a random trigger, a collision test on
 * bounding boxes and the privacy-policy button. The collision test reduces two objects to their
 * bounds and compares these axis by axis. The button is returned as a group the caller owns, and
 * its tap goes through the parental gate before the page opens.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/parental_gate.hpp"

namespace makeover {

namespace {

// Ends are inclusive: 0 to 10 and 10 to 20 overlap. The first half covers b starting inside a, the
// second a starting inside b.
bool spans_overlap(double a_min, double a_max, double b_min, double b_max) {
    return (a_min <= b_min && a_max >= b_min) || (a_min >= b_min && a_min <= b_max);
}

constexpr double button_width = 100, button_height = 20;
// The words fit the button at size 14 only in a condensed face (about 95 units against 109).
constexpr const char* privacy_policy_font = "DejaVu Sans Condensed Bold";

}  // namespace

void HelperLibrary::execute_random_action(int low, int high, int target,
                                          const std::function<void()>& action) {
    // An inverted range ends here, before the generator is asked.
    if (low > high)
        return;
    if (app_.engine().random().integer(low, high) == target && action)
        action();
}

// Boxes collide only if they overlap on both axes; an empty box collides with nothing.
bool HelperLibrary::has_collided(const engine::Bounds& a, const engine::Bounds& b) {
    if (a.empty() || b.empty())
        return false;
    return spans_overlap(a.x_min, a.x_max, b.x_min, b.x_max) &&
           spans_overlap(a.y_min, a.y_max, b.y_min, b.y_max);
}

bool HelperLibrary::has_collided(const engine::DisplayObject* a, const engine::DisplayObject* b) {
    if (!a || !b)
        return false;
    return has_collided(a->content_bounds(), b->content_bounds());
}

std::unique_ptr<engine::Group> HelperLibrary::show_privacy_policy(const std::string& horizontal,
                                                                  const std::string& vertical,
                                                                  std::function<void()> on_tap) {
    auto group = std::make_unique<engine::Group>();
    auto* background = group->add<engine::Rect>(button_width, button_height, 5);
    engine::Text::Style style;
    style.font = privacy_policy_font;
    style.size = 14;
    style.embossed = true;
    style.align = engine::TextAlign::center;
    auto* text = group->add<engine::Text>("Privacy Policy", style);
    auto& parts = group->attach<PrivacyPolicyButton>();
    parts.background = background->handle_as<engine::Rect>();
    parts.privacy_policy_text = text->handle_as<engine::Text>();

    const auto& screen = app_.engine().screen();
    // Any word but "right" means left, and any but "bottom" means top. The centre lies 50 - 2 = 48
    // from the side and 10 - 2 = 8 from the top or bottom; on a screen 480 wide, right gives 432.
    const double x = horizontal == "right" ? screen.content_width - (button_width / 2 - 2)
                                           : button_width / 2 - 2;
    const double y = vertical == "bottom" ? screen.content_height - (button_height / 2 - 2)
                                          : button_height / 2 - 2;
    group->set_position(x, y);

    auto open_page = [this, url = app_.build_config().privacy_url,
                      on_tap = std::move(on_tap)](const engine::TapEvent&) {
        // The page and the caller's on_tap wait for the gate's callback, with the page first. The
        // inner lambda copies url and on_tap, so it doesn't depend on the button still existing.
        app_.parental_gate().ask("privacy_policy", [this, url, on_tap] {
            app_.engine().platform().open_url(url);
            if (on_tap)
                on_tap();
        });
        return true;
    };
    // Both parts get the handler, so a tap on the words works like one on the background.
    background->on_tap = open_page;
    text->on_tap = open_page;
    return group;
}

}  // namespace makeover
