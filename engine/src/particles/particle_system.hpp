// The particles of one emitter and their motion, free of any drawing. Each particle keeps the
// emitter's transform at its birth, so it stays where it was born in the emitter's parent when
// the emitter moves afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "emitter_params.hpp"
#include "engine/geometry.hpp"
#include "engine/random.hpp"

namespace engine {

struct Particle {
    Affine birth;                     // emitter units at birth -> parent units
    double x = 0, y = 0;              // from the emitter's origin, y up
    double start_x = 0, start_y = 0;  // centre of a radial particle's circle
    double vx = 0, vy = 0;            // gravity mode
    double radial_acceleration = 0, tangential_acceleration = 0;
    double angle = 0, radius = 0, radius_delta = 0, degrees_per_second = 0;  // radial mode
    double r = 1, g = 1, b = 1, a = 1;
    double dr = 0, dg = 0, db = 0, da = 0;  // colour change per second
    double size = 0, size_delta = 0;
    double rotation = 0, rotation_delta = 0;
    double time_left = 0;

    // Centre in the emitter's units at birth (y down).
    Point local_position() const { return {x, -y}; }
};

class ParticleSystem {
  public:
    ParticleSystem(EmitterParams params, Random& random);

    void start();
    void stop() { active_ = false; }
    bool active() const { return active_; }
    const EmitterParams& params() const { return params_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particles made in the last step: never more than the pool had free places, nor more than
    // the emission rate owed (a statistic for tests and benchmarks).
    size_t births_last_step() const { return births_; }

    // Moves every particle on by `dt` seconds, removes the dead and emits the new ones with
    // `emitter_transform` (the emitter's units -> its parent's) as their birth transform, as
    // long as fewer than `pool` live (the smaller of maxParticles and the budget's share).
    void advance(double dt, const Affine& emitter_transform, size_t pool = SIZE_MAX);

  private:
    void emit(double dt, const Affine& emitter_transform, size_t pool);
    Particle spawn(const Affine& emitter_transform);
    void move(Particle& p, double dt) const;
    double draw(const Spread& s) { return s.value + s.variance * random_.real(-1, 1); }

    EmitterParams params_;
    Random& random_;
    std::vector<Particle> particles_;
    bool active_ = true;
    double elapsed_ = 0;       // seconds emitted since start
    double emit_counter_ = 1;  // particles owed: the first is due at once
    size_t births_ = 0;
};

}  // namespace engine
