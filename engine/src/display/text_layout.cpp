/*
 * Turns a text and its style into a Pango layout and reads its size back in content units.
 * Measuring and drawing both depend on these settings, so a change here alters the measured sizes
 * as well as the picture.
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
    // The layout was created before the font options were set on its context, so it has to be told
    // to drop what it derived from the old ones.
    pango_layout_context_changed(layout.get());

    PangoFontDescription* font = pango_font_description_from_string(style.font.c_str());
    // An absolute size is in device units, not points, so screen resolution plays no part. Size 16
    // becomes 16 * 1024 Pango units, and sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(font, std::max(1.0, style.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    // The layout took its own copy, so this one is freed here.
    pango_font_description_free(font);

    // Without a wrap width the layout keeps Pango's default and breaks lines at line ends in the
    // text alone. WORD_CHAR splits a word that is too long for a line.
    if (style.wrap_width > 0) {
        pango_layout_set_width(layout.get(), int(style.wrap_width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(
        layout.get(), style.align == TextAlign::center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    return layout;
}

void layout_size(PangoLayout* layout, double& width, double& height) {
    PangoRectangle logical;
    // The logical box includes line height and spaces, so the size does not depend on which glyphs
    // have ink.
    pango_layout_get_extents(layout, nullptr, &logical);
    width = double(logical.width) / PANGO_SCALE;
    height = double(logical.height) / PANGO_SCALE;
}

}  // namespace engine::detail

// fontconfig keeps its font cache for the life of the process (pango's shared font map holds
// it); LeakSanitizer would report it at exit in every program that draws text.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage.
    return "leak:libfontconfig.so\n";
}
