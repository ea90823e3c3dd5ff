/*
 * Serves configuration documents and resource files from disk through two in-memory caches. Each
 * lookup takes a stamp (existence, size, modification time) of the files concerned and reads them
 * again only when the stamp differs from the cached one or no entry is there. One mutex guards
 * both caches, and results are shared pointers, so an answer in progress keeps its content after
 * the cache drops it.
 */
#include "documents.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "digest.hpp"

namespace studio_server {

namespace {

using Json = nlohmann::ordered_json;

// The cache of resource files is emptied once it would grow past this.
constexpr size_t file_cache_budget = size_t{64} << 20;

std::optional<std::string> read_whole(const std::filesystem::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet `gcount` still holds its bytes: 70000
    // bytes arrive as 65536 and then 4464. The limit is checked per piece, so a file that has
    // grown since its stamp was taken is still stopped.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > limit)
            return std::nullopt;
    }
    if (in.bad())
        return std::nullopt;
    return text;
}

}  // namespace

Documents::Documents(std::filesystem::path root, size_t max_file_bytes)
    : root_(std::move(root)), max_file_bytes_(max_file_bytes) {}

// Anything but a regular file, a folder included, counts as not there.
Documents::Stamp Documents::stamp_of(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return {};
    Stamp stamp{true, std::filesystem::file_size(path, ec), {}};
    stamp.time = std::filesystem::last_write_time(path, ec);
    return stamp;
}

Lookup<Document> Documents::build_document(const std::filesystem::path& base,
                                           const std::filesystem::path& override_file) {
    // Unreadable, oversized or malformed files and JSON that is not an object all come back as
    // discarded, so the callers need a single test.
    auto parse = [this](const std::filesystem::path& path) {
        auto text = read_whole(path, max_file_bytes_);
        Json json = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
        return json.is_object() ? json : Json(Json::value_t::discarded);
    };
    Json document = parse(base);
    if (document.is_discarded())
        return {nullptr, false, base.string() + " is not a JSON object"};
    if (!override_file.empty()) {
        const Json patch = parse(override_file);
        if (patch.is_discarded())
            return {nullptr, false, override_file.string() + " is not a JSON object"};
        // A base {"a":1,"b":{"c":2}} with the patch {"a":null,"b":{"d":3}} gives
        // {"b":{"c":2,"d":3}}.
        document.merge_patch(patch);
    }
    auto built = std::make_shared<Document>();
    built->body = document.dump();
    // The hash covers these exact bytes, so `body` has to be sent unchanged for the two to match.
    built->hash = sha256_hex(built->body);
    return {std::move(built), false, {}};
}

Lookup<Document> Documents::document(const std::string& game_key, const std::string& store) {
    const auto folder = root_ / game_key;
    const auto base = folder / "config.json";
    auto override_file = folder / ("config." + store + ".json");
    const Stamp base_stamp = stamp_of(base);
    if (!base_stamp.exists)
        return {nullptr, true, {}};
    const Stamp override_stamp = stamp_of(override_file);
    if (!override_stamp.exists)
        override_file.clear();
    // Without an override the second half is empty, so stores that have none share one entry per
    // game.
    const std::string key = base.string() + "\n" + override_file.string();
    // Held while building too, so simultaneous requests for a changed document build it once.
    std::lock_guard lock(mutex_);
    auto& cached = documents_[key];
    if (!cached.document || !(cached.base == base_stamp) ||
        !(cached.override_file == override_stamp)) {
        auto built = build_document(base, override_file);
        if (!built.value) {
            // Removes the empty entry made by the lookup above, or the outdated one: a broken edit
            // is reported rather than hidden behind the old document, and the next request tries
            // again. `cached` dangles from here on.
            documents_.erase(key);
            return built;
        }
        cached = {base_stamp, override_stamp, built.value};
    }
    return {cached.document, false, {}};
}

Lookup<ResourceFile> Documents::file(const std::string& game_key, const std::string& name) {
    const auto path = root_ / game_key / "files" / name;
    const Stamp stamp = stamp_of(path);
    if (!stamp.exists)
        return {nullptr, true, {}};
    if (stamp.size > max_file_bytes_)
        return {nullptr, false, path.string() + " is larger than the file limit"};
    const std::string key = path.string();
    std::lock_guard lock(mutex_);
    auto found = files_.find(key);
    if (found != files_.end() && found->second.stamp == stamp)
        return {found->second.file, false, {}};
    auto content = read_whole(path, max_file_bytes_);
    if (!content)
        return {nullptr, false, "cannot read " + path.string()};
    auto file = std::make_shared<ResourceFile>();
    file->etag = "\"" + sha256_hex(*content) + "\"";
    file->content = std::move(*content);
    // The replaced file's bytes leave the total before the budget test, or they would be counted
    // twice.
    if (found != files_.end()) {
        cached_file_bytes_ -= found->second.file->content.size();
        files_.erase(found);
    }
    if (cached_file_bytes_ + file->content.size() > file_cache_budget) {
        files_.clear();
        cached_file_bytes_ = 0;
    }
    cached_file_bytes_ += file->content.size();
    // The stamp was taken before reading, so an edit made in between shows up as a different stamp
    // at the next lookup.
    files_[key] = {stamp, file};
    return {file, false, {}};
}

}  // namespace studio_server
