/*
 * Works out where the desktop build keeps its cache and its saved pictures, and gives the
 * installation a lasting id. Environment variables are tried first, then, for pictures only, the
 * XDG user-dirs file, then fixed names under the home folder; a value that is not an absolute path
 * is passed over. The id is a random UUID kept in a file, so a later run that finds a valid one
 * there returns it again.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/desktop.hpp"
#include "engine/files.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string home_dir() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "/tmp";
}

// An XDG variable counts only when it holds an absolute path.
std::string xdg_dir(const char* variable, const char* fallback_under_home) {
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    return (fs::path(home_dir()) / fallback_under_home).string();
}

// The user's folder named `variable` in the XDG user-dirs file (`XDG_PICTURES_DIR="$HOME/x"`,
// or an absolute path); empty when the file does not name one.
std::string user_dirs_entry(const std::string& variable) {
    const fs::path file = fs::path(xdg_dir("XDG_CONFIG_HOME", ".config")) / "user-dirs.dirs";
    std::ifstream in(file);
    const std::string prefix = variable + "=\"";
    for (std::string line; std::getline(in, line);) {
        // The size test drops a line that is just the prefix: its last character is the opening
        // quote, which would pass for the closing one, and the length computed below would wrap
        // around.
        if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.find_first_of("\"\\`") != std::string::npos)
            return {};
        // Cutting 5 characters keeps the slash: $HOME/Pics becomes /home/u/Pics.
        if (value.starts_with("$HOME/"))
            return home_dir() + value.substr(5);
        return value.starts_with("/") ? value : std::string();
    }
    return {};
}

// The pictures folder: $XDG_PICTURES_DIR, else the user-dirs file's entry, else ~/Pictures.
std::string pictures_dir() {
    if (const char* value = std::getenv("XDG_PICTURES_DIR"); value && value[0] == '/')
        return value;
    const std::string listed = user_dirs_entry("XDG_PICTURES_DIR");
    return listed.empty() ? (fs::path(home_dir()) / "Pictures").string() : listed;
}

bool is_uuid(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

}  // namespace

DesktopPaths default_desktop_paths(const std::string& app_folder) {
    return {(fs::path(xdg_dir("XDG_CACHE_HOME", ".cache")) / app_folder).string(),
            (fs::path(pictures_dir()) / app_folder).string()};
}

std::string random_uuid() {
    std::random_device device;
    uint8_t bytes[16];
    for (auto& b : bytes)
        b = uint8_t(device());
    bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);  // version 4: random
    // The first digit of the fourth group is thus 8, 9, a or b; 0xff becomes 0xbf.
    bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0f];
    }
    return text;
}

std::string desktop_device_id(const std::string& dir) {
    const fs::path file = fs::path(dir) / device_id_file_name;
    if (const auto kept = read_file(file.string(), 4096)) {
        // Without a newline, find gives npos and the whole text is taken.
        const std::string line = kept->substr(0, kept->find('\n'));
        if (is_uuid(line))
            return line;
    }
    std::string fresh = random_uuid();
    // The folder must exist before the file can be written into it.
    make_private_directory(dir);
    write_file_atomically(file.string(), fresh + "\n");
    return fresh;
}

}  // namespace engine
