/*
 * Writes messages into a maildir folder. prepare must have succeeded before store is called, since
 * store opens its file in tmp/ and does not create folders. Each store call takes a fresh name
 * from unique_name and uses it in both tmp/ and new/; the atomic counter is the only state that
 * changes, so threads may store at the same time.
 */
#include "outbox.hpp"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "digest.hpp"

namespace studio_server {

Outbox::Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Folders that already exist are no error, so this can run at each start.
bool Outbox::prepare() const {
    std::error_code ec;
    for (const char* sub : {"tmp", "new", "cur"}) {
        std::filesystem::create_directories(folder_ / sub, ec);
        if (ec)
            return false;
    }
    return true;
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
