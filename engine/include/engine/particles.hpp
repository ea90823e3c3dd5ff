// Particle emitters from the parameter tables that 2D particle editors export.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/random.hpp"

namespace engine {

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
