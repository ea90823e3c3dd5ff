/*
 * Joins directory and file name into a path and hands tables to the engine's atomic writer and
 * JSON reader.
 */
#include <filesystem>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "game/lib/table_files.hpp"

namespace makeover {

namespace {

std::string file_path(const std::string& directory, const std::string& file_name) {
    return directory.empty() ? file_name : (std::filesystem::path(directory) / file_name).string();
}

}  // namespace

bool save_file(const std::string& directory, const std::string& file_name, const Table& table) {
    // The indent of -1 keeps the text on one line; the replace handler substitutes U+FFFD for
    // invalid UTF-8, where the default would throw.
    const std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return engine::write_file_atomically(file_path(directory, file_name), text);
}

std::optional<Table> load_file(const std::string& directory, const std::string& file_name) {
    return engine::read_json_file<Table>(file_path(directory, file_name));
}

}  // namespace makeover
