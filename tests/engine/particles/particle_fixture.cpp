/*
 * Builds the setting that the particle tests share. Constructing the fixture makes a new
 * directory, points the assets at it, draws the textures there with cairo and collects log lines
 * in a vector; destroying it deletes the directory. The helpers turn tables into emitters, step
 * them at 60 frames a second and read the particle centres back.
 */
#include "particle_fixture.hpp"

#include <cairo.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace test_particles {
namespace {

// The process id and a random number keep test processes running side by side out of each other's
// directories.
std::filesystem::path fresh_dir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("particles_test_" + std::to_string(getpid()) +
                                                  "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "particle_effects");
    return dir;
}

}  // namespace

void write_square_png(const std::string& path, int size, double r, double g, double b) {
    write_png(path, size, size, r, g, b);
}

void write_png(const std::string& path, int width, int height, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    // The context holds a reference to the surface, so both must be released before the pixels are
    // freed.
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// Members are built in the order of the class, so root and screen exist before assets, which takes
// both.
ParticlesTest::ParticlesTest()
    : root(fresh_dir()), assets(screen, root.string(), (root / "tmp").string()) {
    write_square_png((root / "particle_effects" / "white.png").string(), 4, 1, 1, 1);
    write_square_png((root / "particle_effects" / "green.png").string(), 4, 0, 1, 0);
    write_png((root / "particle_effects" / "bar.png").string(), 8, 2, 1, 1, 1);
    particles.on_log = [this](const std::string& line) { log.push_back(line); };
}

ParticlesTest::~ParticlesTest() {
    // With an error code, remove_all reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

nlohmann::json still_table(int max, double life) {
    return {{"maxParticles", max},           {"particleLifespan", life}, {"startParticleSize", 4},
            {"finishParticleSize", 4},       {"duration", -1},           {"emitterType", 0},
            {"textureFileName", "white.png"}};
}

std::unique_ptr<engine::Emitter> ParticlesTest::make(const nlohmann::json& table) {
    return particles.create(table, "particle_effects");
}

std::vector<engine::Point> ParticlesTest::centres(const engine::Emitter& e) {
    std::vector<engine::Point> out;
    // Each particle carries its own birth transform. The emitter's current one would shift older
    // particles whenever the emitter moves.
    for (const engine::Particle& p : impl(e).system().particles())
        out.push_back(p.birth.apply(p.local_position()));
    return out;
}

void ParticlesTest::run(engine::Emitter& e, double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6.5, cut to 6 frames.
    const int frames = int(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i)
        e.update(1000.0 / 60.0);
}

void ParticlesTest::write_text(const std::string& relative, const std::string& text) const {
    // The stream is a temporary, so the file is closed at the end of this statement and can be
    // loaded at once.
    std::ofstream(root / relative) << text;
}

}  // namespace test_particles
