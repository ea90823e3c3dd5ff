// The documents folder: documents/<game_key>/config.json, optionally merged with
// config.<store>.json (JSON Merge Patch: members merge object by object, null removes one), and
// the resource files under documents/<game_key>/files/ with strong ETags. Files are read again
// when their size or modification time changes, so documents can be edited while serving.
#pragma once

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
    Documents(std::filesystem::path root, size_t max_file_bytes);

    // `game_key` must be a configured key and `store` a store name (both plain names).
    Lookup<Document> document(const std::string& game_key, const std::string& store);
    // `name` must be a plain file name.
    Lookup<ResourceFile> file(const std::string& game_key, const std::string& name);

  private:
    struct Stamp {
        bool exists = false;
        uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    struct CachedDocument {
        Stamp base, override_file;
        std::shared_ptr<const Document> document;
    };
    struct CachedFile {
        Stamp stamp;
        std::shared_ptr<const ResourceFile> file;
    };
    static Stamp stamp_of(const std::filesystem::path& path);
    Lookup<Document> build_document(const std::filesystem::path& base,
                                    const std::filesystem::path& override_file);

    std::filesystem::path root_;
    size_t max_file_bytes_;
    std::mutex mutex_;
    // Keyed by the files read, so the cache holds no more entries than the folder has files.
    std::map<std::string, CachedDocument> documents_;
    std::map<std::string, CachedFile> files_;
    size_t cached_file_bytes_ = 0;
};

}  // namespace studio_server
