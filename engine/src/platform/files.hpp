// File helpers of the platform back ends (reading and writing files: engine/files.hpp).
#pragma once

#include <string>
#include <vector>

namespace engine::platform_files {

// "<stem><extension>" for n = 1, then "<stem>-2<extension>", "<stem>-3<extension>"...
std::string numbered_name(const std::string& stem, const std::string& extension, int n);
// `text` made fit for a file name: no path separators or control characters, trimmed; empty
// when nothing usable is left.
std::string file_name_part(const std::string& text);
// Copies `source` into `dir` (made when missing) under the first numbered name of `stem` and
// `extension` that is free there, without ever replacing a file, even one made meanwhile by
// another program. Answers the name, or empty on failure.
std::string copy_to_new_file(const std::string& source, const std::string& dir,
                             const std::string& stem, const std::string& extension);
// Paths of every regular file under `dir`, relative to it, sorted.
std::vector<std::string> list_files(const std::string& dir);

}  // namespace engine::platform_files
