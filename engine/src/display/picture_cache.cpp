/*
 * Keeps copies of rasters already scaled, rotated, tinted or turned into masks, so that drawing
 * need not resample them each time. A request becomes a key of raster, transform, phase, tint and
 * mask flag. A copy that is found gets stamped with the current use and frame; a missing one is
 * built outside the lock while other threads wanting the same key wait. Entries hold their raster
 * weakly and are checked against it at each lookup. end_frame advances the frame count and drops
 * copies that are dead, long unused or over the budget.
 */
#include "picture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "pixel_memory.hpp"

namespace engine::detail {

// The surface borrows the raster's pixels, so the raster must outlive it.
SurfacePtr wrap_raster(const Raster& raster) {
    // cairo takes a mutable pointer but never writes through a source surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(raster.data()));
    return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, raster.width(),
                                                          raster.height(), raster.stride()));
}

// Only the surface object is new; the pixels are shared, so `surface` must outlive the view.
SurfacePtr view_of(cairo_surface_t* surface) {
    return SurfacePtr(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_format(surface),
        cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        cairo_image_surface_get_stride(surface)));
}

// Without the translation, one copy can serve a picture wherever it is moved.
Affine linear_part(const Affine& m) {
    return {m.a, m.b, m.c, m.d, 0, 0};
}

// Flips and quarter turns answer false too: both scales must be positive, and a quarter turn
// leaves a and d at zero.
bool is_axis_aligned(const Affine& m) {
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0;
}

bool is_identity_linear(const Affine& m) {
    return is_axis_aligned(m) && std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9;
}

size_t PictureCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.raster);
    for (double v : {k.a, k.b, k.c, k.d, k.phase_x, k.phase_y, double(k.r), double(k.g),
                     double(k.bl), double(k.al)})
        h = h * 1000003u ^ std::hash<double>()(v);
    return h ^ size_t(k.mask);
}

PictureCache::Key PictureCache::key_of(const Raster* raster, const Affine& l, Color tint, bool mask,
                                       Point phase) {
    return {raster, l.a, l.b, l.c, l.d, phase.x, phase.y, tint.r, tint.g, tint.b, tint.a, mask};
}

Prepared PictureCache::picture(const std::shared_ptr<const Raster>& raster, const Affine& linear,
                               Color tint, Point phase) {
    return lookup_or_build(raster, key_of(raster.get(), linear, tint, false, phase));
}

Prepared PictureCache::mask(const std::shared_ptr<const Raster>& raster, const Affine& linear) {
    return lookup_or_build(raster, key_of(raster.get(), linear, Color{}, true));
}

// Unlike picture and mask, this never builds or waits: a copy still being made counts as absent.
std::optional<Prepared> PictureCache::find(const std::shared_ptr<const Raster>& raster,
                                           const Affine& linear, Color tint, Point phase,
                                           bool mask) {
    const Key key = mask ? key_of(raster.get(), linear, Color{}, true)
                         : key_of(raster.get(), linear, tint, false, phase);
    std::lock_guard lock(lock_);
    if (Entry* entry = present(raster, key))
        return use(*entry);
    return std::nullopt;
}

PictureCache::Entry* PictureCache::present(const std::shared_ptr<const Raster>& raster,
                                           const Key& key) {
    // The caller holds `lock_`, since a stale entry is erased here.
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    // A raster freed and another made at the same address must not find the old copy.
    if (it->second.source.lock() != raster) {
        bytes_ -= it->second.bytes;
        entries_.erase(it);
        return nullptr;
    }
    return &it->second;
}

// The pointers handed out stay owned by the entry. `last_use` orders copies for eviction, while
// `last_frame` tells how long one has gone unused.
Prepared PictureCache::use(Entry& entry) {
    entry.last_use = ++clock_;
    entry.last_frame = frame_;
    return {entry.surface.get(), entry.image.get(), entry.ox, entry.oy};
}

Prepared PictureCache::lookup_or_build(const std::shared_ptr<const Raster>& raster,
                                       const Key& key) {
    std::unique_lock lock(lock_);
    for (;;) {
        if (Entry* entry = present(raster, key))
            return use(*entry);
        if (!making_.count(key))
            break;
        made_.wait(lock);
    }
    making_.insert(key);
    // Building is slow and, for a scaled mask, calls this method again, which would deadlock under
    // the lock. `making_` keeps a second thread from building the same key meanwhile.
    lock.unlock();
    Entry entry = build(raster, key);
    entry.image = shared_pixman_image(entry.surface.get());
    lock.lock();
    making_.erase(key);
    bytes_ += entry.bytes;
    Entry& kept = entries_.insert_or_assign(key, std::move(entry)).first->second;
    made_.notify_all();
    return use(kept);
}

