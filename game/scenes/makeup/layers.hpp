// The painted layers of the made-up face, in one table: each side of each layer with the
// temporary file it is saved to, the item slot that records the colour painted on it, and what
// its tool does when it is picked up. Everything in the makeup scene that deals with painted
// layers reads this table; when the sides are drawn back comes from the slot table.
#pragma once

#include <iterator>
#include <span>
#include <string>

#include "game/game_config.hpp"
#include "game/scenes/side.hpp"

namespace makeover {

enum class Layer { lipstick, blush, mascara, eyeshadow, eyeliner };

struct PaintedLayer {
    Layer layer;
    Side side;
    const char* file_stem;      // the temporary file: stem + image suffix + ".png"
    Slot MakeoverState::*slot;  // the colour picture painted on this side
    double tool_angle;          // the tool's turn while it is in hand
    const char* action;         // the analytics action of picking the tool up
};

// In the order the layers are saved: lipstick, blush, mascara, eye shadow, eyeliner; right
// before left.
inline constexpr PaintedLayer painted_layers[] = {
    {Layer::lipstick, Side::none, "lipstick_makeup_temp",
     &MakeoverState::selected_lipstick_file_name, -35, "table_lipstick_tapped"},
    {Layer::blush, Side::right, "blush_makeup_right_temp",
     &MakeoverState::selected_blush_right_file_name, -55, "table_blush_applicator"},
    {Layer::blush, Side::left, "blush_makeup_left_temp",
     &MakeoverState::selected_blush_left_file_name, -55, "table_blush_applicator"},
    {Layer::mascara, Side::right, "mascara_makeup_right_temp",
     &MakeoverState::selected_mascara_right_file_name, -90, "table_eyeliner_tapped"},
    {Layer::mascara, Side::left, "mascara_makeup_left_temp",
     &MakeoverState::selected_mascara_left_file_name, -90, "table_eyeliner_tapped"},
    {Layer::eyeshadow, Side::right, "eyeshadow_makeup_right_temp",
     &MakeoverState::selected_eyeshadow_right_file_name, 65, "table_eyeshadow_brush_tapped"},
    {Layer::eyeshadow, Side::left, "eyeshadow_makeup_left_temp",
     &MakeoverState::selected_eyeshadow_left_file_name, 65, "table_eyeshadow_brush_tapped"},
    {Layer::eyeliner, Side::right, "eyeliner_makeup_right_temp",
     &MakeoverState::selected_eyeliner_right_file_name, -35, "table_eyeliner_tapped"},
    {Layer::eyeliner, Side::left, "eyeliner_makeup_left_temp",
     &MakeoverState::selected_eyeliner_left_file_name, -35, "table_eyeliner_tapped"},
};

// The rows of one layer, right before left.
std::span<const PaintedLayer> sides_of(Layer layer);
// The row of one side of a layer (the lips: Side::none).
const PaintedLayer& painted_layer(Layer layer, Side side);
// The row of the side whose colour a slot records; null for a slot that is not painted.
const PaintedLayer* painted_layer_of(Slot MakeoverState::*slot);
// The temporary file of a side, on a device with this image suffix.
std::string painted_file_name(const PaintedLayer& row, const std::string& image_suffix);
// A new colour replaces the old strokes (eye shadow, mascara) or paints over them.
bool new_colour_wipes(Layer layer);

}  // namespace makeover
