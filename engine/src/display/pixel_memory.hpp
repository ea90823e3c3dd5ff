// Memory for large pixel stores in mappings of their own: freed, each one goes back to the system
// at once, whichever thread made or freed it. From the heap they would stay with the thread's
// arena that made them (the heap keeps one per thread and returns little of what is freed), so
// the band threads' and decoders' copies, made and dropped in turn, would each leave the process
// larger.
#pragma once

#include <cairo.h>

#include <cstddef>

#include "cairo_handles.hpp"

namespace engine::detail {

// Stores of at least this many bytes are mapped; smaller ones come from the heap.
inline constexpr size_t own_mapping_bytes = size_t(128) << 10;

// A zeroed mapping of `bytes` (null, or for map_pixels std::bad_alloc, when none is given), and
// its release.
void* try_map_pixels(size_t bytes);
void* map_pixels(size_t bytes);
void unmap_pixels(void* pixels, size_t bytes);

// A new image surface, cleared, as cairo_image_surface_create makes it, its pixels mapped when
// large.
SurfacePtr new_image_surface(cairo_format_t format, int width, int height);

}  // namespace engine::detail
