/*
 * Stores a JSON table as a file and reads it back. Saving turns the table into text, writes that
 * to a temporary file beside the target and renames it over the target, so that a reader finds the
 * old content or the new, not a half-written mix. Loading parses the whole file without exceptions
 * and answers nothing when a step fails.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/lib/helper_library.hpp"

namespace makeover {

namespace {

std::filesystem::path file_path(const std::string& directory, const std::string& file_name) {
    return directory.empty() ? std::filesystem::path(file_name)
                             : std::filesystem::path(directory) / file_name;
}

// Writes the whole text to a new uniquely named file beside `target`; answers its name, or
// nothing when it could not be written completely.
std::optional<std::string> write_beside(const std::filesystem::path& target,
                                        const std::string& text) {
    std::string name = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::nullopt;
    // mkstemp creates the file for its owner alone; this lets other users read it too.
    bool ok = ::fchmod(fd, 0644) == 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`. An empty text skips
    // it and leaves an empty file.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released after an earlier
    // failure too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::remove(name.c_str());
        return std::nullopt;
    }
    return name;
}

}  // namespace

bool HelperLibrary::save_file(const std::string& directory, const std::string& file_name,
                              const Table& table) {
    const auto target = file_path(directory, file_name);
    // Invalid UTF-8 in a string becomes the replacement character; the default handler would
    // throw.
    const std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto temp = write_beside(target, text);
    if (!temp)
        return false;
    std::error_code ec;
    std::filesystem::rename(*temp, target, ec);
    if (ec) {
        std::remove(temp->c_str());
        return false;
    }
    return true;
}

std::optional<Table> HelperLibrary::load_file(const std::string& directory,
                                              const std::string& file_name) {
    std::ifstream in(file_path(directory, file_name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    const std::string content = text.str();
    // JSON text never holds a raw NUL byte; the parser would stop reading at it.
    if (content.find('\0') != std::string::npos)
        return std::nullopt;
    // With exceptions off, malformed or empty text gives a discarded value.
    Table table = Table::parse(content, nullptr, false);
    if (table.is_discarded())
        return std::nullopt;
    return table;
}

}  // namespace makeover
