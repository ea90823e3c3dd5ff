// File helpers of the platform back ends (reading and writing files: engine/files.hpp).
#pragma once

#include <string>
#include <vector>

namespace engine::platform_files {

// Paths of every regular file under `dir`, relative to it, sorted.
std::vector<std::string> list_files(const std::string& dir);

}  // namespace engine::platform_files
