// An emitter's parameters read from the key set that 2D particle editors export. Directions
// follow the editors: angles in degrees counter-clockwise from +x with y pointing up the screen
// (90 emits upwards, a negative gravityy pulls down). Times are in seconds, distances and sizes in
// the emitter's units, colours 0..1, particle rotation in degrees clockwise.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Spread {
    double value = 0, variance = 0;  // a value drawn from [value - variance, value + variance]
};

struct ColorSpread {
    Spread r{1, 0}, g{1, 0}, b{1, 0}, a{1, 0};
};

enum class EmitterType { gravity, radial };

struct EmitterParams {
    EmitterType type = EmitterType::gravity;
    int max_particles = 0;
    double duration = -1;  // negative: emits until stopped
    Spread lifespan, angle, speed;
    double source_variance_x = 0, source_variance_y = 0;
    double gravity_x = 0, gravity_y = 0;
    Spread radial_acceleration, tangential_acceleration;
    // A finish value that is missing (or a finishParticleSize of -1) keeps the start value.
    ColorSpread start_color, finish_color;
    bool finish_color_is_start = true;
    Spread start_size, finish_size;
    bool finish_size_is_start = true;
    Spread rotation_start, rotation_end;
    bool rotation_end_is_start = true;
    Spread max_radius, min_radius, rotate_per_second;
    bool additive = false;
    std::string texture_file;

    // Particles per second: every particle is replaced as it dies.
    double emission_rate() const { return lifespan.value > 0 ? max_particles / lifespan.value : 0; }
};

// Unknown keys are ignored; missing or non-numeric values keep the defaults above.
EmitterParams parse_emitter_params(const nlohmann::json& table);

}  // namespace engine
