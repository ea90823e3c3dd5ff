/*
 * Builds the privacy-policy button as a group of a rectangle and a text, and places it at one of
 * four corners. A tap on either part asks the way-out guard first; the page is opened, and the
 * owner's action run, only in the callback given to that guard.
 */
#include "game/lib/privacy_policy.hpp"

#include "engine/platform.hpp"
#include "engine/screen.hpp"

namespace makeover {

namespace {

constexpr double button_width = 100, button_height = 20;
// The words fit the button at size 14 only in a condensed face (about 95 units against 109).
constexpr const char* privacy_policy_font = "DejaVu Sans Condensed Bold";

}  // namespace

PrivacyPolicy::PrivacyPolicy(const engine::Screen& screen, engine::Platform& platform,
                             std::string url, const WayOut& way_out)
    : screen_(screen), platform_(platform), url_(std::move(url)), way_out_(way_out) {}

std::unique_ptr<engine::Group> PrivacyPolicy::show_privacy_policy(const std::string& horizontal,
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

    // The centre lies half the width less 2 from the edge: 48 at the left, or 272 at the right of
    // a content area 320 wide. Any word but "right" means left.
    const double x = horizontal == "right" ? screen_.content_width - (button_width / 2 - 2)
                                           : button_width / 2 - 2;
    // The same rule for the height: 8 at the top, or 472 at the bottom of a content area 480 high.
    // Any word but "bottom" means top.
    const double y = vertical == "bottom" ? screen_.content_height - (button_height / 2 - 2)
                                          : button_height / 2 - 2;
    group->set_position(x, y);

    // The handler keeps a pointer to this PrivacyPolicy, which must therefore outlive the button
    // and any callback the guard still holds.
    auto open_page = [this, on_tap = std::move(on_tap)](const engine::TapEvent&) {
        way_out_.ask("privacy_policy", [this, on_tap] {
            platform_.open_url(url_);
            if (on_tap)
                on_tap();
        });
        return true;
    };
    background->on_tap = open_page;
    text->on_tap = open_page;
    return group;
}

}  // namespace makeover
