#include <gtest/gtest.h>

#include "engine/display.hpp"
#include "engine/renderer.hpp"
#include "particle_fixture.hpp"

namespace {

using test_particles::ParticlesTest;
using test_particles::still_table;

bool lit(const engine::Renderer& renderer, int x, int y) {
    return renderer.frame().rgba(x, y).r > 200;
}

// The hose's water: an emitter inside a tool group moves with the group, while its particles
// stay where they were born when only the emitter moves.
TEST_F(ParticlesTest, RenderedParticlesFollowTheirGroup) {
    screen = engine::Screen{400, 600, 400, 600};
    engine::Renderer renderer(screen);
    engine::Stage stage;
    auto* tool = stage.add<engine::Group>();
    tool->set_position(100, 100);
    auto table = still_table(1, 10);
    table["startParticleSize"] = 10;
    table["finishParticleSize"] = 10;
    table["blendFuncDestination"] = 1;
    auto* water = tool->insert(make(table));
    water->set_position(50, 0);
    water->update(1);
    renderer.render(stage);
    EXPECT_TRUE(lit(renderer, 150, 100));

    tool->set_position(200, 300);
    renderer.render(stage);
    EXPECT_FALSE(lit(renderer, 150, 100));
    EXPECT_TRUE(lit(renderer, 250, 300));

    water->set_position(-50, 80);
    water->update(1);
    renderer.render(stage);
    EXPECT_TRUE(lit(renderer, 250, 300));
}

}  // namespace
