/*
 * Reads a particle emitter's settings from a JSON object into EmitterParams. Missing or wrongly
 * typed entries do not fail: the small readers replace each with a fallback. Where a finish value
 * is absent, a separate *_is_start flag records it, so that absence can be told from a real zero
 * or one.
 */
#include "emitter_params.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int gl_one = 1;

double number(const nlohmann::json& t, const std::string& key, double fallback) {
    const auto it = t.find(key);
    return it != t.end() && it->is_number() ? it->get<double>() : fallback;
}

// The whole part of a number, clamped into int's range before it is converted.
int whole(double value) {
    // Converting an out-of-range double to int is undefined, so the clamp comes first: 1e12
    // becomes 2147483647, and 1.9 becomes 1.
    constexpr double lowest = std::numeric_limits<int>::min(),
                     highest = std::numeric_limits<int>::max();
    return int(std::clamp(std::trunc(value), lowest, highest));
}

Spread spread(const nlohmann::json& t, const std::string& key, const std::string& variance_key,
              Spread fallback = {}) {
    return {number(t, key, fallback.value), number(t, variance_key, fallback.variance)};
}

Spread spread(const nlohmann::json& t, const std::string& key) {
    return spread(t, key, key + "Variance");
}

// The channel name comes last in both keys, as in "startColorRed" and "startColorVarianceRed", so
// the plain key + "Variance" rule does not fit. A missing channel is 1 with no variance.
ColorSpread color(const nlohmann::json& t, const std::string& prefix) {
    auto part = [&](const char* name) {
        return spread(t, prefix + name, prefix + "Variance" + name, Spread{1, 0});
    };
    return {part("Red"), part("Green"), part("Blue"), part("Alpha")};
}

// Source factor GL_SRC_ALPHA or GL_ONE with destination factor GL_ONE adds light.
bool is_additive(const nlohmann::json& t) {
    // Only the destination factor is read; when it is missing, the fallback 771 differs from
    // gl_one and the result is false.
    return whole(number(t, "blendFuncDestination", 771)) == gl_one;
}

// Any numeric key with the prefix counts, so "rotationEndVariance" alone is enough for
// "rotationEnd".
bool has_any(const nlohmann::json& t, const std::string& prefix) {
    for (const auto& [key, value] : t.items())
        if (key.rfind(prefix, 0) == 0 && value.is_number())
            return true;
    return false;
}

}  // namespace

EmitterParams parse_emitter_params(const nlohmann::json& t) {
    EmitterParams p;
    if (!t.is_object())
        return p;
    p.type = whole(number(t, "emitterType", 0)) == 1 ? EmitterType::radial : EmitterType::gravity;
    // Clamped before the conversion: -5 gives 0, 250.7 gives 250 and 1e9 gives 100000.
    p.max_particles = int(std::clamp(number(t, "maxParticles", 0), 0.0, 100000.0));
    p.duration = number(t, "duration", -1);
    p.lifespan = spread(t, "particleLifespan");
    p.angle = spread(t, "angle");
    p.speed = spread(t, "speed");
    p.source_variance_x = number(t, "sourcePositionVariancex", 0);
    p.source_variance_y = number(t, "sourcePositionVariancey", 0);
    p.gravity_x = number(t, "gravityx", 0);
    p.gravity_y = number(t, "gravityy", 0);
    // The variance keys shorten "Acceleration" to "Accel", so they have to be spelled out.
    p.radial_acceleration = spread(t, "radialAcceleration", "radialAccelVariance");
    p.tangential_acceleration = spread(t, "tangentialAcceleration", "tangentialAccelVariance");
    p.start_color = color(t, "startColor");
    p.finish_color = color(t, "finishColor");
    p.finish_color_is_start = !has_any(t, "finishColor");
    p.start_size = spread(t, "startParticleSize");
    p.finish_size = spread(t, "finishParticleSize", "finishParticleSizeVariance", {-1, 0});
    // -1 is both the fallback and a value the file may give, so a missing size and an explicit -1
    // mean the same.
    p.finish_size_is_start = p.finish_size.value == -1;
    p.rotation_start = spread(t, "rotationStart");
    p.rotation_end = spread(t, "rotationEnd");
    p.rotation_end_is_start = !has_any(t, "rotationEnd");
    p.max_radius = spread(t, "maxRadius");
    p.min_radius = spread(t, "minRadius");
    p.rotate_per_second = spread(t, "rotatePerSecond");
    p.additive = is_additive(t);
    if (const auto it = t.find("textureFileName"); it != t.end() && it->is_string())
        p.texture_file = it->get<std::string>();
    return p;
}

}  // namespace engine
