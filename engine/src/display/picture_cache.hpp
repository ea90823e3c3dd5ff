// Device-resolution copies of pictures and masks, made once per size, rotation and tint and
// reused frame after frame; when they take more than the budget, the least recently drawn go
// (those of pictures no longer shown first), never one the last frame drew.
// Safe to use from several threads at once: copies are made outside the lock (a thread asking
// for one being made waits for it), and a copy handed out lives until end_frame().
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "cairo_handles.hpp"
#include "engine/geometry.hpp"
#include "engine/raster.hpp"
#include "pixman_images.hpp"

namespace engine::detail {

// A prepared picture: `surface` sits at (ox, oy) device pixels from the picture's origin;
// `image` is a pixman image over the same pixels, for any thread to read.
struct Prepared {
    cairo_surface_t* surface = nullptr;
    pixman_image_t* image = nullptr;
    int ox = 0, oy = 0;
};

// Wraps a raster's pixels without copying (cairo only reads them).
SurfacePtr wrap_raster(const Raster& raster);
// A surface of its own over another image surface's pixels, so that threads reading the same
// pixels never share a cairo object (cairo keeps state in a source surface while it draws).
SurfacePtr view_of(cairo_surface_t* surface);

// The raster as the cache would prepare it to be shown at width x height device pixels, unrotated
// on whole pixels: the same pixels, made ahead (a decoder's worker makes it).
std::shared_ptr<Raster> shown_size_copy(const Raster& raster, double width, double height);
// Whether a width x height raster mapped by `linear` lands pixel for pixel, as a copy made for
// that size does (its last row and column only partly covered).
bool shown_pixel_for_pixel(const Affine& linear, int width, int height);

// Linear part of a transform; axis-aligned with positive scales.
Affine linear_part(const Affine& m);
bool is_axis_aligned(const Affine& m);
bool is_identity_linear(const Affine& m);

class PictureCache {
  public:
    explicit PictureCache(size_t budget_bytes = size_t(32) << 20) : budget_(budget_bytes) {}
    void set_budget(size_t bytes) {
        std::lock_guard lock(lock_);
        budget_ = bytes;
    }

    // The raster mapped by `linear` (raster pixels to device pixels), shifted by `phase`
    // (a fraction of a pixel) and multiplied by `tint`; made when missing.
    Prepared picture(const std::shared_ptr<const Raster>& raster, const Affine& linear, Color tint,
                     Point phase = {});
    // The raster as an alpha-only mask (grey level times alpha), mapped by `linear`.
    Prepared mask(const std::shared_ptr<const Raster>& raster, const Affine& linear);
    // The copy when it is made already (counted as used), else nothing.
    std::optional<Prepared> find(const std::shared_ptr<const Raster>& raster, const Affine& linear,
                                 Color tint, Point phase, bool mask);

    // Whether every pixel of the raster is fully opaque (worked out once per raster).
    bool is_opaque(const std::shared_ptr<const Raster>& raster);

    // Frees copies of dead rasters and trims to the budget.
    void end_frame();
    size_t bytes() const {
        std::lock_guard lock(lock_);
        return bytes_;
    }

  private:
    struct Key {
        const Raster* raster;
        double a, b, c, d, phase_x, phase_y;
        float r, g, bl, al;
        bool mask;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<const Raster> source;
        SurfacePtr surface;
        PixmanPtr image;  // over the surface's pixels, so goes first
        int ox = 0, oy = 0;
        size_t bytes = 0;
        uint64_t last_use = 0, last_frame = 0;
    };
    static Key key_of(const Raster* raster, const Affine& linear, Color tint, bool mask,
                      Point phase = {});
    Prepared lookup_or_build(const std::shared_ptr<const Raster>& raster, const Key& key);
    // The entry when present and made from `raster` (one of a freed raster at the same address is
    // dropped); called with the lock held.
    Entry* present(const std::shared_ptr<const Raster>& raster, const Key& key);
    Prepared use(Entry& entry);
    Entry build(const std::shared_ptr<const Raster>& raster, const Key& key);
    static SurfacePtr alpha_mask(const Raster& raster);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_set<Key, KeyHash> making_;  // copies being made outside the lock
    std::condition_variable made_;
    struct Opacity {
        std::weak_ptr<const Raster> source;
        bool opaque = false;
    };
    std::unordered_map<const Raster*, Opacity> opacity_;
    mutable std::mutex lock_;
    size_t budget_, bytes_ = 0;
    uint64_t clock_ = 0, frame_ = 0;
};

}  // namespace engine::detail
