// Pango layouts of text objects, shared by measuring and drawing.
#pragma once

#include <pango/pangocairo.h>

#include "cairo_handles.hpp"
#include "engine/display.hpp"

namespace engine::detail {

// Layout of the text in content units on `cr` (metrics unhinted, so sizes scale exactly).
GObjectPtr<PangoLayout> text_layout(cairo_t* cr, const std::string& text, const Text::Style& style);

// Draws the text (and its emboss) with `to_device` as the text's transform.
void show_text(cairo_t* cr, const Text& text, const Affine& to_device, double alpha);

// Logical size of a layout in content units.
void layout_size(PangoLayout* layout, double& width, double& height);

}  // namespace engine::detail
