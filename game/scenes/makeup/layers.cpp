/*
 * Turns the painted_layers table into the views the scene works with: the rows of one layer, a
 * single side, the restoring sequence and a side's file name. The row lookups point into the
 * constant table instead of copying it, so their results stay valid.
 */
#include "game/scenes/makeup/layers.hpp"

#include <algorithm>
#include <array>

namespace makeover {

std::span<const PaintedLayer> sides_of(Layer layer) {
    // Rows of one layer must stay adjacent in the table, because the span ends at the first row of
    // another layer; blush gives indexes 1 and 2.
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
    // A side the layer lacks gets its first row: Side::left of the lipstick gives the Side::none
    // row.
    return sides_of(layer).front();
}

const std::array<const PaintedLayer*, std::size(painted_layers)>& in_restore_order() {
    // Sorted once, on the first call; the eyeliner's right side (1) comes first and the lipstick
    // (9) last.
    static const auto order = [] {
        std::array<const PaintedLayer*, std::size(painted_layers)> rows{};
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = &painted_layers[i];
        std::sort(rows.begin(), rows.end(), [](const PaintedLayer* a, const PaintedLayer* b) {
            return a->restore_order < b->restore_order;
        });
        return rows;
    }();
    return order;
}

std::string painted_file_name(const PaintedLayer& row, const std::string& image_suffix) {
    return row.file_stem + image_suffix + ".png";
}

bool new_colour_wipes(Layer layer) {
    return layer == Layer::eyeshadow || layer == Layer::mascara;
}

}  // namespace makeover
