/*
 * Reads regular files, replaces files whole, and clears away leftovers of interrupted writes. New
 * content goes to a temporary file beside the target, which takes the target's name by a rename
 * once it is complete and flushed. The temporary name carries the writer's process id, and the
 * start-up sweep uses it to tell abandoned files from those another live process is writing.
 * Failures come back as return values, with a text for callers that pass an error string.
 */
#include "engine/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view temp_marker = ".part-";
constexpr size_t copy_piece = size_t(64) << 10;

void set_error(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// Reads errno, so it has to be called before anything else can overwrite it.
std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// A descriptor closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // The source is left with -1, so that one object alone closes the descriptor.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_;
};

// Opens without waiting on a pipe's writer, then keeps the descriptor only for a regular file.
Descriptor open_regular(const std::string& path, std::string* error) {
    int opened = -1;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (opened < 0 && errno == EINTR);
    Descriptor fd(opened);
    if (!fd) {
        set_error(error, reason("cannot open", path));
        return fd;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it holds for the very file that
    // will be read even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        set_error(error, "not a regular file: " + path);
        return Descriptor();
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Hands the file's bytes to `take` piece by piece until the end or until `take` answers false;
// answers false, with the error, when a read fails.
bool read_pieces(const Descriptor& fd, const std::string& path, std::string* error,
                 const std::function<bool(const char*, size_t)>& take) {
    std::vector<char> piece(copy_piece);
    for (;;) {
        const ssize_t n = ::read(fd.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            set_error(error, reason("cannot read", path));
            return false;
        }
        // Also true when `take` stopped early; the caller has to learn that from its own state, as
        // read_file does with too_large.
        if (n == 0 || !take(piece.data(), size_t(n)))
            return true;
    }
}

bool sync_directory_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent part, so the current directory is synced.
    const Descriptor fd(
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory.
    return fd && (::fsync(fd.get()) == 0 || errno == EINVAL);
}

// False for empty text, so a name part that must hold digits or letters cannot be missing.
bool all_of(std::string_view text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c))
            return false;
    return !text.empty();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_name_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The process id in an AtomicFile name ("x.part-4711-a1B2c3"), or 0 for any other name.
pid_t writer_of(std::string_view name) {
    const size_t at = name.rfind(temp_marker);
    if (at == std::string_view::npos || at == 0)
        return 0;
    const std::string_view tail = name.substr(at + temp_marker.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || dash > 9 || !all_of(tail.substr(0, dash), is_digit) ||
        tail.size() - dash - 1 != 6 || !all_of(tail.substr(dash + 1), is_name_char))
        return 0;
    return pid_t(std::stol(std::string(tail.substr(0, dash))));
}

// Whether the file's writer is gone. At start-up this process has nothing in flight, so a file
// with its own id (an earlier process that had the same id) is stale too.
bool writer_gone(std::string_view name) {
    const pid_t pid = writer_of(name);
    // Names without a process id give 0 and count as abandoned.
    if (pid <= 0 || pid == ::getpid())
        return true;
    // Signal 0 only probes. ESRCH means no such process; a refusal such as EPERM means it exists,
    // so its file stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, size_t max_bytes,
                                     std::string* error) {
    const Descriptor fd = open_regular(path, error);
    if (!fd)
        return std::nullopt;
    std::string bytes;
    bool too_large = false;
    const auto take = [&](const char* data, size_t n) {
        // Counted as the bytes arrive, so a file that grows while being read is caught too.
        // Exactly max_bytes is accepted, one more is refused, and the excess piece is not stored.
        too_large = bytes.size() + n > max_bytes;
        if (!too_large)
            bytes.append(data, n);
        return !too_large;
    };
    if (!read_pieces(fd, path, error, take))
        return std::nullopt;
    if (too_large) {
        set_error(error, "larger than " + std::to_string(max_bytes) + " bytes: " + path);
        return std::nullopt;
    }
    return bytes;
}

FilePtr open_regular_file(const std::string& path, std::string* error) {
    Descriptor fd = open_regular(path, error);
    if (!fd)
        return nullptr;
    // If this fails, the descriptor still belongs to `fd` and is closed on return.
    std::FILE* file = ::fdopen(fd.get(), "rb");
    if (!file) {
        set_error(error, reason("cannot open", path));
        return nullptr;
    }
    fd.release();  // the stream owns it now
    return FilePtr(file);
}

// Nothing is created on disk until the first write or commit.
AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

// Without a successful commit the temporary file is removed and the target stays as it was.
AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open() {
    // A failure sticks until discard(), so later writes cannot carry on with a gap in the content.
    if (failed_)
        return false;
    if (fd_ >= 0)
        return true;
    // Placed beside the target so that the rename stays within one file system. mkostemp replaces
    // the six X characters in `name` itself.
    std::string name = target_ + std::string(temp_marker) + std::to_string(::getpid()) + "-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail("cannot create a file beside");
        return false;
    }
    ::fchmod(fd_, 0644);  // mkostemp makes 0600; a replaced file keeps the usual mode
    temp_path_ = std::move(name);
    return true;
}

