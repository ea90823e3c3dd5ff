/*
 * Checks how a JSON table from a particle editor becomes EmitterParams. Absent keys and values of
 * the wrong type fall back to defaults, and numbers are brought into range before use. The parser
 * also derives values the table does not state: flags for absent finish values, and a single
 * additive flag from two blend factors. The emission rate is computed from the parsed count and
 * lifespan.
 */
#include <gtest/gtest.h>

#include "../../../engine/src/particles/emitter_params.hpp"

namespace {

using engine::EmitterType;
using engine::parse_emitter_params;

TEST(EmitterParams, MissingKeysAreNeutral) {
    const engine::EmitterParams p = parse_emitter_params(nlohmann::json::object());
    EXPECT_EQ(p.type, EmitterType::gravity);
    EXPECT_EQ(p.max_particles, 0);
    EXPECT_LT(p.duration, 0);
    // The rate divides by the lifespan, so an empty table must still give a plain zero; a NaN
    // would fail here.
    EXPECT_EQ(p.emission_rate(), 0);
    EXPECT_EQ(p.speed.value, 0);
    EXPECT_EQ(p.gravity_y, 0);
    // Colour multiplies the texture, so 1 leaves it unchanged where 0 would make the particle
    // black or invisible.
    EXPECT_EQ(p.start_color.r.value, 1);
    EXPECT_EQ(p.start_color.a.value, 1);
    // These flags tell an absent finish value from a given one, so the default stored in the
    // finish field is not mistaken for a request.
    EXPECT_TRUE(p.finish_color_is_start);
    EXPECT_TRUE(p.finish_size_is_start);
    EXPECT_TRUE(p.rotation_end_is_start);
    EXPECT_FALSE(p.additive);
    EXPECT_EQ(p.texture_file, "");
}

// Each key sets its own field, with values chosen to differ within a group so that swapped keys
// show up. A key the parser does not know is passed over without an error.
TEST(EmitterParams, ReadsTheEditorKeys) {
    const auto p = parse_emitter_params({
        {"emitterType", 1},
        {"maxParticles", 120},
        {"duration", 2.5},
        {"particleLifespan", 1.5},
        {"particleLifespanVariance", 0.25},
        {"angle", 45},
        {"angleVariance", 10},
        {"speed", 30},
        {"speedVariance", 5},
        {"sourcePositionVariancex", 7},
        {"sourcePositionVariancey", 8},
        {"gravityx", -3},
        {"gravityy", -9},
        {"radialAcceleration", 11},
        {"radialAccelVariance", 2},
        {"tangentialAcceleration", 12},
        {"tangentialAccelVariance", 3},
        {"startColorGreen", 0.5},
        {"startColorVarianceBlue", 0.2},
        {"finishColorAlpha", 0},
        {"startParticleSize", 20},
        {"finishParticleSize", 5},
        {"finishParticleSizeVariance", 1},
        {"rotationStart", 15},
        {"rotationEnd", 90},
        {"maxRadius", 100},
        {"minRadius", 10},
        {"rotatePerSecond", 180},
        {"rotatePerSecondVariance", 20},
        {"textureFileName", "star.png"},
        {"someEditorOnlyKey", "ignored"},
    });
    EXPECT_EQ(p.type, EmitterType::radial);
    EXPECT_EQ(p.max_particles, 120);
    EXPECT_EQ(p.duration, 2.5);
    EXPECT_EQ(p.lifespan.variance, 0.25);
    // 120 particles over a lifespan of 1.5 s is 80 per second; the lifespan's variance plays no
    // part.
    EXPECT_DOUBLE_EQ(p.emission_rate(), 80);
    EXPECT_EQ(p.angle.value, 45);
    EXPECT_EQ(p.speed.variance, 5);
    EXPECT_EQ(p.source_variance_x, 7);
    EXPECT_EQ(p.source_variance_y, 8);
    EXPECT_EQ(p.gravity_x, -3);
    EXPECT_EQ(p.gravity_y, -9);
    EXPECT_EQ(p.radial_acceleration.variance, 2);
    EXPECT_EQ(p.tangential_acceleration.value, 12);
    EXPECT_EQ(p.start_color.g.value, 0.5);
    EXPECT_EQ(p.start_color.b.variance, 0.2);
    // One finish channel is enough to switch off the flag for the whole colour. Channels not
    // given, such as red, then take the default 1.
    EXPECT_FALSE(p.finish_color_is_start);
    EXPECT_EQ(p.finish_color.a.value, 0);
    EXPECT_EQ(p.finish_color.r.value, 1);
    EXPECT_FALSE(p.finish_size_is_start);
    EXPECT_EQ(p.finish_size.variance, 1);
    EXPECT_FALSE(p.rotation_end_is_start);
    EXPECT_EQ(p.rotation_end.value, 90);
    EXPECT_EQ(p.min_radius.value, 10);
    EXPECT_EQ(p.rotate_per_second.variance, 20);
    EXPECT_EQ(p.texture_file, "star.png");
}

// A string, a null or a number where another type belongs counts as absent instead of failing the
// parse.
TEST(EmitterParams, WrongTypesKeepTheDefaults) {
    const auto p = parse_emitter_params({{"maxParticles", "many"},
                                         {"speed", nullptr},
                                         {"textureFileName", 3},
                                         {"finishParticleSize", -1}});
    EXPECT_EQ(p.max_particles, 0);
    EXPECT_EQ(p.speed.value, 0);
    EXPECT_EQ(p.texture_file, "");
    // A negative finish size also counts as not given, so the particle keeps its start size.
    EXPECT_TRUE(p.finish_size_is_start);
    // A table that is not an object at all gives the defaults too.
    EXPECT_EQ(parse_emitter_params(nlohmann::json::array()).max_particles, 0);
    // A negative count becomes zero, so later code can rely on a count that is not below zero.
    EXPECT_EQ(parse_emitter_params({{"maxParticles", -5}}).max_particles, 0);
}

struct BlendCase {
    int source, destination;
    bool additive;
};

// The destination factor decides in these cases: a source of 1 is additive with destination 1 but
// normal with 771.
TEST(EmitterParams, BlendFactorsChooseAdditiveOrNormal) {
    for (const BlendCase& c : {BlendCase{770, 1, true}, BlendCase{1, 1, true},
                               BlendCase{1, 771, false}, BlendCase{770, 771, false}}) {
        const auto p = parse_emitter_params(
            {{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}});
        EXPECT_EQ(p.additive, c.additive) << c.source << "/" << c.destination;
    }
}

// Numbers far outside int's range are clamped before they become whole numbers (converting
// 1e30 to int is undefined behaviour, caught by the sanitizer build).
TEST(EmitterParams, HugeNumbersAreClampedBeforeConversion) {
    // The last value is one more than the largest 32-bit int, the smallest whole number that no
    // longer fits.
    for (double huge : {1e30, -1e30, 1.7e308, -1.7e308, 2147483648.0}) {
        const auto p = parse_emitter_params(
            {{"emitterType", huge}, {"blendFuncDestination", huge}, {"maxParticles", huge}});
        // The clamped value must not land on 1, which would select the radial type here and the
        // additive blend below.
        EXPECT_EQ(p.type, EmitterType::gravity) << huge;
        EXPECT_FALSE(p.additive) << huge;
        // Counts stop at 100000, so a huge number gives that limit and a hugely negative one gives
        // zero.
        EXPECT_EQ(p.max_particles, huge > 0 ? 100000 : 0) << huge;
    }
    // Fractions are cut off, not rounded: 1.9 becomes 1 and selects radial, and a destination of
    // 1.5 becomes 1 and is additive. Rounding would turn both into 2.
    EXPECT_EQ(parse_emitter_params({{"emitterType", 1.9}}).type, EmitterType::radial);
    EXPECT_TRUE(parse_emitter_params({{"blendFuncDestination", 1.5}}).additive);
}

}  // namespace
