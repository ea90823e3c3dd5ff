// Particle emitters from the parameter tables that 2D particle editors export, read as those
// editors show them: y points UP in the parameters, so `angle` 90 emits up the screen, 270 down,
// and a negative `gravityy` pulls down (turning the emitter 180 degrees turns all of that over).
// Times are in seconds, sizes and distances in the emitter's units, particle rotation clockwise.
// Particles live in the emitter's parent's coordinates: moving the emitter leaves the live ones
// where they were born, while moving the parent carries them along. An emitter emits its first
// particle at once and then maxParticles / particleLifespan per second.
#pragma once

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
    virtual void update(double dt_ms) = 0;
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
    // Advances every live emitter; dead ones are forgotten.
    void update(double dt_ms);
    std::function<void(const std::string&)> on_log;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
