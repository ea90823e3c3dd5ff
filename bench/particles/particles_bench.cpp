// Ten emitters of 200 live particles each, moved on and drawn for one frame at 1080 x 1920.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"

namespace {

constexpr int emitter_count = 10;
constexpr int particles_each = 200;
// The time step of each update, about 16.67 ms. Lifespans in table() are in seconds, so a particle
// living 2 seconds lasts about 120 such frames.
constexpr double frame_ms = 1000.0 / 60.0;

// A soft dot: white as particle textures usually are, or bluish like a water drop.
void write_dot(const std::string& path, int size, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size / 2.0);
    // Opaque at the centre and transparent at a radius of size / 2. Beyond the last stop a
    // gradient keeps its final colour, so the corners of the square stay fully transparent.
    cairo_pattern_add_color_stop_rgba(glow, 0, r, g, b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, r, g, b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

nlohmann::json table(int particles, bool additive, const char* texture, double lifespan,
                     double lifespan_variance, double size) {
    return {{"maxParticles", particles},
            {"particleLifespan", lifespan},
            {"particleLifespanVariance", lifespan_variance},
            {"angleVariance", 180},
            {"speed", 40},
            {"speedVariance", 20},
            {"sourcePositionVariancex", 60},
            {"sourcePositionVariancey", 60},
            {"gravityy", -20},
            {"startColorRed", 1},
            {"startColorGreen", 0.8},
            {"startColorBlue", 0.4},
            {"startColorVarianceBlue", 0.3},
            {"finishColorAlpha", 0},
            {"startParticleSize", size},
            {"startParticleSizeVariance", 8},
            {"finishParticleSize", 8},
            {"rotationEnd", 180},
            {"blendFuncSource", 770},
            {"blendFuncDestination", additive ? 1 : 771},
            {"textureFileName", texture}};
}

class Scene {
  public:
    // `budgeted`: within the engine's particle budget; else as many as the files ask for.
    Scene(int emitters, int particles, bool additive, const char* texture = "dot.png",
          double lifespan = 2, double lifespan_variance = 0, bool budgeted = false,
          double size = 24)
        : dir_(std::filesystem::temp_directory_path() /
               ("particles_bench_" + std::to_string(getpid()))),
          assets_(screen_, dir_.string(), dir_.string()),
          particles_(random_, assets_),
          renderer_(screen_) {
        std::filesystem::create_directories(dir_);
        write_dot((dir_ / "dot.png").string(), 32, 1, 1, 1);
        write_dot((dir_ / "drop.png").string(), 32, 0.82, 0.92, 1);
        if (!budgeted)
            particles_.budget = {SIZE_MAX, 1e300};
        for (int i = 0; i < emitters; ++i) {
            auto emitter = particles_.create(
                table(particles, additive, texture, lifespan, lifespan_variance, size), "");
            emitter->set_position(60 + (i % 3) * 165, 80 + (i / 3) * 180);
            emitters_.push_back(emitter.get());
            stage_.insert(std::move(emitter));
        }
        for (int frame = 0; frame < 240; ++frame)  // until every emitter is full
            particles_.update(frame_ms);
        renderer_.render(stage_);
    }
    ~Scene() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    size_t live() const {
        size_t n = 0;
        for (const engine::Emitter* e : emitters_)
            n += e->live_particles();
        return n;
    }
    void update() { particles_.update(frame_ms); }
    void draw() { renderer_.render(stage_); }

  private:
    std::filesystem::path dir_;
    // Members are built in declaration order: dir_ and screen_ must precede assets_, and random_
    // and assets_ must precede particles_. Destruction runs backwards, so the stage goes before
    // the particle system and assets its emitters came from.
    engine::Screen screen_{1080, 1920, 450, 712.5};
    // The fixed seed gives each scene the same random sequence, so runs can be compared.
    engine::Random random_{1};
    engine::Assets assets_;
    engine::Particles particles_;
    engine::Renderer renderer_;
    engine::Stage stage_;
    std::vector<engine::Emitter*> emitters_;
};

void BM_UpdateAndDraw(benchmark::State& state) {
    Scene scene(emitter_count, particles_each, state.range(0) != 0);
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_UpdateAndDraw)->Arg(1)->Arg(0)->ArgName("additive")->Unit(benchmark::kMillisecond);

void BM_UpdateOnly(benchmark::State& state) {
    // The same load as BM_UpdateAndDraw with additive on, but without drawing. The difference
    // between the two timings is roughly the cost of the draw.
    Scene scene(emitter_count, particles_each, true);
    for (auto _ : state)
        scene.update();
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

// A scene's sky of stars alone: one emitter of 90 particles.
void BM_OneSmallEmitterFrame(benchmark::State& state) {
    Scene scene(1, 90, true);
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_OneSmallEmitterFrame)->Unit(benchmark::kMillisecond);

// The hose's water: 140 particles of a coloured texture, tinted.
void BM_ColouredTextureFrame(benchmark::State& state) {
    // Unlike the white dot.png, drop.png has its own colour (0.82, 0.92, 1), so the table's start
    // colour of 1, 0.8, 0.4 meets a texture that is not neutral.
    Scene scene(1, 140, false, "drop.png");
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_ColouredTextureFrame)->Unit(benchmark::kMillisecond);

// A file asking for the largest pool with a lifespan far below one frame (1 us, with or without
// a variance of 0.9 us): every particle owed in a frame dies before the next one.
void BM_NearZeroLifespanUpdate(benchmark::State& state) {
    // The lifespan is in seconds, so 1e-6 is 1 us against a frame of about 16,667 us. The
    // constructor's 240 warm-up updates run with this table too, outside the timing.
    Scene scene(1, 100000, true, "dot.png", 1e-6, state.range(0) ? 0.9e-6 : 0);
    for (auto _ : state)
        scene.update();
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_NearZeroLifespanUpdate)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("variance")
    ->Unit(benchmark::kMillisecond);

// Dress-up's two emitters (the sky's stars and the item sparkle) both made from a file at the
// parser's extreme clamp (the largest pool) with long lives: one frame of particle work (moving
// them on and drawing them) once the pools are as full as they get, without and within the
// budget, and within it with particles ten times the usual size (the budget's area share).
void BM_ExtremeFileFrame(benchmark::State& state) {
    Scene scene(2, 100000, true, "dot.png", 5, 0, state.range(0) != 0, state.range(1) ? 240 : 24);
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    state.counters["particles"] = double(scene.live());
}
BENCHMARK(BM_ExtremeFileFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"budget", "big"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
