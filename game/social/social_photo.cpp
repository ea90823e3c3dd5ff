/*
 * Writes the stage to a JPEG in the temporary directory and copies a delayed shot of it into the
 * device's photo library. The delayed photo and the panel's own picture share one file name, so
 * each capture replaces the one before.
 */
#include <filesystem>

#include "engine/engine.hpp"
#include "game/lib/ads_library.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

void SocialScene::with_banner_background_hidden(const std::function<void()>& capture) {
    auto& ads = ads_;
    ads.set_banner_background_invisible();
    capture();
    ads.set_banner_background_visible();
}

std::optional<ShotSize> SocialScene::save_screenshot_tmp() {
    const std::string path = temp_path(save_shot_name);
    // Never an earlier picture in place of this one: a failed write leaves no file.
    std::error_code ec;
    // With `ec` passed, a file that cannot be deleted raises no exception and the capture goes on.
    std::filesystem::remove(path, ec);
    const auto capture = renderer_.capture_stage(stage_);
    if (!capture || !renderer_.save_jpeg(*capture, path, shot_jpeg_quality)) {
        console_.print("Unable to save the screen capture: " + save_shot_name);
        return std::nullopt;
    }
    return ShotSize{capture->width(), capture->height()};
}

void SocialScene::capture_photo() {
    timers_.start_for(engine::Handle<SocialScene>(this, life_), photo_delay_ms,
                      [this](const engine::TimerEvent&) { take_screenshot(); });
}

void SocialScene::take_screenshot() {
    std::optional<ShotSize> shot;
    // The capture runs inside this call, so `shot` is settled before it is tested; a failed one
    // never reaches the library.
    with_banner_background_hidden([&] { shot = save_screenshot_tmp(); });
    if (shot && !platform_.save_to_photo_library(temp_path(save_shot_name)))
        console_.print("Unable to save the photo to the photo library");
}

}  // namespace makeover
