// Reading the generated resource directory in tests.
#pragma once

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace content_test {

inline const std::filesystem::path& resources() {
    static const std::filesystem::path dir = MAKEOVER_RESOURCE_DIR;
    return dir;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline nlohmann::json read_json(const std::filesystem::path& path) {
    return nlohmann::json::parse(read_file(path), nullptr, false);
}

inline uint32_t big_endian32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Pixel size from a PNG header; nothing when the file is not a PNG.
inline std::optional<std::pair<uint32_t, uint32_t>> png_size(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(24, '\0');
    if (!in.read(head.data(), 24) || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return std::nullopt;
    return std::make_pair(big_endian32(head, 16), big_endian32(head, 20));
}

// Starts a program with an argument vector (no shell); its pid, or -1.
inline pid_t start(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits for a started program; its exit status, or -1 when it did not exit normally.
inline int finish(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// "x.png" at scale 2 is "x@2x.png": the file name of a picture's variant.
inline std::string variant(const std::string& key, int scale) {
    if (scale == 1)
        return key;
    const auto dot = key.rfind('.');
    return key.substr(0, dot) + "@" + std::to_string(scale) + "x" + key.substr(dot);
}

// Records whose picture the game never loads from this scene's folder: it only places another
// picture (the painted head, the makeup scene's hair and jewellery, the dressed girl) there.
inline bool position_only(const std::string& scene, const std::string& key) {
    if (scene == "show" && key == "girl.png")
        return true;
    if (scene != "dressup")
        return false;
    for (const char* prefix :
         {"head_", "hair_makeup_", "necklace_makeup_", "earrings_makeup_", "crown_makeup_"})
        if (key.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A fresh directory under the temporary directory, removed with everything in it; empty when none
// could be made.
class ScratchDir {
  public:
    explicit ScratchDir(const char* stem = "content_run") {
        std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "_XXXXXX";
        path_ = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline const std::vector<std::string>& scene_tables() {
    static const std::vector<std::string> names = {"home", "spa",  "makeup", "dressup",
                                                   "misc", "show", "brushes"};
    return names;
}

}  // namespace content_test
