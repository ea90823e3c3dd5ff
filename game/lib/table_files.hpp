// The JSON file routines through which every catalogue, cache and settings file is read and
// written (engine/files.hpp, engine/json.hpp). save_file replaces the file atomically, so a crash
// mid-write never leaves a torn file; false when it cannot be written. load_file gives nothing
// for a missing, unreadable or non-regular file, and for text that is not JSON or is nested
// deeper than engine::max_json_depth.
#pragma once

#include <optional>
#include <string>

#include "game/lib/table.hpp"

namespace makeover {

[[nodiscard]] bool save_file(const std::string& directory, const std::string& file_name,
                             const Table& table);
[[nodiscard]] std::optional<Table> load_file(const std::string& directory,
                                             const std::string& file_name);

}  // namespace makeover
