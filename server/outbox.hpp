// The relay's outbox, a maildir: each message is written whole under tmp/, flushed to disk and
// only then renamed into new/, so a reader of new/ never sees a partial message. One server
// holds the folder at a time (a lock file); at start it clears tmp/ of what a killed writer
// left. Messages the mail server refused for good, or that could not be delivered for too
// long, are set aside in failed/.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace studio_server {

class Outbox {
  public:
    explicit Outbox(std::filesystem::path folder);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Makes tmp/, new/, cur/ and failed/, takes the folder for this process and empties tmp/;
    // false with `error` when the folder cannot be used or another server holds it.
    bool prepare(std::string& error);
    // The message's path in new/, or none when it could not be written completely.
    std::optional<std::filesystem::path> store(const std::string& message);
    // The messages in new/, oldest first.
    std::vector<std::filesystem::path> waiting() const;
    // Moves a message from new/ to failed/.
    bool set_aside(const std::filesystem::path& message) const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::string unique_name();
    std::filesystem::path folder_;
    std::atomic<unsigned long> counter_{0};
    int lock_fd_ = -1;
};

}  // namespace studio_server
