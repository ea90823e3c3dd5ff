// The server's log lines on their way to a descriptor (standard error): kept in memory and
// written in one call at most every 200 ms, or at once past 64 KB, by a thread of its own, so
// that a request never waits on a write. Whatever is kept is written when the log ends.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace studio_server {

class BufferedLog {
  public:
    explicit BufferedLog(int fd = 2) : fd_(fd) {}
    ~BufferedLog();
    BufferedLog(const BufferedLog&) = delete;
    BufferedLog& operator=(const BufferedLog&) = delete;

    // Adds one line (a line end is added).
    void write(std::string_view line);

  private:
    void run();
    void write_out(const std::string& text) const;

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::thread thread_;  // started by the first line
};

}  // namespace studio_server
