// The spa's tools as rows: what each tool is, how it is drawn on the desk, its collision row, its
// sounds and analytics action, and its steps (the pick-up, each move, the release and its arrival
// back home); and the desk itself as rows, each set's pictures and tools in drawing order. The
// scene reads only these tables: adding a tool is a row in each (plus its pictures).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "game/scenes/side.hpp"

namespace makeover {

class Spa;
struct SpaToolData;
enum class SpaTool;

// One step of a tool's drag; null: nothing at that step.
using SpaStep = void (Spa::*)(engine::DisplayObject& tool, SpaToolData& data);
struct DeskPlacement;
// Draws a tool of a desk set; answers the object the player drags.
using SpaDraw = engine::DisplayObject* (Spa::*)(engine::Group& set, const DeskPlacement& place);

struct SpaToolRow {
    SpaTool tool;
    const char* name;          // the tool group's key and its collision row of makeup_config
    const char* began_sound;   // played as the finger goes down; empty: none
    const char* moving_sound;  // played at every move; empty: silent
    const char* action;        // the analytics action of picking it up
    double turn;               // its rotation while in hand
    const char* canvas;        // the face mask it paints; empty: none
    SpaDraw draw;
    SpaStep pick_up, each_move, release, back_home;
};

// A piece of a desk set: a picture behind the next tool (may be empty), and the tool with its
// desk picture (none: the picture alone). The tools the player takes off the desk onto the face
// keep a handle in the scene.
struct DeskPlacement {
    const char* set;
    const char* backdrop;
    const SpaToolRow* tool;
    const char* picture;
    Side side = Side::none;
    engine::Handle<engine::DisplayObject> Spa::*desk_handle = nullptr;
};

// Every tool, and the desk's pieces set by set in drawing order.
std::span<const SpaToolRow> spa_tools();
std::span<const DeskPlacement> spa_desk();
// The desk's sets in order, as the pieces name them.
std::vector<std::string> spa_desk_sets();
// The row of a tool.
const SpaToolRow& spa_tool(SpaTool tool);

}  // namespace makeover
