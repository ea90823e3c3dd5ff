/*
 * Takes the player out of the makeup scene and keeps what the next visit needs. Going forward
 * pictures the painted head, saves each canvas to its temporary file and moves on to dressup;
 * going back changes to the spa scene. Reloading resets the makeup state and deletes those
 * temporary files.
 */
#include <filesystem>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/makeup_links.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

// Slots without a live canvas are skipped. The names used here are the ones restore_sided and
// restore_lipstick read from.
void MakeupScene::save_makeup() {
    for (const PaintedSlot& slot : painted_slots())
        if (PaintCanvas* canvas = slot.canvas->get())
            canvas->save(*slot.file_name);
}

// A failed capture or save does not hold up the handover: the canvases are saved and the scene
// moves on regardless.
void MakeupScene::capture_head() {
    engine::Group* model = model_group.get();
    engine::Group* heads = head_group.get();
    if (model)
        model->to_front();
    auto& renderer = app_.engine().renderer();
    if (heads) {
        // Strokes still waiting for the next frame belong in the picture.
        renderer.process_canvases(*heads);
        if (auto captured = renderer.capture(*heads)) {
            const engine::Point centre = record_centre("body_ruby");
            captured->set_position(centre.x, centre.y);
            const std::string& file = app_.game_config().makeup_head_file_name;
            if (!renderer.save_png(*captured, temp_path(file)))
                app_.log("Unable to save the head picture: " + file);
        }
    }
    save_makeup();
    // The call currently returns false, so the way on is through show_ad_and_continue.
    if (makeup_links::show_rate_popup_dialog(app_)) {
        if (!app_.engine().scenes().go_to("dressup", engine::SceneEffect::fade,
                                          app_.game_config().scene_fade_time))
            app_.log("Scene not available: dressup");
        return;
    }
    app_.ads_scene().show_ad_and_continue("dressup", "makeup", true);
}

void MakeupScene::go_spa() {
    if (!app_.engine().scenes().go_to("spa", engine::SceneEffect::fade,
                                      app_.game_config().scene_fade_time))
        app_.log("Scene not available: spa");
}

void MakeupScene::reload() {
    app_.game_config().makeup_reinit();
    delete_temporary_files();
}

void MakeupScene::delete_temporary_files() {
    for (const PaintedSlot& slot : painted_slots()) {
        std::error_code ec;
        // The error_code overload does not throw, and a file that was never written is no error.
        std::filesystem::remove(temp_path(*slot.file_name), ec);
    }
}

std::string MakeupScene::temp_path(const std::string& file_name) const {
    return app_.engine().assets().full_path(file_name, engine::Assets::Dir::temp);
}

}  // namespace makeover
