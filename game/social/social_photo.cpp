/*
 * Captures the stage to a temporary JPEG, both for the panel's preview and for the photo library.
 * The banner's background is hidden during each capture, and the photo is taken after a short
 * delay by a timer bound to the scene.
 */
#include <filesystem>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/ads_library.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

// The capture has to finish before it returns, since the background is shown again straight
// afterwards.
void SocialScene::with_banner_background_hidden(const std::function<void()>& capture) {
    auto& ads = app_.ads_library();
    ads.set_banner_background_invisible();
    capture();
    ads.set_banner_background_visible();
}

std::optional<ShotSize> SocialScene::save_screenshot_tmp() {
    auto& engine = app_.engine();
    const std::string path = temp_path(save_shot_name);
    // Never an earlier picture in place of this one: a failed write leaves no file.
    std::error_code ec;
    // With the error code, a file that does not exist or cannot be removed raises no exception.
    std::filesystem::remove(path, ec);
    const auto capture = engine.renderer().capture_stage(engine.stage());
    if (!capture || !engine.renderer().save_jpeg(*capture, path, shot_jpeg_quality)) {
        app_.log("Unable to save the screen capture: " + save_shot_name);
        return std::nullopt;
    }
    return ShotSize{capture->width(), capture->height()};
}

void SocialScene::capture_photo() {
    // The handle ties the timer to the scene's life, which the captured this relies on.
    app_.engine().timers().start_for(engine::Handle<SocialScene>(this, life_), photo_delay_ms,
                                     [this](const engine::TimerEvent&) { take_screenshot(); });
}

void SocialScene::take_screenshot() {
    std::optional<ShotSize> shot;
    with_banner_background_hidden([&] { shot = save_screenshot_tmp(); });
    // Without a fresh capture the library is not touched.
    if (shot && !app_.engine().platform().save_to_photo_library(temp_path(save_shot_name)))
        app_.log("Unable to save the photo to the photo library");
}

}  // namespace makeover
