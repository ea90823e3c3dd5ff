// The names the game itself keeps in its temporary directory, gathered from the modules that
// define them, so that a file from the network can never take the place of one of them.
#include <cctype>
#include <string_view>

#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/screen.hpp"
#include "game/app.hpp"
#include "game/game_config.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/local_settings.hpp"
#include "game/lib/painted_image.hpp"
#include "game/scenes/makeup/layers.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

namespace {

// "x@2x.png" -> "x.png", also "x@2x@2x.png" (the variant the engine looks for first when it
// loads "x@2x.png" on a high-resolution screen); compared without case, as a case-insensitive
// file system would.
std::string plain_form(std::string_view name) {
    const size_t dot = name.rfind('.');
    std::string_view stem = name.substr(0, dot == std::string_view::npos ? name.size() : dot);
    const std::string_view extension = name.substr(stem.size());
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (std::string_view suffix : engine::Screen::image_suffixes)
            if (stem.size() > suffix.size() && stem.ends_with(suffix)) {
                stem.remove_suffix(suffix.size());
                stripped = true;
            }
    }
    std::string plain = std::string(stem) + std::string(extension);
    for (char& c : plain)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return plain;
}

}  // namespace

bool App::is_game_file(std::string_view name) const {
    if (engine::is_temporary_name(name))
        return true;  // a file being written, or one start-up clears away
    const std::string wanted = plain_form(name);
    const std::string own[] = {
        dynamic_config_->config_filename,    dynamic_config_->config_metadata_filename,
        LocalSettings::settings_file_name,   engine::device_id_file_name,
        game_config_->makeup_head_file_name, game_config_->dressup_full_save,
        game_config_->dressup_full_load,     social_scene_->save_shot_name,
        social_scene_->load_shot_name,
    };
    for (const std::string& file : own)
        if (plain_form(file) == wanted)
            return true;
    for (const PaintedLayer& row : painted_layers)
        if (plain_form(painted_file_name(row, "")) == wanted)
            return true;
    // Every paint canvas has a suspend file named after it.
    return wanted.ends_with(plain_form(PaintedImage::suspend_file_name("", "")));
}

}  // namespace makeover
