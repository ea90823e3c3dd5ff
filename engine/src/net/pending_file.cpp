/*
 * Handles one temporary file at a time through fd_ and temp_path_. Both write() and commit() go
 * through open(), so the file appears on demand, and a write after discard() starts again with a
 * fresh one.
 */
#include "pending_file.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::net {

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {}

PendingFile::~PendingFile() {
    discard();
}

bool PendingFile::open() {
    if (fd_ >= 0)
        return true;
    std::string pattern = target_ + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp() fills in the X's in place, hence the writable, NUL-terminated buffer. Staying in
    // the target's directory keeps the later rename within one file system.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    temp_path_ = name.data();
    return true;
}

void PendingFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool PendingFile::write(const char* data, size_t size) {
    if (!open())
        return false;
    while (size > 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // write() may accept only part of the data: if 4096 of 10000 bytes go out, the loop
        // continues with the other 5904.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string PendingFile::commit() {
    if (!open())
        return "cannot create a file beside " + target_ + ": " + std::strerror(errno);
    // Flushed before the rename so that a crash cannot leave a torn file under the target name.
    bool synced = ::fsync(fd_) == 0;
    close();
    if (!synced || std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
        std::string error = "cannot write " + target_ + ": " + std::strerror(errno);
        discard();
        return error;
    }
    // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
    // remove.
    temp_path_.clear();
    return {};
}

void PendingFile::discard() {
    close();
    if (!temp_path_.empty())
        std::remove(temp_path_.c_str());
    temp_path_.clear();
}

}  // namespace engine::net
