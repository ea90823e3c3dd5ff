// The maker's other games as the configuration document lists them: its `more_games` object,
// whose members "game_1", "game_2"... are read upwards to the first missing number, and the icon
// file each names in the temporary directory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "game/lib/table.hpp"

namespace engine {
class Assets;
}

namespace makeover {

namespace more_games {

// The document's `more_games` object, or null.
const Table* games_of(const std::optional<Table>& document);
// "game_<number>".
std::string game_key(size_t number);
// The entries from game_1 up to the first missing number (or one that is no object), at most
// `max_games`.
std::vector<const Table*> listed_games(const Table& games, size_t max_games);
// A text member of an entry; none when it is missing or not text.
std::optional<std::string> text_of(const Table& entry, const char* field);
// The entry's icon (`file_name` in the temporary directory) at the given size; null when it
// cannot be loaded. The name comes from the network: one that is not a plain file name is never
// opened as a path.
std::unique_ptr<engine::Image> load_icon(engine::Assets& assets, const Table& entry, double width,
                                         double height);

}  // namespace more_games

}  // namespace makeover
