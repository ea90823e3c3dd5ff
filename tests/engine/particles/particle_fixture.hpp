// A resource directory with particle textures, and an engine-free Particles to make emitters.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../engine/src/particles/particle_emitter.hpp"
#include "engine/assets.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/screen.hpp"

namespace test_particles {

// An opaque picture of one colour (straight RGB 0..1).
void write_square_png(const std::string& path, int size, double r, double g, double b);
void write_png(const std::string& path, int width, int height, double r, double g, double b);

// A table that emits from one point with no motion, `max` particles living `life` s, drawn as
// 4-unit squares of "white.png".
nlohmann::json still_table(int max, double life);

class ParticlesTest : public ::testing::Test {
  protected:
    ParticlesTest();
    ~ParticlesTest() override;

    std::unique_ptr<engine::Emitter> make(const nlohmann::json& table);
    static const engine::ParticleEmitter& impl(const engine::Emitter& e) {
        return dynamic_cast<const engine::ParticleEmitter&>(e);
    }
    // Parent-space centres of the live particles.
    static std::vector<engine::Point> centres(const engine::Emitter& e);
    // Updates `e` frame by frame (60 per second) for `seconds`.
    static void run(engine::Emitter& e, double seconds);
    void write_text(const std::string& relative, const std::string& text) const;

    std::filesystem::path root;
    engine::Screen screen;
    engine::Random random{42};
    engine::Assets assets;
    engine::Particles particles{random, assets};
    std::vector<std::string> log;
};

}  // namespace test_particles
