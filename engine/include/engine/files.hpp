// Reading and writing files, the same way everywhere in the engine and the game.
// - A file is read only when it is a regular file: a directory, a device, a pipe, an unreadable
//   file or a read error counts as a missing file (the caller logs a line and goes on).
// - Every file is replaced atomically: written under a temporary name beside it, flushed to the
//   disk, renamed over it, and the directory flushed, so a crash at any moment leaves either the
//   old file or the new one, never a torn one.
// - Temporary names are "<target>.part-<process id>-<six characters>"; start-up removes those
//   left by a process that died (prepare_temp_dir).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole content of a regular file of at most `max_bytes`; nullopt with the reason in
// `error` otherwise.
std::optional<std::string> read_file(const std::string& path, size_t max_bytes,
                                     std::string* error = nullptr);

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileClose>;

// A regular file opened for reading; null with the reason in `error` otherwise.
FilePtr open_regular_file(const std::string& path, std::string* error = nullptr);

// A file being replaced: bytes go to a temporary file beside the target, which commit() puts in
// place. Destroyed uncommitted, it removes the temporary file and leaves the target alone.
class AtomicFile {
  public:
    explicit AtomicFile(std::string target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Appends bytes, creating the temporary file on first use; false when that fails.
    bool write(const void* data, size_t size);
    // Flushes the bytes written (possibly none) and renames them onto the target. Answers an
    // error text, or "" once the target holds them.
    std::string commit();
    // Forgets everything written; the target stays as it was.
    void discard();
    const std::string& target() const { return target_; }
    // Whether a write or the creation of the temporary file failed.
    bool failed() const { return failed_; }

  private:
    bool open();
    void close();
    void fail(const char* what);
    std::string target_;
    std::string temp_path_;
    std::string error_;
    int fd_ = -1;
    bool failed_ = false;
};

// Replaces `path` with `bytes`; false (with the reason in `error`) when it could not.
bool write_file_atomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr);
// Replaces `target` with a copy of the regular file `source`, read and written in pieces.
bool copy_file_atomically(const std::string& source, const std::string& target,
                          std::string* error = nullptr);

// Creates `dir` and its missing parents, the directory itself readable by its owner only (0700);
// an existing directory is left as it is. False with the reason in `error` when `dir` is not a
// directory and cannot be made one.
bool make_private_directory(const std::string& dir, std::string* error = nullptr);

// Whether `name` (a file name without directory) is a temporary name of AtomicFile or one of
// the names earlier versions used ("x.part", "x.tmp-ABC123", "x.tmp4711").
bool is_temporary_name(std::string_view name);

// Start-up of the temporary directory: made private when missing, and every temporary file in
// it whose writer is gone removed (files of a process still running are kept). Answers how many
// files were removed, or nullopt with the reason in `error` when the directory cannot be made.
std::optional<size_t> prepare_temp_dir(const std::string& dir, std::string* error = nullptr);

}  // namespace engine
