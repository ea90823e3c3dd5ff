// The privacy-policy button: "Privacy Policy" on a small rounded rectangle, placed at a corner
// of the content area; a tap opens the policy page (through the way-out guard) and then runs
// the owner's action.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "game/lib/way_out.hpp"

namespace engine {
class Platform;
struct Screen;
}  // namespace engine

namespace makeover {

// Annotations of the privacy-policy button, for its owner to colour.
struct PrivacyPolicyButton : engine::ObjectData {
    engine::Handle<engine::Rect> background;
    engine::Handle<engine::Text> privacy_policy_text;
};

class PrivacyPolicy {
  public:
    PrivacyPolicy(const engine::Screen& screen, engine::Platform& platform, std::string url,
                  const WayOut& way_out);

    std::unique_ptr<engine::Group> show_privacy_policy(const std::string& horizontal,
                                                       const std::string& vertical,
                                                       std::function<void()> on_tap = {});

  private:
    const engine::Screen& screen_;
    engine::Platform& platform_;
    const std::string url_;
    const WayOut& way_out_;
};

}  // namespace makeover
