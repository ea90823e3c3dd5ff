/*
 * Draws particle emitters onto a small cairo image and reads single pixels back to check place,
 * rotation, tint and alpha. A test adjusts a JSON table, makes an emitter from it, updates it so
 * that a particle is born, and draws. The emitter draws in its own units, so the caller must first
 * apply its position and rotation to the context. Further tests cover extreme parameters and the
 * choice of blend mode.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/display.hpp"
#include "particle_fixture.hpp"

namespace {

using test_particles::ParticlesTest;
using test_particles::still_table;

// A 100 x 100 ARGB surface and a context on it.
class Target {
  public:
    Target()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100)),
          cr_(cairo_create(surface_)) {}
    // The context holds its own reference to the surface, so both references need releasing.
    ~Target() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    cairo_t* cr() const { return cr_; }
    // Premultiplied ARGB of one pixel.
    uint32_t at(int x, int y) const {
        // Cairo may still hold back drawing, so it must be flushed before the pixels are read
        // directly.
        cairo_surface_flush(surface_);
        const auto* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // The stride counts bytes, so the row is found in bytes before it is read as 32-bit
        // pixels, with alpha in the top 8 bits.
        return reinterpret_cast<const uint32_t*>(row)[x];
    }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// One particle that lives 10 s. Start and finish sizes are equal, so its age does not change what
// is drawn.
nlohmann::json one_big_particle(const char* texture) {
    auto t = still_table(1, 10);
    t["startParticleSize"] = 10;
    t["finishParticleSize"] = 10;
    t["textureFileName"] = texture;
    return t;
}

TEST_F(ParticlesTest, DrawsTintedParticlesWhereTheyWereBorn) {
    auto table = one_big_particle("white.png");
    table["startColorGreen"] = 0;
    table["startColorBlue"] = 0;
    engine::Group parent;
    auto* emitter = parent.insert(make(table));
    emitter->set_position(30, 40);
    emitter->update(1);
    emitter->set_position(70, 60);  // the particle stays at (30, 40)

    Target target;
    // With the emitter now at (70, 60), the particle has to be drawn at (-40, -20) in the
    // emitter's units to appear at (30, 40).
    cairo_translate(target.cr(), emitter->x(), emitter->y());  // the emitter's own units
    emitter->draw(target.cr(), 1);
    EXPECT_EQ(target.at(30, 40), 0xffff0000u);
    EXPECT_EQ(target.at(70, 60), 0u);
    // The particle reaches 5 units from its centre, so 10 units below it must be blank.
    EXPECT_EQ(target.at(30, 50), 0u);
}

// `upright` follows from the sum of both rotations: 45 + 45 turns the bar a quarter, while 180
// lays it flat again.
struct TurnCase {
    double particle_rotation, emitter_rotation, device_scale;
    bool upright;
};

// A bar 8 x 2 texture drawn 20 units long: lying, or upright once turned a quarter.
TEST_F(ParticlesTest, ParticlesTurnWithTheirRotationAndTheDevice) {
    for (const TurnCase& c :
         {TurnCase{0, 0, 1, false}, TurnCase{90, 0, 1, true}, TurnCase{45, 45, 1, true},
          TurnCase{90, 0, 2, true}, TurnCase{0, 90, 1.5, true}, TurnCase{180, 0, 1, false}}) {
        auto table = one_big_particle("bar.png");
        table["startParticleSize"] = 20;
        table["finishParticleSize"] = 20;
        table["rotationStart"] = c.particle_rotation;
        auto emitter = make(table);
        emitter->set_position(25, 25);
        emitter->set_rotation(c.emitter_rotation);
        emitter->update(1);
        Target target;
        cairo_scale(target.cr(), c.device_scale, c.device_scale);
        cairo_translate(target.cr(), 25, 25);
        // Cairo takes radians, while the emitter's rotation is in degrees.
        cairo_rotate(target.cr(), c.emitter_rotation * M_PI / 180);
        emitter->draw(target.cr(), 1);
        // Probes 7 units from the centre, inside the bar's half-length of 10 but beyond its thin
        // side. At scale 2 that is pixel 50 with a reach of 14; at 1.5 the values are cut to 37
        // and 10.
        const int centre = int(25 * c.device_scale), reach = int(7 * c.device_scale);
        const bool lit_above = (target.at(centre, centre - reach) >> 24) > 200;
        const bool lit_right = (target.at(centre + reach, centre) >> 24) > 200;
        EXPECT_EQ(lit_above, c.upright) << c.particle_rotation << " " << c.emitter_rotation;
        EXPECT_EQ(lit_right, !c.upright) << c.particle_rotation << " " << c.emitter_rotation;
    }
}

TEST_F(ParticlesTest, TintMultipliesAColouredTexture) {
    auto table = one_big_particle("green.png");
    table["startColorGreen"] = 0.5;
    table["startColorAlpha"] = 0.5;
    auto emitter = make(table);
    emitter->update(1);
    Target target;
    cairo_translate(target.cr(), 50, 50);
    emitter->draw(target.cr(), 1);
    const uint32_t px = target.at(50, 50);
    // Half alpha gives about 128. Pixels are premultiplied, so green is 0.5 x 0.5 x 255, about 64,
    // and red and blue stay zero.
    EXPECT_NEAR(double(px >> 24), 128, 2);
    EXPECT_NEAR(double((px >> 8) & 0xff), 64, 2);
    EXPECT_EQ(px & 0x00ff00ffu, 0u);
}

TEST_F(ParticlesTest, MirroredDevicesDrawTheSameTint) {
    auto table = one_big_particle("green.png");
    table["startColorGreen"] = 0.5;
    auto emitter = make(table);
    emitter->set_position(20, 50);
    emitter->update(1);
    Target target;
    // Mirrors x to 100 - x, so the emitter at 20 shows at 80 and nothing may appear at 20.
    cairo_translate(target.cr(), 100, 0);
    cairo_scale(target.cr(), -1, 1);
    cairo_translate(target.cr(), 20, 50);
    emitter->draw(target.cr(), 1);
    // With 32 levels the steps are about 8 apart, so rounding can move the value by about 4, hence
    // the wider tolerance.
    EXPECT_NEAR(double((target.at(80, 50) >> 8) & 0xff), 128, 5);  // tints keep 32 levels
    EXPECT_EQ(target.at(20, 50), 0u);
}

TEST_F(ParticlesTest, DrawAlphaScalesEveryParticle) {
    auto emitter = make(one_big_particle("white.png"));
    emitter->update(1);
    Target target;
    cairo_translate(target.cr(), 50, 50);
    // The alpha given to draw() multiplies the particle's own: 0.5 on an opaque particle gives
    // about 128.
    emitter->draw(target.cr(), 0.5);
    EXPECT_NEAR(double(target.at(50, 50) >> 24), 128, 2);
}

TEST_F(ParticlesTest, AbsurdParametersNeverSpoilTheContext) {
    auto wild = one_big_particle("white.png");
    wild["maxParticles"] = 1e12;
    wild["particleLifespan"] = 1e-300;
    wild["speed"] = 1e300;
    wild["gravityy"] = -1e308;
    wild["startParticleSize"] = 1e200;
    auto emitter = make(wild);
    emitter->update(1e12);
    emitter->update(1000);
    auto spread_life = one_big_particle("white.png");
    spread_life["maxParticles"] = 1000;
    spread_life["particleLifespan"] = 1e-9;
    // Mixes lives from almost nothing up to a second, so short-lived and lasting particles compete
    // for the same pool.
    spread_life["particleLifespanVariance"] = 1;
    auto flicker = make(spread_life);
    flicker->update(1e9);
    EXPECT_LE(flicker->live_particles(), 1000u);
    auto huge = one_big_particle("bar.png");
    huge["startParticleSize"] = 1e9;
    auto big = make(huge);
    big->update(1);
    auto good = make(one_big_particle("white.png"));
    good->update(1);
    Target target;
    cairo_translate(target.cr(), 50, 50);
    emitter->draw(target.cr(), 1);
    big->draw(target.cr(), 1);
    // Drawn last on the same context on purpose: cairo keeps its first error and then ignores
    // further drawing, so one bad matrix from the emitters before would leave this one out.
    good->draw(target.cr(), 1);
    EXPECT_EQ(cairo_status(target.cr()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(target.at(50, 50), 0xffffffffu);
}

// Follows the blend factors from the table through to the finished emitter, which reports normal
// before they are set.
TEST_F(ParticlesTest, AdditiveParametersSetTheAdditiveBlend) {
    auto table = one_big_particle("white.png");
    EXPECT_EQ(make(table)->blend_mode(), engine::BlendMode::normal);
    table["blendFuncSource"] = 770;
    table["blendFuncDestination"] = 1;
    EXPECT_EQ(make(table)->blend_mode(), engine::BlendMode::additive);
}

}  // namespace
