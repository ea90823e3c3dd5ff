/*
 * Copies files under names that are still free, makes texts usable as file names and lists
 * directories. A copy is first written out and flushed under a temporary name in the target
 * directory and only then given its final name, so no reader finds a half-written file there.
 * Failures are answered with empty results, not exceptions, in the steps that take an error code.
 */
#include "files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace engine::platform_files {
namespace fs = std::filesystem;

std::string numbered_name(const std::string& stem, const std::string& extension, int n) {
    return n <= 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
}

std::string file_name_part(const std::string& text) {
    std::string part;
    // Unsigned, so the bytes of UTF-8 letters are above 0x7f and not negative; they pass
    // unchanged.
    for (unsigned char c : text)
        part += c < 0x20 || c == 0x7f || c == '/' || c == '\\' ? '_' : char(c);
    // Trimming dots and blanks turns "." and ".." into nothing and " ../a" into "_a".
    const size_t first = part.find_first_not_of(" ."), last = part.find_last_not_of(" .");
    return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
}

namespace {

constexpr int max_numbered_names = 10000;

// Copies the bytes of `source` into a new temporary file in `dir`; its path, or empty.
std::string copy_to_temp(const std::string& source, const std::string& dir) {
    std::error_code ec;
    std::ifstream in(source, std::ios::binary);
    if (!fs::is_regular_file(source, ec) || !in)
        return {};
    // The copy must lie in the target directory because link and rename do not work across file
    // systems.
    std::string temp = (fs::path(dir) / ".photo-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {};
    // mkstemp makes the file readable by its owner only; this lets others read it too.
    bool ok = ::fchmod(fd, 0644) == 0;
    char buffer[1 << 16];
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        // write may take fewer bytes than offered, so the loop goes on from where it stopped. The
        // last, shorter block is still counted by gcount although the read itself fails at the end
        // of the file.
        for (std::streamsize done = 0; ok && done < in.gcount();) {
            const ssize_t n = ::write(fd, buffer + done, size_t(in.gcount() - done));
            ok = n > 0;
            done += ok ? n : 0;
        }
    }
    // The end of the file is not an error, but bad() is. Flushing comes before the file gets its
    // name.
    ok = ok && !in.bad() && ::fsync(fd) == 0;
    // The close stands first so that it happens after a failure as well.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

// Gives `temp` the name `target` unless that name is taken: 1 done, 0 taken, -1 failed.
int claim_name(const std::string& temp, const std::string& target) {
    // link fails when the name exists, so testing and taking the name are one step that no other
    // program can get between.
    if (::link(temp.c_str(), target.c_str()) == 0)
        return 1;
    if (errno == EEXIST)
        return 0;
    // Only errors that can mean missing support for hard links go on to the second way.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return -1;
    // No hard links here: the name is reserved first, then the copy renamed onto it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? 0 : -1;
    ::close(fd);
    // The rename replaces the empty file that reserved the name; if it fails, that file is removed
    // again.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(target.c_str());
        return -1;
    }
    return 1;
}

}  // namespace

std::string copy_to_new_file(const std::string& source, const std::string& dir,
                             const std::string& stem, const std::string& extension) {
    std::error_code ec;
    // The error is not looked at, because a missing directory makes copy_to_temp fail next.
    fs::create_directories(dir, ec);
    const std::string temp = copy_to_temp(source, dir);
    if (temp.empty())
        return {};
    std::string claimed;
    // With photo.png and photo-2.png taken, the third round claims photo-3.png.
    for (int n = 1; n <= max_numbered_names && claimed.empty(); ++n) {
        const std::string name = numbered_name(stem, extension, n);
        const int result = claim_name(temp, (fs::path(dir) / name).string());
        // Another number would not cure a real failure, such as a full disk.
        if (result < 0)
            break;
        if (result > 0)
            claimed = name;
    }
    ::unlink(temp.c_str());  // a link leaves the temporary name behind; a rename does not
    return claimed;
}

std::vector<std::string> list_files(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing directory sets ec, so the loop does not start and the list is empty.
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
        end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one unreadable entry does not end the walk.
        std::error_code type_ec;
        if (it->is_regular_file(type_ec))
            names.push_back(fs::relative(it->path(), dir, type_ec).generic_string());
    }
    // Directory order is not specified; sorting keeps dumps comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::platform_files
