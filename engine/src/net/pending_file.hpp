// A file written aside under a temporary name in its target's directory and put in place only by
// commit(), so the target is either untouched or completely replaced.
#pragma once

#include <cstddef>
#include <string>

namespace engine::net {

class PendingFile {
  public:
    explicit PendingFile(std::string target);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();  // removes the temporary file unless committed

    // Appends bytes, creating the temporary file on first use; false when that fails.
    bool write(const char* data, size_t size);
    // Moves the written bytes (possibly none) onto the target. Returns an error text, or "".
    std::string commit();
    // Forgets everything written; the target stays as it was.
    void discard();
    const std::string& target() const { return target_; }

  private:
    bool open();
    void close();
    std::string target_;
    std::string temp_path_;
    int fd_ = -1;
};

}  // namespace engine::net
