// The documents folder: documents/<game_key>/config.json, optionally merged with
// config.<store>.json (JSON Merge Patch: members merge object by object, null removes one), and
// the resource files under documents/<game_key>/files/ with strong ETags. A file is checked for
// a change at most once per check interval and read again when it changed, so documents can be
// edited while serving. Nothing below the folder is reached through a symbolic link: a link
// there counts as no file at all, so no link can lead out of the folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace studio_server {

// A document exactly as sent and its digest ("resp_config_hash").
struct Document {
    std::string body;
    std::string hash;
};

// A resource file and its strong ETag (a quoted digest of the content).
struct ResourceFile {
    std::string content;
    std::string etag;
};

template <class T>
struct Lookup {
    std::shared_ptr<const T> value;  // null: missing or unusable
    bool missing = false;            // nothing there, as opposed to a broken file
    std::string error;               // why a file there cannot be served
};

class Documents {
  public:
    Documents(std::filesystem::path root, size_t max_file_bytes,
              std::chrono::milliseconds check_interval);

    // Resource addresses in documents that are bare paths ("/files/...") are served under
    // this address. Set before serving.
    void set_public_url(std::string url) { public_url_ = std::move(url); }

    // `game_key` must be a configured key and `store` a store name (both plain names).
    Lookup<Document> document(const std::string& game_key, const std::string& store);
    // `name` must be a plain file name.
    Lookup<ResourceFile> file(const std::string& game_key, const std::string& name);

    // What identifies a file's version: the same file unchanged has the same stamp.
    struct Stamp {
        bool exists = false;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modified_ns = 0;
        bool operator==(const Stamp&) const = default;
    };

  private:
    using Time = std::chrono::steady_clock::time_point;
    struct CachedDocument {
        Stamp base, override_file;
        Time checked;
        std::shared_ptr<const Document> document;
    };
    struct CachedFile {
        Stamp stamp;
        Time checked;
        std::shared_ptr<const ResourceFile> file;
    };
    Lookup<Document> build_document(const std::string& game_key, const std::string& base,
                                    const std::string& override_file);
    void keep_file(const std::string& key, const Stamp& stamp, Time now,
                   std::shared_ptr<const ResourceFile> file);

    std::filesystem::path root_;
    size_t max_file_bytes_;
    std::chrono::milliseconds check_interval_;
    std::string public_url_;
    std::mutex mutex_;
    // Keyed by the files read, so the cache holds no more entries than the folder has files.
    std::map<std::string, CachedDocument> documents_;
    std::map<std::string, CachedFile> files_;
    size_t cached_file_bytes_ = 0;
};

}  // namespace studio_server
