#include "outbox.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "digest.hpp"

namespace studio_server {

Outbox::Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

Outbox::~Outbox() {
    if (lock_fd_ >= 0)
        ::close(lock_fd_);  // releases the lock
}

bool Outbox::prepare(std::string& error) {
    std::error_code ec;
    for (const char* sub : {"tmp", "new", "cur", "failed"}) {
        std::filesystem::create_directories(folder_ / sub, ec);
        if (ec) {
            error = "cannot prepare the outbox " + folder_.string() + ": " + ec.message();
            return false;
        }
    }
    if (lock_fd_ < 0) {
        const auto lock = folder_ / ".lock";
        lock_fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_fd_ < 0 || ::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
            error = "the outbox " + folder_.string() +
                    " is in use by another server (each instance needs its own)";
            if (lock_fd_ >= 0)
                ::close(lock_fd_);
            lock_fd_ = -1;
            return false;
        }
    }
    // Only this process writes here, so whatever tmp/ holds was left by a writer that died.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "tmp", ec))
        std::filesystem::remove(entry.path(), ec);
    return true;
}

std::vector<std::filesystem::path> Outbox::waiting() const {
    std::vector<std::filesystem::path> messages;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "new", ec))
        if (entry.is_regular_file(ec) && !entry.path().filename().string().starts_with('.'))
            messages.push_back(entry.path());
    // Maildir names start with the time they were written.
    std::sort(messages.begin(), messages.end());
    return messages;
}

bool Outbox::set_aside(const std::filesystem::path& message) const {
    const auto target = folder_ / "failed" / message.filename();
    return std::rename(message.c_str(), target.c_str()) == 0;
}

// Maildir's unique name: time, a per-process sequence with the process id, random bytes, host.
std::string Outbox::unique_name() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    char host[HOST_NAME_MAX + 1] = "localhost";
    ::gethostname(host, sizeof host - 1);
    std::string safe_host;
    // A "/" would split the name into a path, and maildir uses ":" to separate a name from its
    // flags.
    for (char* c = host; *c; ++c)
        safe_host += (*c == '/' || *c == ':') ? '_' : *c;
    return std::to_string(now.tv_sec) + ".M" + std::to_string(now.tv_usec) + "P" +
           std::to_string(::getpid()) + "Q" + std::to_string(++counter_) + "R" + random_hex(8) +
           "." + safe_host;
}

std::optional<std::filesystem::path> Outbox::store(const std::string& message) {
    const std::string name = unique_name();
    const auto temp = folder_ / "tmp" / name;
    const auto target = folder_ / "new" / name;
    // O_EXCL makes a name clash fail instead of overwriting another message.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    bool ok = true;
    for (size_t done = 0; ok && done < message.size();) {
        // write may accept only part of the data, so the next pass continues at done.
        const ssize_t n = ::write(fd, message.data() + done, message.size() - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // "&& ok" stands last so that fsync and close run even after a failed write; otherwise the
    // descriptor would leak.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return std::nullopt;
    }
    return target;
}

}  // namespace studio_server
