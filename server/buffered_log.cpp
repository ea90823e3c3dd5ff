/*
 * Callers of write() add lines to one shared string under the mutex, and a single thread swaps
 * that string out and writes it with the mutex released, so a slow descriptor holds up only that
 * thread.
 */
#include "buffered_log.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace studio_server {

namespace {

constexpr size_t flush_bytes = 64 * 1024;
constexpr size_t max_pending = 4 << 20;  // past it, lines are dropped rather than kept
constexpr auto flush_every = std::chrono::milliseconds(200);

}  // namespace

BufferedLog::~BufferedLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
    // The thread may leave its loop with lines still kept, when stopping_ was set during its last
    // write; once joined, nothing else touches them.
    write_out(pending_);
}

void BufferedLog::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (pending_.size() + line.size() > max_pending)
        return;  // the descriptor cannot keep up: keep memory bounded
    pending_.append(line).push_back('\n');
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    if (pending_.size() >= flush_bytes)
        wake_.notify_one();
}

void BufferedLog::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flush_every,
                       [this] { return stopping_ || pending_.size() >= flush_bytes; });
        std::string text;
        text.swap(pending_);
        lock.unlock();
        write_out(text);
        lock.lock();
    }
}

// Goes on after a partial or interrupted write; on another error the rest of the text is lost.
void BufferedLog::write_out(const std::string& text) const {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

}  // namespace studio_server
