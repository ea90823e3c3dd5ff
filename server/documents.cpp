/*
 * Serves configuration documents and resource files from one folder through two in-memory caches.
 * A lookup takes the cached entry if it was checked within the check interval; otherwise it opens
 * the file, compares its stamp with the cached one and reads the content only when they differ.
 * Disk work happens outside mutex_, which guards the two maps and the byte count, so two threads
 * may build the same entry at once and the later one replaces the earlier. Callers get shared
 * pointers, so an entry dropped from a cache lives on while a request uses it.
 */
#include "documents.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "digest.hpp"

namespace studio_server {

namespace {

using Json = nlohmann::ordered_json;

// The cache of resource files is emptied once it would grow past this.
constexpr size_t file_cache_budget = size_t{64} << 20;

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands the old descriptor to the moved-from object, whose destructor closes it.
    // open_beneath relies on this to close each parent directory once its child has been opened.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A regular file at root/<folders...>/<name>, opened without following a symbolic link at any
// step below root, with its stamp; no descriptor when there is none.
Descriptor open_beneath(const std::filesystem::path& root, std::initializer_list<std::string> parts,
                        Documents::Stamp& stamp) {
    stamp = {};
    Descriptor at(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const size_t count = parts.size();
    size_t i = 0;
    for (const auto& part : parts) {
        const bool last = ++i == count;
        // O_NOFOLLOW covers only the last component of a path, hence one openat per part, and each
        // part must be a single name without a slash. O_NONBLOCK keeps the open of a FIFO from
        // waiting for a writer; the S_ISREG test below then turns it down.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        if (!at)
            return Descriptor();
        at = Descriptor(::openat(at.get(), part.c_str(), flags));
    }
    struct stat st {};
    if (!at || ::fstat(at.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Descriptor();
    stamp = {true, uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
             int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return at;
}

std::optional<std::string> read_whole(const Descriptor& fd, size_t limit) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return text;
        text.append(buffer, size_t(n));
        // Counted as read rather than taken from the stamp, since a file can grow after fstat.
        if (text.size() > limit)
            return std::nullopt;
    }
}

}  // namespace

Documents::Documents(std::filesystem::path root, size_t max_file_bytes,
                     std::chrono::milliseconds check_interval)
    : root_(std::move(root)), max_file_bytes_(max_file_bytes), check_interval_(check_interval) {}

Lookup<Document> Documents::build_document(const std::string& game_key, const std::string& base,
                                           const std::string& override_file) {
    // Missing, unreadable, oversized, malformed and non-object files all come back as a discarded
    // value; the false argument makes the parser report bad syntax that way instead of throwing.
    auto parse = [&](const std::string& name) {
        Stamp ignored;
        const Descriptor fd = open_beneath(root_, {game_key, name}, ignored);
        auto text = fd ? read_whole(fd, max_file_bytes_) : std::nullopt;
        Json json = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
        return json.is_object() ? json : Json(Json::value_t::discarded);
    };
    Json document = parse(base);
    if (document.is_discarded())
        return {nullptr, false, (root_ / game_key / base).string() + " is not a JSON object"};
    if (!override_file.empty()) {
        const Json patch = parse(override_file);
        if (patch.is_discarded())
            return {nullptr, false,
                    (root_ / game_key / override_file).string() + " is not a JSON object"};
        // Merged before the resources are rewritten, so paths from the override get the public
        // address too: /files/a.png becomes public_url_ followed by /files/a.png, while
        // //host/a.png already names a host and stays.
        document.merge_patch(patch);
    }
    // A resource named by its path alone is served by this server, wherever it is reached.
    if (auto resources = document.find("resources");
        resources != document.end() && resources->is_object())
        for (auto& [name, url] : resources->items())
            if (url.is_string() && url.get_ref<const std::string&>().starts_with('/') &&
                !url.get_ref<const std::string&>().starts_with("//"))
                url = public_url_ + url.get<std::string>();
    auto built = std::make_shared<Document>();
    built->body = document.dump();
    built->hash = sha256_hex(built->body);
    return {std::move(built), false, {}};
}

Lookup<Document> Documents::document(const std::string& game_key, const std::string& store) {
    const std::string base = "config.json";
    const std::string store_file = "config." + store + ".json";
    const std::string key = game_key + "/" + store_file;
    const Time now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        const auto found = documents_.find(key);
        if (found != documents_.end() && now - found->second.checked < check_interval_)
            return {found->second.document, false, {}};
    }
    // Stamps are taken before the content is read. If a file changes in between, new content is
    // cached under an old stamp, and the next check rebuilds it instead of keeping stale content.
    Stamp base_stamp, override_stamp;
    if (!open_beneath(root_, {game_key, base}, base_stamp))
        return {nullptr, true, {}};
    const bool has_override = bool(open_beneath(root_, {game_key, store_file}, override_stamp));
    {
        std::lock_guard lock(mutex_);
        auto found = documents_.find(key);
        // An absent override has the empty stamp that open_beneath sets on failure, so adding or
        // removing the store's file also shows up as a difference.
        if (found != documents_.end() && found->second.base == base_stamp &&
            found->second.override_file == override_stamp) {
            found->second.checked = now;
            return {found->second.document, false, {}};
        }
    }
    auto built = build_document(game_key, base, has_override ? store_file : "");
    std::lock_guard lock(mutex_);
    if (!built.value) {
        // A failed build is not cached: the next request tries again, so a repaired file is served
        // without waiting for the interval.
        documents_.erase(key);
        return built;
    }
    documents_[key] = {base_stamp, override_stamp, now, built.value};
    return built;
}

Lookup<ResourceFile> Documents::file(const std::string& game_key, const std::string& name) {
    const std::string key = game_key + "/files/" + name;
    const Time now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(key);
        if (found != files_.end() && now - found->second.checked < check_interval_)
            return {found->second.file, false, {}};
    }
    Stamp stamp;
    const Descriptor fd = open_beneath(root_, {game_key, "files", name}, stamp);
    if (!fd)
        return {nullptr, true, {}};
    if (stamp.size > max_file_bytes_)
        return {nullptr, false, (root_ / key).string() + " is larger than the file limit"};
    {
        std::lock_guard lock(mutex_);
        auto found = files_.find(key);
        if (found != files_.end() && found->second.stamp == stamp) {
            found->second.checked = now;
            return {found->second.file, false, {}};
        }
    }
    auto content = read_whole(fd, max_file_bytes_);
    if (!content)
        return {nullptr, false, "cannot read " + (root_ / key).string()};
    auto file = std::make_shared<ResourceFile>();
    // Appended piece by piece: GCC 12 warns falsely about "literal" + a temporary string.
    file->etag.append("\"").append(sha256_hex(*content)).append("\"");
    file->content = std::move(*content);
    keep_file(key, stamp, now, file);
    return {file, false, {}};
}

void Documents::keep_file(const std::string& key, const Stamp& stamp, Time now,
                          std::shared_ptr<const ResourceFile> file) {
    std::lock_guard lock(mutex_);
    if (auto found = files_.find(key); found != files_.end()) {
        // The replaced entry's size has to leave the count, or the total would drift upwards and
        // empty the cache too early.
        cached_file_bytes_ -= found->second.file->content.size();
        files_.erase(found);
    }
    // With 60 MiB held, a 5 MiB file would make 65, so the cache is emptied and then holds 5. A
    // file larger than the whole budget is still kept, alone.
    if (cached_file_bytes_ + file->content.size() > file_cache_budget) {
        files_.clear();
        cached_file_bytes_ = 0;
    }
    cached_file_bytes_ += file->content.size();
    files_[key] = {stamp, now, std::move(file)};
}

}  // namespace studio_server
