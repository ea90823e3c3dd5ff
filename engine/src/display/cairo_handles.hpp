// Owning wrappers for cairo and pango objects.
#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace engine::detail {

// Drops one reference rather than freeing outright: a surface that a context still targets lives
// until that context goes too.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct GObjectFree {
    void operator()(void* o) const { g_object_unref(o); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using ContextPtr = std::unique_ptr<cairo_t, ContextFree>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternFree>;
// T must be a GObject type, such as PangoLayout, and the pointer must own a reference, which is
// released on destruction.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectFree>;

}  // namespace engine::detail
