// Emitter parameter files: parsed, made into emitters, run and drawn for a few frames.
#include <string_view>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/json.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "fuzz_loop.hpp"

namespace {

// Pools are capped here so that each input takes milliseconds; the largest pools are measured
// in bench/particles.
constexpr double max_fuzzed_pool = 2000;

struct Rig {
    engine::Screen screen{90, 160, 45, 80};
    engine::Random random{7};
    engine::Assets assets{screen, MAKEOVER_RESOURCE_DIR, ""};
    engine::Particles particles{random, assets};
    engine::Renderer renderer{screen};
    engine::Stage stage;
};

void run(Rig& rig, std::unique_ptr<engine::Emitter> emitter) {
    if (!emitter)
        return;
    emitter->set_position(22, 40);
    engine::Emitter* shown = rig.stage.insert(std::move(emitter));
    for (int frame = 0; frame < 8; ++frame) {
        rig.particles.update(1000.0 / 60.0);
        if (frame % 3 == 2)
            rig.renderer.render(rig.stage);
    }
    shown->stop();
    rig.particles.update(1000.0 / 60.0);
    shown->remove_self();
    rig.stage.collect();
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    return {R"({"textureFileName": "particle_star.png", "maxParticles": 50, "emitterType": 1,
                "particleLifespan": 0.5, "maxRadius": 30, "rotatePerSecond": 90})"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    auto params = engine::parse_json({reinterpret_cast<const char*>(data), size});
    if (!params)
        return 0;
    if (params->is_object() && params->contains("maxParticles") &&
        (*params)["maxParticles"].is_number())
        (*params)["maxParticles"] =
            std::min((*params)["maxParticles"].get<double>(), max_fuzzed_pool);
    rig.particles.on_log = [](const std::string&) {};
    run(rig, rig.particles.create(*params, "particle_effects"));
    // The same values with a texture that exists, so that the particles really run.
    if (params->is_object()) {
        (*params)["textureFileName"] = "particle_star.png";
        run(rig, rig.particles.create(*params, "particle_effects"));
    }
    return 0;
}
