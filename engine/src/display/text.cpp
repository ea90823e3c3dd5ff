/*
 * Measures text objects and converts between byte positions and horizontal offsets. Each query
 * builds a fresh Pango layout from the current text and style, the same way drawing does, so no
 * layout has to be kept in step with the object.
 */
#include <algorithm>

#include "engine/utf8.hpp"
#include "text_layout.hpp"

namespace engine {
namespace {

// Runs `fn` on a layout of the text made on a scratch surface, for measuring only.
template <class Fn>
auto with_layout(const std::string& text, const Text::Style& style, Fn&& fn) {
    detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    detail::ContextPtr cr(cairo_create(surface.get()));
    auto layout = detail::text_layout(cr.get(), text, style);
    // The layout dies on return, so `fn` must hand back plain values and no pointer into it.
    return fn(layout.get());
}

}  // namespace

Text::Text(std::string text, Style style)
    : DisplayObject(ObjectKind::text), text_(std::move(text)), style_(std::move(style)) {
    measure();
}

void Text::set_text(std::string t) {
    if (t == text_)
        return;
    text_ = std::move(t);
    measure();
}

void Text::set_color(Color c) {
    // Colour does not affect the size, so nothing is measured again.
    style_.color = c;
    changed();
}

void Text::measure() {
    double w = 0, h = 0;
    with_layout(text_, style_, [&](PangoLayout* layout) { detail::layout_size(layout, w, h); });
    // A wrapped text takes the full wrap width even if its lines are shorter; the height is the
    // measured one.
    width_ = style_.wrap_width > 0 ? style_.wrap_width : w;
    height_ = h;
    changed();
}

double Text::caret_x(size_t index) const {
    // A byte index, cut to the text's length so that a position past the end gives the caret after
    // the last character.
    const int at = int(std::min(index, text_.size()));
    return with_layout(text_, style_, [at](PangoLayout* layout) {
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, at, &strong, nullptr);
        return double(strong.x) / PANGO_SCALE;
    });
}

size_t Text::index_at(double x) const {
    return with_layout(text_, style_, [this, x](PangoLayout* layout) {
        int index = 0, trailing = 0;
        // With y = 0 the hit is looked up on the first line. A hit on the right half of "b" in
        // "ab" gives index 1 and trailing 1, so the caret goes to 2.
        pango_layout_xy_to_index(layout, int(x * PANGO_SCALE), 0, &index, &trailing);
        // `trailing` counts characters past the start of the one hit.
        size_t at = std::min(size_t(std::max(0, index)), text_.size());
        for (; trailing > 0; --trailing)
            at = utf8::next_boundary(text_, at);
        return at;
    });
}

}  // namespace engine
