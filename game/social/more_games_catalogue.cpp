/*
 * Reads the games list out of a configuration document. Every lookup tests that a member exists
 * and has the expected type, and answers with null, an empty optional or a shorter list when it
 * does not.
 */
#include "game/social/more_games_catalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "game/lib/net_library.hpp"

namespace makeover::more_games {

// The result points into the document itself, so it must not be kept once the document is
// replaced.
const Table* games_of(const std::optional<Table>& document) {
    if (!document || !document->is_object())
        return nullptr;
    auto games = document->find("more_games");
    return games != document->end() && games->is_object() ? &*games : nullptr;
}

std::string game_key(size_t number) {
    return "game_" + std::to_string(number);
}

std::vector<const Table*> listed_games(const Table& games, size_t max_games) {
    std::vector<const Table*> listed;
    // Numbers start at 1 and a gap ends the list: game_1, game_2 and game_4 give two entries.
    for (size_t i = 1; i <= max_games; ++i) {
        auto entry = games.find(game_key(i));
        if (entry == games.end() || !entry->is_object())
            break;
        listed.push_back(&*entry);
    }
    return listed;
}

std::optional<std::string> text_of(const Table& entry, const char* field) {
    auto member = entry.find(field);
    if (member == entry.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

std::unique_ptr<engine::Image> load_icon(engine::Assets& assets, const Table& entry, double width,
                                         double height) {
    const std::string file = text_of(entry, "file_name").value_or("");
    if (!NetLibrary::is_plain_file_name(file))
        return nullptr;
    return assets.new_image(file, width, height, engine::Assets::Dir::temp);
}

}  // namespace makeover::more_games
