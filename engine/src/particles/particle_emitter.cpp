/*
 * Steps a particle system and paints its particles through cairo. Particles are placed in the
 * parent's units by the transform kept from their birth, so drawing and bounds both go back
 * through the inverse of the emitter's current transform, and older particles stay put when the
 * emitter moves. Each step lifts the draw limit, so limit_drawn_area takes effect only when called
 * after advance and before draw.
 */
#include "particle_emitter.hpp"

#include <cairo.h>

#include <cmath>

namespace engine {
namespace {

Affine from_cairo(const cairo_matrix_t& m) {
    // Cairo's fields are declared xx, yx, xy, yy: the image of the x unit first, then that of the
    // y unit, matching a, b, c, d.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// A cairo context given a matrix it cannot invert stops drawing for good: such particles (and
// absurdly distant ones) are skipped.
bool drawable(const Affine& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v))
            return false;
    return std::abs(m.a * m.d - m.b * m.c) > 1e-12 && std::abs(m.tx) < 1e7 && std::abs(m.ty) < 1e7;
}

// Longest distance a unit of the birth transform can stretch to.
double largest_scale(const Affine& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

}  // namespace

ParticleEmitter::ParticleEmitter(EmitterParams params,
                                 std::shared_ptr<const ParticleTexture> texture, Random& random)
    : system_(std::move(params), random), texture_(std::move(texture)) {
    set_blend_mode(system_.params().additive ? BlendMode::additive : BlendMode::normal);
}

void ParticleEmitter::advance(double dt_ms, size_t pool) {
    // Reset ahead of the early return, so a limit from an earlier frame does not survive a step of
    // zero time.
    first_drawn_ = 0;
    if (dt_ms <= 0)
        return;
    const bool had_particles = !system_.particles().empty();
    system_.advance(dt_ms / 1000.0, local_transform(), pool);
    // The step in which the last particle dies must also refresh the box and report a change.
    if (had_particles || !system_.particles().empty()) {
        parent_box_ = particles_box();
        mark_changed();
    }
}

Bounds ParticleEmitter::particles_box() const {
    Bounds box;
    const double aspect = double(texture_->height()) / texture_->width();
    for (const Particle& p : system_.particles()) {
        const Point c = p.birth.apply(p.local_position());
        // The negated test also skips NaN, which fails both comparisons.
        if (!(std::abs(c.x) < 1e7 && std::abs(c.y) < 1e7))
            continue;
        // Half the diagonal, since a particle may be turned to any angle: size 10, aspect 1 and
        // birth scale 2 give about 14.1.
        const double reach = p.size / 2 * std::hypot(1.0, aspect) * largest_scale(p.birth);
        box = box.united(Bounds::of(c.x - reach, c.y - reach, c.x + reach, c.y + reach));
    }
    return box;
}

// A particle is drawn size x size * aspect, stretched by its birth transform.
static double drawn_area(const Particle& p, double aspect) {
    const double side = p.size * largest_scale(p.birth);
    return side * side * aspect;
}

double ParticleEmitter::particle_area() const {
    const double aspect = double(texture_->height()) / texture_->width();
    double area = 0;
    for (const Particle& p : system_.particles())
        area += drawn_area(p, aspect);
    return area;
}

void ParticleEmitter::limit_drawn_area(double area) {
    const auto& particles = system_.particles();
    const double aspect = double(texture_->height()) / texture_->width();
    size_t first = particles.size();
    // Walks from the newest particle, at the back, towards the oldest. With areas of 100 each and
    // a limit of 250, the third makes 300 and stops the walk, leaving two drawn.
    for (double covered = 0; first > 0; --first) {
        covered += drawn_area(particles[first - 1], aspect);
        if (!(covered <= area))
            break;
    }
    first_drawn_ = first;
}

Bounds ParticleEmitter::local_bounds() const {
    if (system_.particles().empty() || parent_box_.empty())
        return {};
    const std::optional<Affine> to_local = local_transform().inverted();
    return to_local ? to_local->map_bounds(parent_box_) : Bounds{};
}

// `cr` arrives in the emitter's units; particles are placed from the parent's units through
// their birth transforms.
void ParticleEmitter::draw(void* context, double alpha) const {
    auto* cr = static_cast<cairo_t*>(context);
    const std::optional<Affine> to_local = local_transform().inverted();
    if (!to_local || system_.particles().empty())
        return;
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    // The context's matrix already contains the emitter's current transform; its inverse cancels
    // that and leaves parent units to device.
    const Affine parent = from_cairo(device) * *to_local;
    const double tw = texture_->width(), th = texture_->height();
    const auto& particles = system_.particles();
    for (size_t i = std::min(first_drawn_, particles.size()); i < particles.size(); ++i) {
        const Particle& p = particles[i];
        if (p.size <= 0 || p.a <= 0)
            continue;
        const Point c = p.local_position();
        // Read from the right: centre the picture on the origin, scale its width to the particle's
        // size, turn it, then move it out.
        const Affine m = parent * p.birth * Affine::translation(c.x, c.y) *
                         Affine::rotation(p.rotation) * Affine::scaling(p.size / tw, p.size / tw) *
                         Affine::translation(-tw / 2, -th / 2);
        if (drawable(m))
            texture_->paint(cr, m, p.r, p.g, p.b, p.a * alpha);
    }
}

}  // namespace engine
