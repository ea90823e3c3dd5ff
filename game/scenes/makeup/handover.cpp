#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

void Makeup::save_makeup() {
    for (const PaintedLayer& row : painted_layers)
        if (PaintCanvas* c = canvas(row.layer, row.side))
            c->save(painted_file_name(row));
}

void Makeup::capture_head() {
    engine::Group* model = model_group.get();
    engine::Group* heads = head_group.get();
    if (model)
        model->to_front();
    auto& renderer = ctx_.renderer;
    // The items chosen last belong in the picture, even those still being decoded.
    ctx_.assets.finish_when_ready();
    if (heads) {
        // Strokes still waiting for the next frame belong in the picture.
        renderer.process_canvases(*heads);
        // The heads' pixels as shown, drawn once: the picture saved.
        if (auto captured = renderer.rasterize(*heads)) {
            const std::string& file = ctx_.game_config.makeup_head_file_name;
            ctx_.assets.saves().save_png(
                std::move(captured), temp_path(file),
                [&console = ctx_.console, file](bool written) {
                    if (!written)
                        console.print("Unable to save the head picture: " + file);
                });
        }
    }
    save_makeup();
    // A rating popup stands in for the ad break.
    if (ctx_.show_rate_popup())
        go_to(scene_names::dressup);
    else
        ctx_.ads_scene.show_ad_and_continue(scene_names::dressup, "makeup", true);
}

void Makeup::go_spa() {
    go_to(scene_names::spa);
}

void Makeup::reload() {
    ctx_.game_config.makeup_reinit();
    delete_temporary_files();
}

void Makeup::delete_temporary_files() {
    for (const PaintedLayer& row : painted_layers)
        ctx_.assets.saves().remove(temp_path(painted_file_name(row)));
}

std::string Makeup::temp_path(const std::string& file_name) const {
    return ctx_.assets.full_path(file_name, engine::Assets::Dir::temp);
}

}  // namespace makeover