void AtomicFile::fail(const char* what) {
    // Keeps the first error, which is the cause of those that follow.
    if (error_.empty())
        error_ = reason(what, target_);
    failed_ = true;
}

void AtomicFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// A size of 0 still creates the temporary file. A short write is continued from where it stopped.
bool AtomicFile::write(const void* data, size_t size) {
    if (!open())
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop could run forever.
        if (n <= 0) {
            fail("cannot write beside");
            return false;
        }
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

std::string AtomicFile::commit() {
    if (!open()) {
        // Copied first, because discard() clears error_.
        std::string error = error_;
        discard();
        return error;
    }
    // Flushed before the rename, so that a crash cannot leave a torn file under the target name.
    const bool synced = ::fsync(fd_) == 0;
    // Closed even if the sync failed. Setting fd_ to -1 keeps discard() from closing the same
    // number again.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
        std::string error = "cannot write " + target_ + ": " + std::strerror(errno);
        discard();
        return error;
    }
    // The temporary name no longer exists, so discard() must have nothing left to unlink.
    temp_path_.clear();
    // The rename itself lasts only once the directory is on the disk.
    sync_directory_of(target_);
    return {};
}

// Puts the object back in its starting state, ready for another attempt at the same target.
void AtomicFile::discard() {
    close();
    if (!temp_path_.empty())
        ::unlink(temp_path_.c_str());
    temp_path_.clear();
    error_.clear();
    failed_ = false;
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFile file(path);
    // The result can be ignored: a failed write is remembered, and commit() returns its error.
    file.write(bytes.data(), bytes.size());
    std::string failure = file.commit();
    if (failure.empty())
        return true;
    set_error(error, std::move(failure));
    return false;
}

bool copy_file_atomically(const std::string& source, const std::string& target,
                          std::string* error) {
    const Descriptor in = open_regular(source, error);
    if (!in)
        return false;
    AtomicFile out(target);
    const auto take = [&out](const char* data, size_t n) { return out.write(data, n); };
    // A read error returns here and the destructor of `out` drops the partial copy. A write error
    // merely stops the reading and is reported by commit(). An empty source gives no pieces, and
    // commit() then creates an empty target.
    if (!read_pieces(in, source, error, take))
        return false;
    std::string failure = out.commit();
    if (failure.empty())
        return true;
    set_error(error, std::move(failure));
    return false;
}

bool make_private_directory(const std::string& dir, std::string* error) {
    std::error_code ec;
    // An existing directory is accepted with whatever mode it has.
    if (fs::is_directory(dir, ec))
        return true;
    const fs::path path(dir);
    // Parents get the default mode; 0700 is for the last directory. An error here is not checked,
    // since the mkdir below then fails and reports it.
    if (path.has_parent_path() && path.parent_path() != path)
        fs::create_directories(path.parent_path(), ec);
    // EEXIST may mean that another process made it just now; the check below tells a directory
    // from a file of that name.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        set_error(error, reason("cannot create the directory", dir));
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        set_error(error, "not a directory: " + dir);
        return false;
    }
    return true;
}

bool is_temporary_name(std::string_view name) {
    if (writer_of(name) != 0)
        return true;
    // Earlier versions: "x.part" (pictures), "x.tmp-ABC123" (tables), "x.tmp4711" (the driver's
    // dumps and the device id), "x.part-ABC123" (downloads).
    const auto ends_with_random = [&](std::string_view marker) {
        const size_t at = name.rfind(marker);
        return at != std::string_view::npos && at > 0 && name.size() - at - marker.size() == 6 &&
               all_of(name.substr(at + marker.size()), is_name_char);
    };
    // The length test asks for something before the suffix, so a file named just ".part" does not
    // match.
    if (name.size() > 5 && name.ends_with(".part"))
        return true;
    if (ends_with_random(".tmp-") || ends_with_random(temp_marker))
        return true;
    const size_t tmp = name.rfind(".tmp");
    // Digits are required after the marker: "x.tmp4711" matches, a plain "x.tmp" does not.
    return tmp != std::string_view::npos && tmp > 0 && all_of(name.substr(tmp + 4), is_digit);
}

// Removes abandoned temporary files at any depth and answers how many. Call it before this process
// opens an AtomicFile under `dir`, since files with its own process id are taken as stale.
std::optional<size_t> prepare_temp_dir(const std::string& dir, std::string* error) {
    if (!make_private_directory(dir, error))
        return std::nullopt;
    size_t removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
        end;
    // increment(ec) reports an error where ++ would throw; the sweep then ends and the count so
    // far is returned.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so links are ruled out separately. type_ec is separate
        // from ec, so an entry that vanishes meanwhile is skipped without ending the sweep.
        if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec) || !is_temporary_name(name) ||
            !writer_gone(name))
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace engine
