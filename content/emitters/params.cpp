/*
 * Flattens an EmitterParams into the JSON object of one particle effect. The two put() overloads
 * expand a value and its variance into separate keys, and the ordered object keeps the keys in the
 * order written here. Gravity and radius settings are both written whatever the emitter type.
 */
#include "content/emitters/params.hpp"

namespace content {
namespace {

constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOneMinusSrcAlpha = 771;

// An angle of {125, 14} becomes "angle": 125 and "angleVariance": 14.
void put(nlohmann::ordered_json& j, const std::string& key, const Spread& s) {
    j[key] = s.value;
    j[key + "Variance"] = s.variance;
}

// Here "Variance" goes before the channel name, unlike the overload above: "startColor" yields
// "startColorRed" and "startColorVarianceRed".
void put(nlohmann::ordered_json& j, const std::string& prefix, const Color4& c, const Color4& v) {
    const std::pair<const char*, std::pair<double, double>> parts[] = {
        {"Red", {c.r, v.r}}, {"Green", {c.g, v.g}}, {"Blue", {c.b, v.b}}, {"Alpha", {c.a, v.a}}};
    for (const auto& [name, values] : parts) {
        j[prefix + name] = values.first;
        j[prefix + "Variance" + name] = values.second;
    }
}

}  // namespace

nlohmann::ordered_json to_json(const EmitterParams& p) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["emitterType"] = p.emitter_type;
    j["maxParticles"] = p.max_particles;
    j["duration"] = p.duration;
    put(j, "particleLifespan", p.lifespan);
    put(j, "angle", p.angle);
    put(j, "speed", p.speed);
    j["sourcePositionVariancex"] = p.source_variance_x;
    j["sourcePositionVariancey"] = p.source_variance_y;
    j["gravityx"] = p.gravity_x;
    j["gravityy"] = p.gravity_y;
    // This also writes "radialAccelerationVariance"; the shorter key below repeats the same field,
    // so the two always agree.
    put(j, "radialAcceleration", p.radial_acceleration);
    put(j, "tangentialAcceleration", p.tangential_acceleration);
    // The editors' own short names for the two acceleration variances.
    j["radialAccelVariance"] = p.radial_acceleration.variance;
    j["tangentialAccelVariance"] = p.tangential_acceleration.variance;
    put(j, "startColor", p.start_color, p.start_color_variance);
    put(j, "finishColor", p.finish_color, p.finish_color_variance);
    put(j, "startParticleSize", p.start_size);
    put(j, "finishParticleSize", p.finish_size);
    put(j, "rotationStart", p.rotation_start);
    put(j, "rotationEnd", p.rotation_end);
    put(j, "maxRadius", p.max_radius);
    put(j, "minRadius", p.min_radius);
    put(j, "rotatePerSecond", p.rotate_per_second);
    j["blendFuncSource"] = kGlSrcAlpha;
    // Additive particles brighten what lies beneath: colour 0.8 at alpha 0.5 over 0.6 gives 0.4 +
    // 0.6 = 1.0. Otherwise the background is dimmed first: 0.4 + 0.3 = 0.7.
    j["blendFuncDestination"] = p.additive ? kGlOne : kGlOneMinusSrcAlpha;
    j["textureFileName"] = p.texture;
    return j;
}

}  // namespace content
