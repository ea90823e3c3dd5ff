#include <cairo.h>
#include <gtest/gtest.h>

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
    ~Target() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    cairo_t* cr() const { return cr_; }
    // Premultiplied ARGB of one pixel.
    uint32_t at(int x, int y) const {
        cairo_surface_flush(surface_);
        const auto* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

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
    cairo_translate(target.cr(), emitter->x(), emitter->y());  // the emitter's own units
    emitter->draw(target.cr(), 1);
    EXPECT_EQ(target.at(30, 40), 0xffff0000u);
    EXPECT_EQ(target.at(70, 60), 0u);
    EXPECT_EQ(target.at(30, 50), 0u);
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
    EXPECT_NEAR(double(px >> 24), 128, 2);
    EXPECT_NEAR(double((px >> 8) & 0xff), 64, 2);
    EXPECT_EQ(px & 0x00ff00ffu, 0u);
}

TEST_F(ParticlesTest, DrawAlphaScalesEveryParticle) {
    auto emitter = make(one_big_particle("white.png"));
    emitter->update(1);
    Target target;
    cairo_translate(target.cr(), 50, 50);
    emitter->draw(target.cr(), 0.5);
    EXPECT_NEAR(double(target.at(50, 50) >> 24), 128, 2);
}

TEST_F(ParticlesTest, AdditiveParametersSetTheAdditiveBlend) {
    auto table = one_big_particle("white.png");
    EXPECT_EQ(make(table)->blend_mode(), engine::BlendMode::normal);
    table["blendFuncSource"] = 770;
    table["blendFuncDestination"] = 1;
    EXPECT_EQ(make(table)->blend_mode(), engine::BlendMode::additive);
}

}  // namespace
