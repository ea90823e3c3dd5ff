// What a game tells the automation driver's random player (monkey.hpp) beyond what the display
// tree shows: generic hints and hooks, so that the engine knows no game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

// Hints a game hangs on display objects for the random player (generic: the engine knows no
// game): a drag source is dragged more often than it is tapped, a drop target is where drags
// end more often than anywhere else (a face, a model).
struct MonkeyHint : ObjectData {
    bool drag_source = false;
    bool drop_target = false;
};

// What the game tells the random player and the driver's checks beyond the screen.
struct MonkeyWorld {
    // The game's scenes: `goto` jumps among them, and at most one of them exists at a time
    // (two while one fades into the other).
    std::vector<std::string> scenes;
    // Whether a full-screen ad shows its close button (`close-ad` applies).
    std::function<bool()> ad_closable;
    // The game's own checks: what is wrong with its records, empty when nothing is.
    std::function<std::string()> invariants;
};

}  // namespace engine
