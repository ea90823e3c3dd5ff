#include "text_layout.hpp"

namespace engine {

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
    style_.color = c;
    changed();
}

void Text::measure() {
    detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    detail::ContextPtr cr(cairo_create(surface.get()));
    auto layout = detail::text_layout(cr.get(), text_, style_);
    double w = 0, h = 0;
    detail::layout_size(layout.get(), w, h);
    width_ = style_.wrap_width > 0 ? style_.wrap_width : w;
    height_ = h;
    changed();
}

}  // namespace engine
