// The particle effect files: each parses, names a texture beside it, and emits.
#include <gtest/gtest.h>

#include <string>

#include "content/resource_dir.hpp"

namespace {

using content_test::png_size;
using content_test::read_json;
using content_test::resources;

// Both tests walk this fixed list, so a new effect file is checked only once it is named here.
const char* const kEffects[] = {"sky_stars.json", "apply_item.json", "shower_drops.json",
                                "powder.json",    "mist.json",       "powder_effect_crown.json"};

TEST(ContentEmitters, EveryFileParsesAndNamesItsTexture) {
    for (const char* name : kEffects) {
        const nlohmann::json p = read_json(resources() / "particle_effects" / name);
        // read_json does not throw on bad JSON but returns a discarded value, which is not an
        // object and so ends the test here.
        ASSERT_TRUE(p.is_object()) << name;
        for (const char* key :
             {"emitterType", "maxParticles", "duration", "particleLifespan", "angle", "speed",
              "sourcePositionVariancex", "sourcePositionVariancey", "gravityx", "gravityy",
              "startColorAlpha", "finishColorAlpha", "startParticleSize", "finishParticleSize",
              "blendFuncSource", "blendFuncDestination", "textureFileName"})
            EXPECT_TRUE(p.contains(key)) << name << " lacks " << key;
        const auto texture = p["textureFileName"].get<std::string>();
        // png_size reads the signature and the header, so a missing file fails here just as one
        // that is not a PNG does.
        EXPECT_TRUE(png_size(resources() / "particle_effects" / texture))
            << name << ": " << texture;
        // An emitter with no particles, no lifespan or a fully transparent start could load
        // without error and still show nothing at first.
        EXPECT_GT(p["maxParticles"].get<int>(), 0) << name;
        EXPECT_GT(p["particleLifespan"].get<double>(), 0) << name;
        EXPECT_GT(p["startColorAlpha"].get<double>(), 0) << name;
    }
}

// The item sparkle is a burst that ends by itself; the others run until the scene stops them.
TEST(ContentEmitters, OnlyTheItemSparkleHasAnEnd) {
    for (const char* name : kEffects) {
        const nlohmann::json p = read_json(resources() / "particle_effects" / name);
        // Converted to std::string so that the text is compared rather than two pointers.
        if (std::string(name) == "apply_item.json")
            EXPECT_GT(p["duration"].get<double>(), 0) << name;
        else
            EXPECT_EQ(p["duration"].get<double>(), -1) << name;
    }
}

}  // namespace
