// The display object of an emitter: runs its particle system and draws the particles, which
// live in the coordinates of the emitter's parent.
#pragma once

#include <algorithm>
#include <memory>

#include "engine/particles.hpp"
#include "particle_system.hpp"
#include "particle_texture.hpp"

namespace engine {

class ParticleEmitter : public Emitter {
  public:
    ParticleEmitter(EmitterParams params, std::shared_ptr<const ParticleTexture> texture,
                    Random& random);
    ParticleEmitter(EmitterParams params, std::shared_ptr<const Raster> texture, Random& random)
        : ParticleEmitter(std::move(params),
                          std::make_shared<const ParticleTexture>(std::move(texture)), random) {}

    void start() override { system_.start(); }
    void stop() override { system_.stop(); }
    bool running() const override { return system_.active(); }
    size_t live_particles() const override { return system_.particles().size(); }
    size_t pool_size() const override { return size_t(system_.params().max_particles); }
    void advance(double dt_ms, size_t pool) override;
    double particle_area() const override;
    void limit_drawn_area(double area) override;
    void draw(void* cr, double alpha) const override;
    // Box of the live particles in the emitter's units; empty when there are none.
    Bounds local_bounds() const override;
    // Particles are effects: touches go through them to whatever lies below.
    bool hit(Point) const override { return false; }

    const ParticleSystem& system() const { return system_; }
    const ParticleTexture& texture() const { return *texture_; }
    // How many of the live particles this frame draws (the newest ones).
    size_t drawn_particles() const {
        return system_.particles().size() - std::min(first_drawn_, system_.particles().size());
    }

  private:
    // Box of the live particles in the parent's units.
    Bounds particles_box() const;

    ParticleSystem system_;
    std::shared_ptr<const ParticleTexture> texture_;  // never null
    Bounds parent_box_;                               // particles_box() as of the last update
    size_t first_drawn_ = 0;  // particles before it (the oldest) are not drawn this frame
};

}  // namespace engine
