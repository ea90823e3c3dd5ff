// File helpers of the platform back ends.
#pragma once

#include <string>
#include <vector>

namespace engine::platform_files {

// Writes to a temporary name in the same directory, then renames: never a torn file.
bool write_atomically(const std::string& path, const std::string& contents);
// Copies `source` into `dir` under `name`, atomically; false on any failure.
bool copy_atomically(const std::string& source, const std::string& dir, const std::string& name);
// Paths of every regular file under `dir`, relative to it, sorted.
std::vector<std::string> list_files(const std::string& dir);

}  // namespace engine::platform_files
