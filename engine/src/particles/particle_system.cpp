#include "particle_system.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double radians_per_degree = M_PI / 180.0;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterParams params, Random& random)
    : params_(std::move(params)), random_(random) {
    particles_.reserve(size_t(std::min(params_.max_particles, 1024)));
}

void ParticleSystem::start() {
    if (active_)
        return;
    active_ = true;
    elapsed_ = 0;
    emit_counter_ = 1;
}

void ParticleSystem::advance(double dt, const Affine& emitter_transform, size_t pool) {
    births_ = 0;
    if (dt <= 0)
        return;
    for (Particle& p : particles_)
        move(p, dt);
    std::erase_if(particles_, [](const Particle& p) { return p.time_left <= 0; });
    // Over a pool that shrank (the budget is shared with more emitters now): the oldest go.
    if (particles_.size() > pool)
        particles_.erase(particles_.begin(), particles_.end() - std::ptrdiff_t(pool));
    if (active_)
        emit(dt, emitter_transform, std::min(pool, size_t(params_.max_particles)));
}

// Particles are owed at the emission rate; each is born at its own moment inside the step and
// moved on by its age, so the result does not depend on how the time is cut into frames.
void ParticleSystem::emit(double dt, const Affine& emitter_transform, size_t pool) {
    double emit_time = dt;
    if (params_.duration >= 0) {
        emit_time = std::clamp(params_.duration - elapsed_, 0.0, dt);
        // Frames of 1/60 s do not add up exactly to a duration in whole seconds.
        if (elapsed_ + dt >= params_.duration - 1e-9)
            active_ = false;
    }
    elapsed_ += dt;
    const double rate = params_.emission_rate();
    if (rate <= 0)
        return;
    emit_counter_ += emit_time * rate;
    // Particles owed for longer than the longest life would die unseen: skip the oldest.
    const double longest_life = params_.lifespan.value + std::abs(params_.lifespan.variance);
    const double worth_emitting = std::min(longest_life * rate, 2.0 * params_.max_particles) + 2;
    if (!(emit_counter_ <= worth_emitting))
        emit_counter_ = worth_emitting;
    // Births are bounded by the free places of the pool: the oldest of the particles owed beyond
    // them are dropped unmade (they would have the least life left).
    const size_t live = std::min(particles_.size(), pool);
    const double free_places = double(pool - live);
    if (const double owed = std::floor(emit_counter_); owed > free_places)
        emit_counter_ -= owed - free_places;
    while (emit_counter_ >= 1) {
        emit_counter_ -= 1;
        const double age = emit_counter_ / rate + (dt - emit_time);
        if (age >= longest_life)
            continue;  // it would be dead before the end of the step, whatever its life
        Particle p = spawn(emitter_transform);
        ++births_;
        if (age < p.time_left) {
            move(p, age);
            particles_.push_back(p);
        }
    }
    if (!active_)
        emit_counter_ = 0;
}

Particle ParticleSystem::spawn(const Affine& emitter_transform) {
    const EmitterParams& q = params_;
    Particle p;
    p.birth = emitter_transform;
    p.time_left = std::max(0.0, draw(q.lifespan));
    p.start_x = p.x = q.source_variance_x * random_.real(-1, 1);
    p.start_y = p.y = q.source_variance_y * random_.real(-1, 1);
    const double angle = draw(q.angle);
    if (q.type == EmitterType::gravity) {
        const double speed = draw(q.speed);
        p.vx = std::cos(angle * radians_per_degree) * speed;
        p.vy = std::sin(angle * radians_per_degree) * speed;
        p.radial_acceleration = draw(q.radial_acceleration);
        p.tangential_acceleration = draw(q.tangential_acceleration);
    } else {
        p.angle = angle;
        p.radius = draw(q.max_radius);
        p.degrees_per_second = draw(q.rotate_per_second);
        const double end_radius = draw(q.min_radius);
        p.radius_delta = p.time_left > 0 ? (end_radius - p.radius) / p.time_left : 0;
        p.x = p.start_x + std::cos(angle * radians_per_degree) * p.radius;
        p.y = p.start_y + std::sin(angle * radians_per_degree) * p.radius;
    }
    const double life = p.time_left > 0 ? p.time_left : 1;
    const ColorSpread& sc = q.start_color;
    p.r = clamp01(draw(sc.r)), p.g = clamp01(draw(sc.g)), p.b = clamp01(draw(sc.b));
    p.a = clamp01(draw(sc.a));
    if (!q.finish_color_is_start) {
        const ColorSpread& fc = q.finish_color;
        p.dr = (clamp01(draw(fc.r)) - p.r) / life, p.dg = (clamp01(draw(fc.g)) - p.g) / life;
        p.db = (clamp01(draw(fc.b)) - p.b) / life, p.da = (clamp01(draw(fc.a)) - p.a) / life;
    }
    p.size = std::max(0.0, draw(q.start_size));
    if (!q.finish_size_is_start)
        p.size_delta = (std::max(0.0, draw(q.finish_size)) - p.size) / life;
    p.rotation = draw(q.rotation_start);
    if (!q.rotation_end_is_start)
        p.rotation_delta = (draw(q.rotation_end) - p.rotation) / life;
    return p;
}

void ParticleSystem::move(Particle& p, double dt) const {
    if (params_.type == EmitterType::gravity) {
        // Radial and tangential accelerations act about the emitter's origin.
        const double distance = std::hypot(p.x, p.y);
        const double rx = distance > 0 ? p.x / distance : 0, ry = distance > 0 ? p.y / distance : 0;
        p.vx +=
            (params_.gravity_x + rx * p.radial_acceleration - ry * p.tangential_acceleration) * dt;
        p.vy +=
            (params_.gravity_y + ry * p.radial_acceleration + rx * p.tangential_acceleration) * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    } else {
        p.angle += p.degrees_per_second * dt;
        p.radius = std::max(0.0, p.radius + p.radius_delta * dt);
        p.x = p.start_x + std::cos(p.angle * radians_per_degree) * p.radius;
        p.y = p.start_y + std::sin(p.angle * radians_per_degree) * p.radius;
    }
    p.r = clamp01(p.r + p.dr * dt), p.g = clamp01(p.g + p.dg * dt);
    p.b = clamp01(p.b + p.db * dt), p.a = clamp01(p.a + p.da * dt);
    p.size = std::max(0.0, p.size + p.size_delta * dt);
    p.rotation += p.rotation_delta * dt;
    p.time_left -= dt;
}

}  // namespace engine
