#include "pixel_memory.hpp"

#include <sys/mman.h>

#include <memory>
#include <new>

namespace engine::detail {

void* try_map_pixels(size_t bytes) {
    void* mapped =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;  // mappings start zeroed
}

void* map_pixels(size_t bytes) {
    if (void* mapped = try_map_pixels(bytes))
        return mapped;
    throw std::bad_alloc();
}

void unmap_pixels(void* pixels, size_t bytes) {
    ::munmap(pixels, bytes);
}

namespace {

struct Mapping {
    Mapping(void* mapped, size_t size) : pixels(mapped), bytes(size) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() { unmap_pixels(pixels, bytes); }
    void* const pixels;
    const size_t bytes;
};

const cairo_user_data_key_t mapping_key{};

}  // namespace

SurfacePtr new_image_surface(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    const size_t bytes = stride > 0 && height > 0 ? size_t(stride) * size_t(height) : 0;
    void* mapped = bytes >= own_mapping_bytes ? try_map_pixels(bytes) : nullptr;
    // Small, or no mapping given: cairo's own store, which fails as an error surface, never a
    // throw.
    if (!mapped)
        return SurfacePtr(cairo_image_surface_create(format, width, height));
    auto mapping = std::make_unique<Mapping>(mapped, bytes);
    SurfacePtr surface(cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(mapping->pixels), format, width, height, stride));
    // The surface frees its mapping when it goes; a surface that failed frees it here.
    if (cairo_surface_set_user_data(surface.get(), &mapping_key, mapping.get(), [](void* data) {
            std::unique_ptr<Mapping>(static_cast<Mapping*>(data));
        }) != CAIRO_STATUS_SUCCESS)
        return surface;
    mapping.release();
    // Cleared through cairo, so that cairo knows it is clear, as it knows of a surface it made:
    // the first drawing on a clear surface takes another path, and its pixels must not differ.
    ContextPtr cr(cairo_create(surface.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    return surface;
}

}  // namespace engine::detail
