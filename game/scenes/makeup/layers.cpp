/*
 * Answers questions about the painted layers, mostly by scanning their table from the top and
 * handing out a view or pointer into it, not a copy. The rows of a layer must stay next to each
 * other there, because sides_of returns one unbroken run.
 */
#include "game/scenes/makeup/layers.hpp"

#include <algorithm>

namespace makeover {

std::span<const PaintedLayer> sides_of(Layer layer) {
    const auto* first =
        std::find_if(std::begin(painted_layers), std::end(painted_layers),
                     [layer](const PaintedLayer& row) { return row.layer == layer; });
    const auto* last =
        std::find_if(first, std::end(painted_layers),
                     [layer](const PaintedLayer& row) { return row.layer != layer; });
    return {first, last};
}

const PaintedLayer& painted_layer(Layer layer, Side side) {
    for (const PaintedLayer& row : sides_of(layer))
        if (row.side == side)
            return row;
    // A side the layer lacks gets its first row: blush with Side::none yields the right one.
    return sides_of(layer).front();
}

const PaintedLayer* painted_layer_of(Slot MakeoverState::*slot) {
    for (const PaintedLayer& row : painted_layers)
        if (row.slot == slot)
            return &row;
    return nullptr;
}

std::string painted_file_name(const PaintedLayer& row, const std::string& image_suffix) {
    return row.file_stem + image_suffix + ".png";
}

bool new_colour_wipes(Layer layer) {
    return layer == Layer::eyeshadow || layer == Layer::mascara;
}

}  // namespace makeover
