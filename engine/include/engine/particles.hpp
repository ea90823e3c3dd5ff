// Particle emitters from the parameter tables that 2D particle editors export, read as those
// editors show them: y points UP in the parameters, so `angle` 90 emits up the screen, 270 down,
// and a negative `gravityy` pulls down (turning the emitter 180 degrees turns all of that over).
// Times are in seconds, sizes and distances in the emitter's units, particle rotation clockwise.
// Particles live in the emitter's parent's coordinates: moving the emitter leaves the live ones
// where they were born, while moving the parent carries them along. An emitter emits its first
// particle at once and then maxParticles / particleLifespan per second.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/random.hpp"

namespace engine {

// local_bounds() and content_bounds() are the box of the live particles (empty without any).
class Emitter : public CustomDrawable {
  public:
    Emitter() : CustomDrawable(ObjectKind::emitter) {}
    virtual void start() = 0;
    virtual void stop() = 0;  // no new particles; live ones finish their life
    virtual bool running() const = 0;
    virtual size_t live_particles() const = 0;
    // The pool its parameters ask for (maxParticles).
    virtual size_t pool_size() const = 0;
    // Moves the particles on; at most `pool` stay alive (the oldest beyond it go) and new ones
    // are made only below it.
    virtual void advance(double dt_ms, size_t pool) = 0;
    void update(double dt_ms) { advance(dt_ms, SIZE_MAX); }
    // The area its live particles cover when drawn, in its parent's units squared.
    virtual double particle_area() const = 0;
    // Until the next advance, draws only its newest particles, as many as cover `area`.
    virtual void limit_drawn_area(double area) = 0;
};

// What all the emitters together may spend in one frame: the particles alive at once, shared
// out fairly (no emitter gets more than it asks, what the small ones leave goes to the larger),
// and the area the particles drawn cover (about three screens of content units), shared out in
// proportion. Every file the game ships stays inside it, all of them at once; a file asking
// for more cannot push a frame past a few milliseconds of particle work (bench/particles).
struct ParticleBudget {
    size_t particles = 800;
    double area = 1e6;
};

class Particles {
  public:
    Particles(Random& random, Assets& assets);
    ~Particles();
    // From a parameter table; texture_dir holds its textureFileName. Null (and a log line)
    // when the texture cannot be read.
    std::unique_ptr<Emitter> create(const nlohmann::json& params, const std::string& texture_dir);
    // From a parameter file (relative to the resource directory); null when missing or bad.
    std::unique_ptr<Emitter> load(const std::string& relative_path);
    // Advances every live emitter within the budget; dead ones are forgotten.
    void update(double dt_ms);
    ParticleBudget budget;
    std::function<void(const std::string&)> on_log;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
