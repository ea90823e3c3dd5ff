// The remote configuration: fetches the signed JSON document from the studio's server, proves
// the answer with the shared secret, caches the document and its metadata in the temporary
// directory and downloads the files it lists, revalidating each by its ETag. Every lookup has a
// default, so the game runs the same without any document; nothing here runs in the ftu flavour.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/http.hpp"

namespace engine {
class Console;
}
#include <nlohmann/json.hpp>

#include "game/lib/net_library.hpp"
#include "game/lib/subscribers.hpp"
#include "game/lib/table.hpp"
#include "game/store_records.hpp"

namespace makeover {

class AnalyticsLibrary;
class BuildIdentity;
struct BuildConfig;

class DynamicConfig {
  public:
    // Called with (document, metadata) after a new document was accepted.
    using ConfigProcessed = std::function<void(const Table& document, const Table& metadata)>;
    // Called with (file name, "success" or "failure") after a resource download.
    using ResourceDownloaded =
        std::function<void(const std::string& file_name, const std::string& result)>;

    static constexpr int64_t elapse_time_new_manual_request = 180;  // seconds
    static constexpr double resource_timeout_s = 30;

    DynamicConfig(const BuildIdentity& identity, const BuildConfig& build_config,
                  AnalyticsLibrary& analytics, NetLibrary& net_library, engine::Http& http,
                  std::string temp_dir, const engine::Console& console);

    const std::string config_url;
    std::optional<std::string> game_key, secret;  // absent until init found the store's record
    std::optional<Table> config;
    std::optional<Table> config_metadata;
    const std::string config_filename = "config.json";
    const std::string config_metadata_filename = "config_metadata.json";
    // Told after every accepted document and every resource download: first the hook (start-up
    // sets it through init), then every subscriber.
    ConfigProcessed on_config_processed_func;
    ResourceDownloaded on_resource_downloaded_func;
    Subscribers<const Table&, const Table&> config_processed_subscribers;
    Subscribers<const std::string&, const std::string&> resource_downloaded_subscribers;
    std::optional<int64_t> last_time_manually_reloaded;
    // The wall clock in whole seconds since 1970 (UTC); a test may put its own in.
    std::function<int64_t()> clock;

    void init(const AdConfig& ad_config, ConfigProcessed on_processed,
              ResourceDownloaded on_downloaded = {});
    void load_config();
    void request_config_timed();
    void request_config();
    // Upper-case hexadecimal SHA-256 of "<ticks>_<secret>_<key>".
    static std::string compute_request_hash(const std::string& ticks, const std::string& secret,
                                            const std::string& key);
    void server_response(const engine::HttpResponse& response);
    void process_config(const std::string& body, const std::string& ticks,
                        const std::string& config_hash, const std::string& security_hash);
    void download_resources(const Table& document, const Table& metadata);
    void resource_downloaded(const DownloadResult* result);
    void resource_download_failed(const DownloadEvent& event);

    // A member that is present answers itself (false included); a missing one the default.
    Table get_value(const std::string& key, Table default_value) const;
    Table get_rating_value(const std::string& key, Table default_value) const;
    Table get_platform_value(const std::string& key, Table default_value) const;
    std::optional<std::string> get_etag_value(const std::string& file_name) const;
    // Forgets a file's ETag and writes the metadata, so that the next download brings it whole.
    void reset_etag_value(const std::string& file_name);

    // The identity headers of a request to the studio's server (configuration and relay).
    engine::HttpHeaders identity_headers(const std::string& key, const std::string& ticks,
                                         const std::string& security_hash) const;
    // Document and metadata for the driver's dump (never the key or the secret).
    nlohmann::ordered_json dump() const;

  private:
    bool is_ftu() const;
    void log_event(const std::string& action, const Table& parameters = nullptr);
    void log_error(const std::string& action, const Table& parameters = nullptr);
    void save_metadata();
    void tell_resource_downloaded(const std::string& file_name, const std::string& result);
    void remove_dropped_resources(const Table& document, Table& metadata);
    std::string temp_dir() const;
    const BuildIdentity& identity_;
    AnalyticsLibrary& analytics_;
    NetLibrary& net_library_;
    engine::Http& http_;
    const std::string temp_dir_;
    const engine::Console& console_;
    engine::Lifeline life_;
};

}  // namespace makeover
