// The budget all emitters share: particles alive at once and the area drawn in a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "particle_fixture.hpp"

namespace {

using test_particles::ParticlesTest;
using test_particles::still_table;

constexpr double frame = 1000.0 / 60.0;

class Budget : public ParticlesTest {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            particles.update(frame);
    }
    size_t total(const std::vector<std::unique_ptr<engine::Emitter>>& emitters) const {
        size_t n = 0;
        for (const auto& e : emitters)
            n += e->live_particles();
        return n;
    }
};

// A file asking for the largest pool cannot crowd out the others: each gets what it asks, or
// an equal part of what the smaller ones leave.
TEST_F(Budget, SharesTheLiveParticlesFairly) {
    particles.budget.particles = 300;
    std::vector<std::unique_ptr<engine::Emitter>> emitters;
    emitters.push_back(make(still_table(50, 1)));
    emitters.push_back(make(still_table(100000, 60)));
    emitters.push_back(make(still_table(100000, 60)));
    for (int i = 0; i < 240; ++i) {
        particles.update(frame);
        ASSERT_LE(total(emitters), 300u) << i;
    }
    EXPECT_NEAR(double(emitters[0]->live_particles()), 50, 1);
    EXPECT_EQ(emitters[1]->live_particles(), 125u);
    EXPECT_EQ(emitters[2]->live_particles(), 125u);
}

// An emitter that comes on screen takes its share: the oldest particles of the others go, even
// those of a file whose particles would outlive the scene.
TEST_F(Budget, ANewcomerTakesItsShareFromTheOldest) {
    particles.budget.particles = 200;
    auto first = make(still_table(100000, 1000));  // 100 a second, living for a quarter hour
    frames(120);
    ASSERT_EQ(first->live_particles(), 200u);
    first->stop();
    auto second = make(still_table(100000, 1000));
    frames(60);
    EXPECT_EQ(first->live_particles(), 100u);
    EXPECT_EQ(second->live_particles(), 100u);
}

// Particles far larger than the shipped ones are drawn newest first until they cover the
// budget's area; the rest stay alive but are not drawn that frame.
TEST_F(Budget, DrawsNoMoreThanTheAreaBudget) {
    particles.budget.area = 10000;  // a hundred 10 x 10 squares
    auto table = still_table(400, 4);
    table["startParticleSize"] = table["finishParticleSize"] = 10;
    auto emitter = make(table);
    frames(360);
    ASSERT_EQ(emitter->live_particles(), 400u);
    EXPECT_NEAR(impl(*emitter).particle_area(), 400 * 100, 1);
    EXPECT_EQ(impl(*emitter).drawn_particles(), 100u);
    // Back within the budget, every particle is drawn again.
    particles.budget.area = 1e6;
    frames(1);
    EXPECT_EQ(impl(*emitter).drawn_particles(), emitter->live_particles());
}

// The game's own emitters all at once (more than any scene shows together) stay inside the
// default budget: nothing they would show is cut.
TEST_F(Budget, EveryShippedFileFitsInsideIt) {
    const std::filesystem::path shipped = std::filesystem::path(MAKEOVER_RESOURCE_DIR);
    std::vector<std::unique_ptr<engine::Emitter>> emitters;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "particle_effects"))
        if (entry.path().extension() == ".json") {
            auto text = engine::read_file(entry.path().string(), 1 << 20);
            ASSERT_TRUE(text) << entry.path();
            auto params = engine::parse_json(*text);
            ASSERT_TRUE(params) << entry.path();
            (*params)["textureFileName"] = "white.png";
            emitters.push_back(make(*params));
            ASSERT_TRUE(emitters.back()) << entry.path();
        }
    ASSERT_GE(emitters.size(), 6u);
    size_t pools = 0;
    for (const auto& e : emitters)
        pools += e->pool_size();
    EXPECT_LE(pools, particles.budget.particles);
    for (int i = 0; i < 300; ++i) {
        particles.update(frame);
        for (const auto& e : emitters)
            ASSERT_EQ(impl(*e).drawn_particles(), e->live_particles()) << i;
    }
}

}  // namespace
