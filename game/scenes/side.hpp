// The side of the face a painted layer, an eye strip or a cucumber belongs to.
#pragma once

namespace makeover {

// `none` for the things the face has one of (the lips).
enum class Side { none, right, left };

// "right", "left" or nothing: the side as catalogue names spell it.
constexpr const char* side_name(Side side) {
    return side == Side::right ? "right" : side == Side::left ? "left" : "";
}

// "_right", "_left" or nothing: the ending of a side's picture name.
constexpr const char* side_ending(Side side) {
    return side == Side::right ? "_right" : side == Side::left ? "_left" : "";
}

}  // namespace makeover
