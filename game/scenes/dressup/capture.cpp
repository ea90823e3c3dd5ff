#include <filesystem>

#include "engine/engine.hpp"
#include "engine/raster.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

void Dressup::capture_full_model() {
    engine::Group* model = model_group.get();
    if (!model)
        return;
    // The model wears what was just chosen, even an item still decoding.
    ctx_.assets.finish_when_ready();
    const auto girl = ctx_.render.record_centre(catalogues::show, "girl");
    // A picture left from an earlier look must not stand in for one that cannot be saved.
    ctx_.game_config.remove_full_model_files();
    auto picture = ctx_.renderer.capture(*model);
    if (picture && girl)
        picture->set_position(girl->x, girl->y);
    if (!picture || !save_full_model(*picture))
        ctx_.console.print("Unable to save the full model image");
    engine::SceneParams params;
    params["width"] = model->width() + 1;
    params["height"] = model->height() + 1;
    ctx_.ads_scene.show_ad_and_continue(scene_names::show, "dressup", true, std::move(params));
}

// Saved in the background and replaced atomically: the show scene reads it as it will be even
// while the disk still writes it, and never half a file.
bool Dressup::save_full_model(const engine::Image& picture) {
    if (!picture.raster())
        return false;
    const std::filesystem::path file =
        std::filesystem::path(ctx_.assets.temp_dir()) / ctx_.game_config.dressup_full_save;
    ctx_.assets.saves().save_png(picture.raster(), file.string(),
                                 [&console = ctx_.console](bool written) {
                                     if (!written)
                                         console.print("Unable to save the full model image");
                                 });
    return true;
}

}  // namespace makeover
