/*
 * Checks where particles go and how they change during their lives. A typical test takes a table
 * with no motion, sets the few parameters under study, steps the emitter and compares the particle
 * centres in the parent's space with values worked out by hand. The y axis points down the screen,
 * so upward motion shows as a negative y. Other tests cover the boxes around the particles and
 * their part in touches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display.hpp"
#include "particle_fixture.hpp"

namespace {

using engine::Point;
using test_particles::ParticlesTest;
using test_particles::still_table;

// At most one particle exists and it lives 10 s, so tests of up to a second can read centre 0 and
// know it is the same particle throughout.
nlohmann::json one_particle_moving(double angle, double speed) {
    auto t = still_table(1, 10);
    t["angle"] = angle;
    t["speed"] = speed;
    return t;
}

TEST_F(ParticlesTest, ParticlesKeepTheirBirthPlaceInTheParent) {
    engine::Group group;
    group.set_position(1000, 2000);
    auto* emitter = group.insert(make(still_table(60, 10)));  // one per 1/6 s
    emitter->set_position(100, 0);
    // The first birth comes at once and the second after 1/6 s. This run stops at 0.1 s with one
    // particle, the next at 0.2 s with two.
    run(*emitter, 0.1);
    ASSERT_EQ(emitter->live_particles(), 1u);
    emitter->set_position(300, 50);
    run(*emitter, 0.1);
    const auto at = centres(*emitter);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0].x, 100, 1e-9);
    EXPECT_NEAR(at[0].y, 0, 1e-9);
    EXPECT_NEAR(at[1].x, 300, 1e-9);
    EXPECT_NEAR(at[1].y, 50, 1e-9);

    // Boxes: the emitter's own units, then the content, both covering the particles.
    const engine::Bounds local = emitter->local_bounds();
    // Seen from the emitter at x = 300, the particles lie at 100 - 300 = -200 and at 0, so the
    // middle is -100.
    EXPECT_NEAR(local.center_x(), -100, 1e-9);
    // The margin is half the diagonal of the 4-unit square, which covers it at any rotation.
    EXPECT_NEAR(local.x_min, -200 - 2 * std::sqrt(2.0), 1e-9);
    const engine::Bounds content = emitter->content_bounds();
    // The particles' middle in the parent is 200, 25, and the group adds 1000, 2000.
    EXPECT_NEAR(content.center_x(), 1200, 1e-9);
    EXPECT_NEAR(content.center_y(), 2025, 1e-9);
}

TEST_F(ParticlesTest, ParticlesTakeNoTouches) {
    engine::Group tool;
    auto* emitter = tool.insert(make(still_table(10, 1)));
    // Hit testing is on and the point lies in the box, so the misses below are the emitter's own
    // doing.
    emitter->set_hit_testable(true);
    emitter->update(100);
    ASSERT_TRUE(emitter->content_bounds().contains({0, 0}));
    EXPECT_FALSE(emitter->hit({0, 0}));
    EXPECT_FALSE(tool.hit({0, 0}));
}

TEST_F(ParticlesTest, BoundsAreEmptyWithoutParticles) {
    auto emitter = make(still_table(10, 1));
    EXPECT_TRUE(emitter->local_bounds().empty());
    EXPECT_TRUE(emitter->content_bounds().empty());
    emitter->stop();
    run(*emitter, 1);
    EXPECT_TRUE(emitter->local_bounds().empty());
}

TEST_F(ParticlesTest, AngleNinetyGoesUpTheScreen) {
    auto emitter = make(one_particle_moving(90, 100));
    emitter->update(100);
    const auto at = centres(*emitter);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 0, 1e-6);
    EXPECT_NEAR(at[0].y, -10, 0.2);
}

TEST_F(ParticlesTest, TurnedEmitterTurnsEmissionAndGravity) {
    auto table = one_particle_moving(0, 0);
    table["gravityy"] = 200;  // pulls up the screen
    auto emitter = make(table);
    // Half a turn makes the upward pull a downward one.
    emitter->set_rotation(180);
    emitter->update(100);
    const auto at = centres(*emitter);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(at[0].y, 0.5);  // falls down instead
    EXPECT_NEAR(at[0].x, 0, 1e-6);
}

TEST_F(ParticlesTest, GravityAccelerates) {
    auto table = one_particle_moving(0, 0);
    table["gravityx"] = 100;
    auto emitter = make(table);
    run(*emitter, 0.5);
    const double x_half = centres(*emitter)[0].x;
    run(*emitter, 0.5);
    const double x_one = centres(*emitter)[0].x;
    EXPECT_NEAR(x_one, 50, 2.5);  // a t^2 / 2
    // Distance grows with the square of time: 12.5 after half a second and 50 after one, so the
    // second half covers 37.5, three times the first. Motion at constant speed would fail this
    // check.
    EXPECT_GT(x_one - x_half, 2 * x_half);
}

TEST_F(ParticlesTest, RadialAccelerationPushesAwayFromTheOrigin) {
    // At the origin itself there is no outward direction, so a small speed along x supplies one.
    auto table = one_particle_moving(0, 10);
    table["radialAcceleration"] = 100;
    auto emitter = make(table);
    run(*emitter, 1);
    // The speed alone would reach only 10; the push adds about 100 / 2 = 50.
    EXPECT_GT(centres(*emitter)[0].x, 40);
}

TEST_F(ParticlesTest, RadialEmittersCloseInFromMaxToMinRadius) {
    auto table = still_table(1, 1);
    table["emitterType"] = 1;
    table["maxRadius"] = 100;
    table["minRadius"] = 20;
    table["rotatePerSecond"] = 90;
    auto emitter = make(table);
    // A 1 ms step gives birth to the particle while it is still almost at its starting radius. The
    // 499 ms step then lands at half of its 1 s life, where the radius is half way from 100 to 20,
    // which is 60.
    emitter->update(1);
    const Point start = centres(*emitter)[0];
    EXPECT_NEAR(std::hypot(start.x, start.y), 100, 0.2);
    EXPECT_NEAR(start.x, 100, 0.2);
    emitter->update(499);
    const Point half = centres(*emitter)[0];
    EXPECT_NEAR(std::hypot(half.x, half.y), 60, 0.2);
    // A quarter turn per second, counter-clockwise on screen: after 0.5 s at 45 degrees, up.
    EXPECT_NEAR(half.x, 60 * std::cos(M_PI / 4), 0.5);
    EXPECT_NEAR(half.y, -60 * std::sin(M_PI / 4), 0.5);
}

TEST_F(ParticlesTest, ColourSizeAndRotationRunFromStartToFinish) {
    auto table = still_table(1, 1);
    table["startColorRed"] = 1;
    table["finishColorRed"] = 0;
    table["startParticleSize"] = 10;
    table["finishParticleSize"] = 30;
    table["rotationStart"] = 0;
    table["rotationEnd"] = 90;
    auto emitter = make(table);
    emitter->update(1);
    // At 500 ms the particle has lived half of its 1 s, so red, size and rotation are the means of
    // their start and finish values. Green is not set in the table and reads 1.
    emitter->update(499);
    const engine::Particle& p = impl(*emitter).system().particles().at(0);
    EXPECT_NEAR(p.r, 0.5, 0.01);
    EXPECT_NEAR(p.g, 1, 1e-9);
    EXPECT_NEAR(p.size, 20, 0.1);
    EXPECT_NEAR(p.rotation, 45, 0.1);
}

}  // namespace
