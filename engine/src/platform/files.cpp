#include "files.hpp"

#include <algorithm>
#include <filesystem>

namespace engine::platform_files {
namespace fs = std::filesystem;

std::vector<std::string> list_files(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
        end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_regular_file(type_ec))
            names.push_back(fs::relative(it->path(), dir, type_ec).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::platform_files
