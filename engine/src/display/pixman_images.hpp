// Pixman images over the pixels of cairo image surfaces, for pictures the band threads put down
// with pixman straight, as cairo itself would (pixman does cairo's compositing of images), without
// making cairo's objects for every picture in every band.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>

namespace engine::detail {

struct PixmanFree {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanPtr = std::unique_ptr<pixman_image_t, PixmanFree>;

// An image over an ARGB32 or A8 image surface's pixels (null for any other surface), made ready
// to be read by several threads at once: pixman works out what it needs of an image the first
// time it composites it, so that is done here, on the thread making it. The surface's pixels
// must outlive it.
PixmanPtr shared_pixman_image(cairo_surface_t* surface);

// An image over `surface`'s pixels for one thread to draw into, with the offset of pixel (0, 0)
// from device pixel (0, 0) of its user space (its device offset); null unless `surface` is an
// ARGB32 image surface on whole pixels.
struct PixmanTarget {
    PixmanPtr image;
    int dx = 0, dy = 0;
};
PixmanTarget pixman_target(cairo_surface_t* surface);

// The 16-bit alpha of the mask by which cairo paints a source with `alpha` (it keeps colours in
// 16 bits, rounded to the nearest); pixman composites with its upper 8 bits.
uint16_t cairo_alpha_short(double alpha);

// A region of whole device pixels (a clip), freed with it.
class ClipRegion {
  public:
    ClipRegion() { pixman_region32_init(&region_); }
    ~ClipRegion() { pixman_region32_fini(&region_); }
    ClipRegion(const ClipRegion&) = delete;
    ClipRegion& operator=(const ClipRegion&) = delete;
    pixman_region32_t* get() { return &region_; }
    const pixman_region32_t* get() const { return &region_; }

  private:
    pixman_region32_t region_;
};

}  // namespace engine::detail
