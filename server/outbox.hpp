// The relay's outbox, a maildir: each message is written whole under tmp/, flushed to disk and
// only then renamed into new/, so a reader of new/ never sees a partial message.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace studio_server {

class Outbox {
  public:
    explicit Outbox(std::filesystem::path folder);

    // Makes tmp/, new/ and cur/; false when the folder cannot be used.
    bool prepare() const;
    // The message's path in new/, or none when it could not be written completely.
    std::optional<std::filesystem::path> store(const std::string& message);
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::string unique_name();
    std::filesystem::path folder_;
    std::atomic<unsigned long> counter_{0};
};

}  // namespace studio_server
