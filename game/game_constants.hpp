// The game's fixed configuration: the three models and their defaults, the scene fade, the
// brushes of the paint canvas, the tools' collision rectangles and the voice-over lists.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace makeover {

struct ModelDefaults {
    std::string hair;
    std::string contacts;
};

// The part of a tool that touches the face, relative to the tool's own group.
struct CollisionRect {
    double colrect_x_adjust = 0, colrect_y_adjust = 0;
    double colrect_width = 0, colrect_height = 0;
    bool colrect_visible_debug = false;
};

struct GameConstants {
    static constexpr double scene_fade_ms = 180;

    GameConstants();

    const std::string model1_name = "hazel";
    const std::string model2_name = "ruby";
    const std::string model3_name = "ivy";
    const double scene_fade_time = scene_fade_ms;
    const std::map<std::string, ModelDefaults> model_defaults;

    const std::string default_brush_file_name = "white_brush_120.png";
    const double default_clear_brush_size = 15;
    const std::string large_brush_file_name = "white_brush_200.png";
    const double large_clear_brush_size = 30;

    const std::map<std::string, CollisionRect> makeup_config;

    const std::vector<std::string> spa_voiceovers;
    const std::vector<std::string> makeup_voiceovers;
    const std::vector<std::string> makeup_voiceovers_table;
    const std::vector<std::string> dressup_other_voiceovers;
};

}  // namespace makeover
