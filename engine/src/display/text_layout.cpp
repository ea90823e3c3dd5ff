/*
 * Turns a text and its style into a Pango layout, measures it and draws it under a given
 * transform. Drawing builds its layout through the same function as measuring, so both agree on
 * font, wrapping and alignment.
 */
#include "text_layout.hpp"

namespace engine::detail {

GObjectPtr<PangoLayout> text_layout(cairo_t* cr, const std::string& text,
                                    const Text::Style& style) {
    GObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // The layout already exists when the context's options change, so it has to be told to drop
    // what it derived from the old ones.
    pango_layout_context_changed(layout.get());

    PangoFontDescription* font = pango_font_description_from_string(style.font.c_str());
    // An absolute size is in device units, not points, and in Pango's fixed point: 12 becomes 12 *
    // 1024 = 12288. Sizes below 1 count as 1.
    pango_font_description_set_absolute_size(font, std::max(1.0, style.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);

    // Without a width the layout breaks only at the text's own line ends. With one, a word too
    // long for the line may be split.
    if (style.wrap_width > 0) {
        pango_layout_set_width(layout.get(), int(style.wrap_width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(
        layout.get(), style.align == TextAlign::center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    return layout;
}

void show_text(cairo_t* cr, const Text& text, const Affine& to_device, double alpha) {
    cairo_save(cr);
    const cairo_matrix_t m{to_device.a, to_device.b,  to_device.c,
                           to_device.d, to_device.tx, to_device.ty};
    // Set before the layout is made, because Pango takes the context's current transform into
    // account.
    cairo_set_matrix(cr, &m);
    auto layout = text_layout(cr, text.text(), text.style());
    const Bounds b = text.local_bounds();
    // Wrapped text uses the object's own width, so centred lines sit in the middle of its bounds.
    if (text.style().wrap_width > 0)
        pango_layout_set_width(layout.get(), int(b.width() * PANGO_SCALE));
    auto show = [&](double dx, double dy, Color c) {
        cairo_move_to(cr, b.x_min + dx, b.y_min + dy);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
        pango_cairo_show_layout(cr, layout.get());
    };
    // The light and dark copies lie one text unit either side of the text, and the text goes last
    // to cover their middle.
    if (text.style().embossed) {
        show(1, 1, Color{1, 1, 1, 0.6f});
        show(-1, -1, Color{0, 0, 0, 0.6f});
    }
    show(0, 0, text.style().color);
    // cairo_restore() doesn't bring back the path, so the point left by cairo_move_to() is cleared
    // by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void layout_size(PangoLayout* layout, double& width, double& height) {
    PangoRectangle logical;
    // The logical box includes line height and spaces, which the skipped ink box would leave out.
    pango_layout_get_extents(layout, nullptr, &logical);
    width = double(logical.width) / PANGO_SCALE;
    height = double(logical.height) / PANGO_SCALE;
}

}  // namespace engine::detail

// fontconfig keeps its font cache for the life of the process (pango's shared font map holds
// it); LeakSanitizer would report it at exit in every program that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
