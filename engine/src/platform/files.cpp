#include "files.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::platform_files {
namespace fs = std::filesystem;

bool write_atomically(const std::string& path, const std::string& contents) {
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(contents.data(), std::streamsize(contents.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool copy_atomically(const std::string& source, const std::string& dir, const std::string& name) {
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return write_atomically((fs::path(dir) / name).string(), bytes.str());
}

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
