// The icons of the studio's other games that the sample server documents list: four square
// pictures written into a documents "files" folder.
#pragma once

#include <string>

namespace content {

// more_game_mermaid.png, more_game_pony.png, more_game_castle.png, more_game_garden.png.
void generate_more_games_icons(const std::string& out_dir);

}  // namespace content
