// An emitter's parameter table in the key set that 2D particle editors export, as the engine
// reads it: the editors' y axis points up, so angles turn counter-clockwise from +x (90 = up on
// screen) and a negative gravityy pulls down; colours 0..1; times in seconds; sizes in units.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace content {

struct Spread {
    double value = 0, variance = 0;
};

struct Color4 {
    double r = 1, g = 1, b = 1, a = 1;
};

struct EmitterParams {
    int emitter_type = 0;  // 0 gravity, 1 radial
    int max_particles = 50;
    double duration = -1;  // -1: emits until stopped
    Spread lifespan{1, 0}, angle{90, 0}, speed{0, 0};
    double source_variance_x = 0, source_variance_y = 0;
    double gravity_x = 0, gravity_y = 0;
    Spread radial_acceleration, tangential_acceleration;
    Color4 start_color, start_color_variance{0, 0, 0, 0};
    Color4 finish_color{1, 1, 1, 0}, finish_color_variance{0, 0, 0, 0};
    Spread start_size{16, 0}, finish_size{16, 0};
    Spread rotation_start, rotation_end;
    Spread max_radius, min_radius, rotate_per_second;
    bool additive = false;
    std::string texture;
};

// The JSON object for `p`, keys in a fixed order.
nlohmann::ordered_json to_json(const EmitterParams& p);

}  // namespace content