namespace {

void apply_tint(cairo_surface_t* surface, Color tint) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface),
              h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Factors run from 0 to 256, so a shift by 8 divides and 256 leaves a channel as it is. Pixels
    // are premultiplied, so the colour factors include the tint's alpha: white at alpha 0.5 gives
    // 128 all round, and 255 becomes 127.
    const uint32_t fr = uint32_t(std::lround(std::clamp(tint.r * tint.a, 0.f, 1.f) * 256)),
                   fg = uint32_t(std::lround(std::clamp(tint.g * tint.a, 0.f, 1.f) * 256)),
                   fb = uint32_t(std::lround(std::clamp(tint.b * tint.a, 0.f, 1.f) * 256)),
                   fa = uint32_t(std::lround(std::clamp(tint.a, 0.f, 1.f) * 256));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            row[x] = (((p >> 24) * fa) >> 8) << 24 | ((((p >> 16) & 0xff) * fr) >> 8) << 16 |
                     ((((p >> 8) & 0xff) * fg) >> 8) << 8 | (((p & 0xff) * fb) >> 8);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

SurfacePtr PictureCache::alpha_mask(const Raster& raster) {
    SurfacePtr out = new_image_surface(CAIRO_FORMAT_A8, raster.width(), raster.height());
    cairo_surface_flush(out.get());
    unsigned char* data = cairo_image_surface_get_data(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            // The mask value is the mean of the three colour channels, rounded to the nearest:
            // channel sums of 1 and 2 give 0 and 1. Alpha is not read, but premultiplied colours
            // are already dark where the picture is transparent.
            const uint32_t p = raster.pixel(x, y);
            data[size_t(y) * stride + x] =
                uint8_t((((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) + 1) / 3);
        }
    cairo_surface_mark_dirty(out.get());
    return out;
}

namespace {

// Where a copy of a w x h source mapped by `linear` lies, in whole device pixels.
struct CopyBox {
    int ox = 0, oy = 0, w = 1, h = 1;
};
CopyBox copy_box(const Affine& linear, int width, int height) {
    const Bounds box = linear.map_bounds(Bounds::of(0, 0, width, height));
    CopyBox c;
    // The 1e-6 keeps rounding noise from adding a row or column: a width of 100.0000001 stays 100,
    // while 50.5 takes 51. Sides are at least 1, so even a vanishing picture gets a pixel.
    c.ox = int(std::floor(box.x_min + 1e-6));
    c.oy = int(std::floor(box.y_min + 1e-6));
    c.w = std::max(1, int(std::ceil(box.x_max - 1e-6)) - c.ox);
    c.h = std::max(1, int(std::ceil(box.y_max - 1e-6)) - c.oy);
    return c;
}

// Paints the w x h source mapped by `linear` into `target`, whose pixel (0, 0) is (ox, oy).
void paint_mapped(cairo_surface_t* target, const CopyBox& at, cairo_surface_t* source, int width,
                  int height, const Affine& linear) {
    ContextPtr cr(cairo_create(target));
    // These calls act on source points in reverse order: first `linear`, then the shift that
    // brings (ox, oy) to the target's origin.
    cairo_translate(cr.get(), -at.ox, -at.oy);
    const cairo_matrix_t m{linear.a, linear.b, linear.c, linear.d, linear.tx, linear.ty};
    cairo_transform(cr.get(), &m);
    cairo_rectangle(cr.get(), 0, 0, width, height);
    cairo_clip(cr.get());
    cairo_set_source_surface(cr.get(), source, 0, 0);
    // Padding stops the filter from blending transparency into the border; the clip above then
    // cuts at the outline.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
}

}  // namespace

std::shared_ptr<Raster> shown_size_copy(const Raster& raster, double width, double height) {
    const Affine linear = Affine::scaling(width / raster.width(), height / raster.height());
    const CopyBox at = copy_box(linear, raster.width(), raster.height());
    auto copy = std::make_shared<Raster>(at.w, at.h);
    SurfacePtr target = wrap_raster(*copy);
    SurfacePtr source = wrap_raster(raster);
    paint_mapped(target.get(), at, source.get(), raster.width(), raster.height(), linear);
    // Pending drawing must reach the raster's own memory before it is returned.
    cairo_surface_flush(target.get());
    return copy;
}

// True when a copy would come out exactly as large as the source. For a width of 100 a scale of
// 0.995 passes, since 99.5 rounds up, and 0.99 does not.
bool shown_pixel_for_pixel(const Affine& linear, int width, int height) {
    return is_axis_aligned(linear) && std::ceil(linear.a * width - 1e-6) == width &&
           std::ceil(linear.d * height - 1e-6) == height;
}

PictureCache::Entry PictureCache::build(const std::shared_ptr<const Raster>& raster,
                                        const Key& key) {
    Entry entry;
    entry.source = raster;
    SurfacePtr source = key.mask ? SurfacePtr() : wrap_raster(*raster);
    if (key.mask) {
        // The natural-size alpha copy is itself cached, so a mask is converted only once.
        const Affine identity;
        if (key.a == 1 && key.b == 0 && key.c == 0 && key.d == 1) {
            entry.surface = alpha_mask(*raster);
            entry.bytes =
                size_t(cairo_image_surface_get_stride(entry.surface.get())) * raster->height();
            return entry;
        }
        // Comes back to build with the identity key, which takes the branch above, so the
        // recursion ends after one level.
        Prepared natural = lookup_or_build(raster, key_of(raster.get(), identity, Color{}, true));
        // Holds a reference of its own, so evicting the natural copy during painting does not free
        // the surface.
        source = SurfacePtr(cairo_surface_reference(natural.surface));
    }
    // The phase stands in as the translation, so the copy is drawn already shifted by it, and its
    // box may need one more row or column.
    const Affine linear{key.a, key.b, key.c, key.d, key.phase_x, key.phase_y};
    const CopyBox at = copy_box(linear, raster->width(), raster->height());
    entry.ox = at.ox;
    entry.oy = at.oy;
    entry.surface = new_image_surface(key.mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, at.w, at.h);
    paint_mapped(entry.surface.get(), at, source.get(), raster->width(), raster->height(), linear);
    if (!key.mask && !(key.r == 1 && key.g == 1 && key.bl == 1 && key.al == 1))
        apply_tint(entry.surface.get(), Color{key.r, key.g, key.bl, key.al});
    entry.bytes = size_t(cairo_image_surface_get_stride(entry.surface.get())) * at.h;
    return entry;
}

bool PictureCache::is_opaque(const std::shared_ptr<const Raster>& raster) {
    {
        std::lock_guard lock(lock_);
        if (auto it = opacity_.find(raster.get());
            it != opacity_.end() && it->second.source.lock() == raster)
            return it->second.opaque;
    }
    // Scanned without the lock, so two threads may both do it; they store the same answer.
    const uint32_t* p = raster->data();
    const size_t n = size_t(raster->width()) * raster->height();
    const bool opaque = std::all_of(p, p + n, [](uint32_t v) { return v >> 24 == 0xff; });
    std::lock_guard lock(lock_);
    opacity_[raster.get()] = {raster, opaque};
    return opaque;
}

void PictureCache::end_frame() {
    // Copies not needed for this many drawn frames are most likely of an old size or angle.
    constexpr uint64_t unused_frames = 600;
    std::lock_guard lock(lock_);
    ++frame_;
    std::erase_if(opacity_, [](const auto& item) { return item.second.source.expired(); });
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired() || frame_ - it->second.last_frame > unused_frames) {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ <= budget_)
        return;
    // After frame 10, `frame_` is 11: a copy used in frame 10 is spared, and one last used in 9
    // may go, the oldest use first.
    std::vector<std::pair<uint64_t, Key>> by_age;
    for (auto& [key, entry] : entries_)
        if (entry.last_frame + 1 < frame_)  // the frame just drawn needs its copies again
            by_age.emplace_back(entry.last_use, key);
    std::sort(by_age.begin(), by_age.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [use, key] : by_age) {
        // Going down to three quarters leaves room, so the next new copy does not start another
        // round at once: a budget of 400 evicts until 300 or less is held.
        if (bytes_ <= budget_ * 3 / 4)
            break;
        auto it = entries_.find(key);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

}  // namespace engine::detail
