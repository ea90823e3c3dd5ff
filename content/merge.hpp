// Carrying a layout fixed on screen back into the content: the places and sizes of a scene
// catalogue the game saved go into that scene's layout file, so that the next generation keeps
// them and the change is reviewed like any other.
#pragma once

#include <ostream>
#include <string>

namespace content {

// Merges the catalogue at `catalogue_path` (json/<scene>.json; the scene is its file's stem)
// into <layout_dir>/<scene>.json: every record both have takes the catalogue's four layout
// fields; the layout's order and its other records stay. Reports each change to `report` and
// writes the file only when something changed. 0 on success; throws std::runtime_error when a
// file cannot be read or written.
int merge_layout(const std::string& catalogue_path, const std::string& layout_dir,
                 std::ostream& report);

}  // namespace content
