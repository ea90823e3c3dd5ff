/*
 * Sets single pieces of text with Pango and draws them through cairo. Measuring and drawing both
 * build their layout with make_layout, so a size found by fitted_size gives the same glyph shapes
 * when centred_text draws it. Drawing goes from back to front: shadow, outline, then a gradient
 * fill. Each layout is released by the function that asked for it.
 */
#include "content/art/lettering.hpp"

#include <pango/pangocairo.h>

namespace content::lettering {
namespace {

// A layout for `text` in the game's bold face, unhinted.
PangoLayout* make_layout(cairo_t* cr, const std::string& text, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The context keeps its own copy of the options, so they can be destroyed next; the layout
    // must then be told that its context changed.
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

double text_width(cairo_t* cr, const std::string& text, double size) {
    PangoLayout* layout = make_layout(cr, text, size);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

// With hinting off, width grows in proportion to size, so one measurement is enough. Text 200 wide
// at size 40 with a limit of 150 gives 40 * 150 / 200 = 30. Empty text has width 0 and keeps
// max_size.
double fitted_size(cairo_t* cr, const std::string& text, double max_size, double max_width) {
    const double width = text_width(cr, text, max_size);
    return width <= max_width ? max_size : max_size * max_width / width;
}

void centred_text(cairo_t* cr, const std::string& text, double cx, double cy, const Style& style) {
    PangoLayout* layout = make_layout(cr, text, style.size);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // Centres the ink, not the logical line box, so blank space above or beside the glyphs does
    // not push the text off centre.
    const double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    const double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow) {
        cairo_move_to(cr, x, y + style.outline_width * 0.7);
        pango_cairo_layout_path(cr, layout);
        art::set_color(cr, art::darker(style.outline, 0.45), 0.45);
        cairo_set_line_width(cr, style.outline_width * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    art::set_color(cr, style.outline);
    // A stroke straddles its path, so twice the width leaves outline_width visible outside once
    // the fill covers the inner half.
    cairo_set_line_width(cr, style.outline_width * 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + ink.y / PANGO_SCALE, 0,
                                                        y + (ink.y + ink.height) / PANGO_SCALE);
    const art::Rgb top = art::lighter(style.fill, 0.5);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, style.fill.r, style.fill.g, style.fill.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
    g_object_unref(layout);
}

}  // namespace content::lettering

// Fontconfig keeps a few bytes of its parsed configuration for the life of the process; the
// leak checker of sanitized builds is told so, since nothing here can release them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
