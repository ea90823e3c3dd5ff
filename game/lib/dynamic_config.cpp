/*
 * Keeps a JSON configuration document and the resource files it lists, cached in the temporary
 * directory and refreshed from the server. init loads the cached document and its metadata, then
 * sends a signed request; the answer passes through server_response to process_config, which
 * checks its hash, replaces the document if it changed and starts the resource downloads. The
 * metadata holds the document's hash, an ETag per file and the names of the files written, and is
 * saved again as downloads finish or fail. Network callbacks hold a handle to this object, so an
 * answer that arrives after its end is dropped. Readers get values from memory, or their default
 * while there is no document.
 */
#include "game/lib/dynamic_config.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <set>

#include "engine/console.hpp"
#include "engine/json.hpp"
#include "game/build_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/net_library.hpp"
#include "game/lib/table_files.hpp"
#include "game/lib/tables.hpp"
#include "game/lib/text.hpp"

namespace makeover {

namespace {

const char* const category = "dynamic_config";
const char* const error_category = "dynamic_config_error";

// Gives an empty string for a table that is no object, a missing key or a value of another type,
// so the JSON library's throwing conversion is never reached.
std::string text_member(const Table& table, const std::string& key) {
    if (!table.is_object())
        return {};
    auto it = table.find(key);
    return it != table.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Table member_or(const std::optional<Table>& table, const std::string& key, Table default_value) {
    if (!table)
        return default_value;
    return get_value_with_fallback(*table, key, std::move(default_value));
}

// The document's object under `section`, or null.
Table section_of(const std::optional<Table>& config, const std::string& section) {
    Table value = member_or(config, section, nullptr);
    return value.is_object() ? value : Table();
}

// The ETag stored for a file in a metadata record.
std::optional<std::string> etag_in(const Table& metadata, const std::string& file_name) {
    // A missing table, a missing file or an entry that is not a string all count as having no
    // ETag.
    const Table etags = get_value_with_fallback(metadata, "resource_etags", nullptr);
    if (!etags.is_object())
        return std::nullopt;
    auto it = etags.find(file_name);
    if (it == etags.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// The metadata's ETag table, always an object.
Table& resource_etags(Table& metadata) {
    // The index operator adds a null entry when the key is absent, which the check below turns
    // into an object. It needs `metadata` to be an object or null, and the answer refers into it,
    // so callers change the record itself.
    Table& etags = metadata["resource_etags"];
    if (!etags.is_object())
        etags = Table::object();
    return etags;
}

// The metadata's list of the files the downloader wrote, always an array.
Table& resource_files(Table& metadata) {
    // Like resource_etags, this repairs a missing or wrongly typed entry in place and answers a
    // reference into the record.
    Table& files = metadata["resource_files"];
    if (!files.is_array())
        files = Table::array();
    return files;
}

// Removes every entry equal to the name; a list without it stays as it is.
void erase_name(Table& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), Table(name)), list.end());
}

}  // namespace

DynamicConfig::DynamicConfig(const BuildIdentity& identity, const BuildConfig& build_config,
                             AnalyticsLibrary& analytics, NetLibrary& net_library,
                             engine::Http& http, std::string temp_dir,
                             const engine::Console& console)
    : config_url(build_config.server_scheme + "://" + build_config.server_host + "/api/config"),
      clock([] { return int64_t(std::time(nullptr)); }),
      identity_(identity),
      analytics_(analytics),
      net_library_(net_library),
      http_(http),
      temp_dir_(std::move(temp_dir)),
      console_(console) {}

bool DynamicConfig::is_ftu() const {
    return identity_.is_ftu();
}

std::string DynamicConfig::temp_dir() const {
    return temp_dir_;
}

void DynamicConfig::log_event(const std::string& action, const Table& parameters) {
    analytics_.log_event(category, action, parameters);
}

void DynamicConfig::log_error(const std::string& action, const Table& parameters) {
    analytics_.log_event(error_category, action, parameters);
}

void DynamicConfig::init(const AdConfig& ad_config, ConfigProcessed on_processed,
                         ResourceDownloaded on_downloaded) {
    // Returns before the key, the secret and the callbacks are stored and before the cache is
    // read, so readers get their defaults.
    if (is_ftu())
        return;
    on_config_processed_func = std::move(on_processed);
    on_resource_downloaded_func = std::move(on_downloaded);
    const std::string& store = identity_.store;
    auto record = ad_config.find(store);
    // A store without a record gets no key from this call and its cached document is not loaded
    // either.
    if (record == ad_config.end()) {
        log_error("initialization_failed_missing_configuration", {{"store", store}});
        return;
    }
    game_key = trim_string(record->second.game_key);
    secret = trim_string(record->second.secret);
    // The cache is read before the request goes out, so that the answer can be compared with the
    // hash of the document already held.
    load_config();
    request_config_timed();
}

void DynamicConfig::load_config() {
    // Only objects are documents and metadata; anything else counts as unreadable.
    auto read_object = [this](const std::string& name) -> std::optional<Table> {
        auto table = load_file(temp_dir(), name);
        if (table && !table->is_object()) {
            console_.print("Cached file is not a JSON object: " + name);
            table.reset();
        }
        return table;
    };
    // The two files are read independently and either may be missing or unreadable. process_config
    // takes the server's document as changed when one of them is absent.
    config_metadata = read_object(config_metadata_filename);
    config = read_object(config_filename);
    if (config_metadata)
        log_event("loaded_config");
    if (config)
        log_event("config_file_exists", {{"num_entries_top_level", config->size()}});
}

void DynamicConfig::request_config_timed() {
    // Without the store's key nothing is requested for the whole run.
    if (is_ftu() || !game_key)
        return;
    const int64_t now = clock();
    // The limit itself is still refused: after a request at second 1000 and with a limit of 60,
    // second 1060 is too early and 1061 is accepted. The first call has no earlier time and
    // passes.
    if (last_time_manually_reloaded &&
        now - *last_time_manually_reloaded <= elapse_time_new_manual_request)
        return;
    // Noted before the request and whatever becomes of it, so a failed request also uses up the
    // waiting time.
    last_time_manually_reloaded = now;
    request_config();
}

void DynamicConfig::request_config() {
    // This method sets no limit on how often it is called; request_config_timed does that.
    if (is_ftu() || !game_key || !secret)
        return;
    // The clock is read once, because the header and the hash must carry the same ticks for the
    // server to arrive at the same hash.
    const std::string ticks = std::to_string(clock());
    const std::string hash = compute_request_hash(ticks, *secret, *game_key);
    http_.get(
        config_url, identity_headers(*game_key, ticks, hash), 0,
        [self = engine::Handle<DynamicConfig>(this, life_)](const engine::HttpResponse& r) {
            if (self)
                self->server_response(r);
        },
        NetLibrary::max_answer_bytes);
    log_event("download_config", {{"game_key", *game_key},
                                  {"game_version", identity_.version},
                                  {"ticks", ticks},
                                  {"security_hash", hash}});
}

engine::HttpHeaders DynamicConfig::identity_headers(const std::string& key,
                                                    const std::string& ticks,
                                                    const std::string& security_hash) const {
    const auto& h = identity_;
    // The last three headers ask caches on the way not to answer from a stored copy: the expiry
    // lies in the past.
    return {{"req_game_key", key},
            {"req_game_version", h.version},
            {"req_ticks", ticks},
            {"req_build", h.build},
            {"req_store", h.store},
            {"req_device_id", h.device_id},
            {"req_security_hash", security_hash},
            {"Cache-Control", "no-cache, no-store, must-revalidate"},
            {"Pragma", "no-cache"},
            {"Expires", "Sat, 12 Oct 2005 05:00:00 GMT"}};
}

std::string DynamicConfig::compute_request_hash(const std::string& ticks, const std::string& secret,
                                                const std::string& key) {
    // Requests and answers share this form, the three parts joined by underscores: a request puts
    // the game key last, an answer its configuration hash. A change to the order or the separator
    // must be made on the server too.
    const std::string text = ticks + "_" + secret + "_" + key;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr))
        return {};
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of each byte comes first, so 0xAF becomes "AF" and a SHA-256 digest
        // becomes 64 upper-case digits.
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xf];
    }
    return hex;
}

void DynamicConfig::server_response(const engine::HttpResponse& response) {
    if (response.network_error) {
        log_error("network_error");
        return;
    }
    const std::string* config_hash = response.header("resp_config_hash");
    const std::string* security_hash = response.header("resp_security_hash");
    const std::string* ticks = response.header("resp_ticks");
    // A header that did not come is a null pointer. All three and a body are needed before
    // anything is dereferenced, and the document held so far stays in use when one is missing.
    if (!config_hash || !security_hash || !ticks || response.body.empty()) {
        log_error("process_config_error", {{"config", response.body}});
        return;
    }
    process_config(response.body, *ticks, *config_hash, *security_hash);
}

void DynamicConfig::process_config(const std::string& body, const std::string& ticks,
                                   const std::string& config_hash,
                                   const std::string& security_hash) {
    // The hash is worked out again from the answer's own ticks and configuration hash with the
    // local secret. The comparison is exact, so the server has to send upper-case digits as well.
    if (!secret || compute_request_hash(ticks, *secret, config_hash) != security_hash) {
        log_error("config_rejected_hash_mismatch");
        return;
    }
    // Without a document in memory (its file was lost) the answer's body is needed as well.
    const bool changed = !config || !config_metadata || !config_metadata->contains("config_hash") ||
                         text_member(*config_metadata, "config_hash") != config_hash;
    // The resources are still gone through with an unchanged document, so a download that failed
    // earlier gets another try. The configuration callbacks are not run, as there is nothing new
    // to read.
    if (!changed) {
        download_resources(*config, *config_metadata);
        log_event("config_has_not_changed");
        return;
    }
    // Nested too deeply counts as not JSON: no walk over the document may overflow the stack.
    std::optional<Table> parsed = engine::parse_json<Table>(body);
    // A document is an object; anything else would leave its readers nothing to read.
    if (!parsed || !parsed->is_object()) {
        log_error("cant_parse_config_json");
        return;
    }
    // The new record is built aside, so the document and metadata in use stay untouched until the
    // answer has been parsed.
    Table metadata = Table::object();
    metadata["ticks"] = ticks;
    metadata["config_hash"] = config_hash;
    // The ETags and the file list are copied over from the old record: without them unchanged
    // files would be fetched in full, and files no longer listed could not be found for removal.
    metadata["resource_etags"] =
        config_metadata ? resource_etags(*config_metadata) : Table::object();
    metadata["resource_files"] =
        config_metadata ? resource_files(*config_metadata) : Table::array();
    config = std::move(*parsed);
    // Done before the metadata is saved, so the record on disk no longer names the removed files.
    remove_dropped_resources(*config, metadata);
    config_metadata = std::move(metadata);
    // The document is written before its metadata: if the game ends between the two, the old hash
    // is still on disk and the next answer counts as changed. A failed write is only printed, and
    // this run goes on with the document in memory.
    if (!save_file(temp_dir(), config_filename, *config))
        console_.print("Cannot write " + config_filename);
    save_metadata();
    log_event("saved_config");
    download_resources(*config, *config_metadata);
    // A copy is called, so the callback may set another one in its place while it runs.
    if (auto processed = on_config_processed_func)
        processed(*config, *config_metadata);
    config_processed_subscribers(*config, *config_metadata);
}

// The files of resources the new document no longer lists, among those the downloader wrote,
// are deleted and forgotten; no other file of the temporary directory is touched.
void DynamicConfig::remove_dropped_resources(const Table& document, Table& metadata) {
    const Table resources = get_value_with_fallback(document, "resources", nullptr);
    // The names are gathered into a set of their own, because the loop below erases from both
    // tables they come from; a name found in both is handled once. With "a" and "b" written and
    // only "b" listed, "a" is removed.
    std::set<std::string> written;
    for (const auto& name : resource_files(metadata))
        if (name.is_string())
            written.insert(name.get<std::string>());
    for (const auto& [name, e_tag] : resource_etags(metadata).items())
        written.insert(name);  // also the downloads of versions that kept no list
    for (const std::string& name : written) {
        // A document without a "resources" object lists nothing, so everything written earlier is
        // dropped.
        if (resources.is_object() && resources.contains(name))
            continue;
        resource_etags(metadata).erase(name);
        erase_name(resource_files(metadata), name);
        // A name that fails the check has already been forgotten above, but no file is deleted for
        // it.
        if (!net_library_.is_resource_file_name(name))
            continue;
        // With an error code the removal does not throw, and a file that is already gone simply
        // gives false.
        std::error_code ec;
        if (std::filesystem::remove(std::filesystem::path(temp_dir()) / name, ec))
            console_.print("Removed " + name + ", which the configuration no longer lists");
    }
}

void DynamicConfig::save_metadata() {
    if (config_metadata && !save_file(temp_dir(), config_metadata_filename, *config_metadata))
        console_.print("Cannot write " + config_metadata_filename);
}

void DynamicConfig::download_resources(const Table& document, const Table& metadata) {
    log_event("downloading_resources");
    const Table resources = get_value_with_fallback(document, "resources", nullptr);
    if (!resources.is_object())
        return;
    auto self = engine::Handle<DynamicConfig>(this, life_);
    // A bad entry is skipped by itself; the entries after it are still downloaded.
    for (const auto& [file_name, url] : resources.items()) {
        // The key becomes a path in the temporary directory and comes from the network: it may
        // name no file of the game's own.
        if (!net_library_.is_resource_file_name(file_name)) {
            log_error("invalid_resource_name", {{"file_name", file_name}});
            continue;
        }
        if (!url.is_string()) {
            console_.print("Resource without an address: " + file_name);
            continue;
        }
        // The stored ETag goes with the request, so the server can answer 304 for a file that has
        // not changed.
        net_library_.load_remote_image(
            url.get<std::string>(), file_name, etag_in(metadata, file_name), resource_timeout_s,
            [self](const DownloadResult* result) {
                if (self)
                    self->resource_downloaded(result);
            },
            [self](const DownloadEvent& event) {
                if (self)
                    self->resource_download_failed(event);
            });
    }
}

void DynamicConfig::resource_downloaded(const DownloadResult* result) {
    if (!result) {
        log_error("response was nil");
        return;
    }
    if (!config_metadata) {
        log_error("meta_data was nil");
        return;
    }
    // Neither the callback nor the subscribers hear of such an answer, as no new file was written.
    if (result->response_code != 200)
        return;  // 304: the file and its ETag stay as they were
    Table& etags = resource_etags(*config_metadata);
    // An answer without an ETag removes the old one, which described the previous file and would
    // not fit the new contents.
    if (result->e_tag)
        etags[result->file_name] = *result->e_tag;
    else
        etags.erase(result->file_name);
    Table& files = resource_files(*config_metadata);
    // A file downloaded again is already in the list and is not added twice.
    if (std::find(files.begin(), files.end(), Table(result->file_name)) == files.end())
        files.push_back(result->file_name);
    // Saved after each file, so the downloads finished so far are remembered if the game ends
    // before the rest.
    save_metadata();
    tell_resource_downloaded(result->file_name, "success");
}

void DynamicConfig::resource_download_failed(const DownloadEvent& event) {
    if (event.url.empty())
        return;
    // The event carries only the address here, so the file name is its last piece: "img/lips.png"
    // gives "lips.png". An address without a slash is ignored.
    const auto pieces = split(event.url, "/");
    if (pieces.size() <= 1)
        return;
    const std::string& file_name = pieces.back();
    if (config_metadata) {
        // With the ETag forgotten, the next request for this file cannot be answered with 304 and
        // brings it in full.
        resource_etags(*config_metadata).erase(file_name);
        save_metadata();
    }
    tell_resource_downloaded(file_name, "failure");
}

void DynamicConfig::tell_resource_downloaded(const std::string& file_name,
                                             const std::string& result) {
    // The single callback given to init hears first, then the subscribers, both with "success" or
    // "failure". It is copied for the call, as in process_config.
    if (auto downloaded = on_resource_downloaded_func)
        downloaded(file_name, result);
    resource_downloaded_subscribers(file_name, result);
}

Table DynamicConfig::get_value(const std::string& key, Table default_value) const {
    return member_or(config, key, std::move(default_value));
}

Table DynamicConfig::get_rating_value(const std::string& key, Table default_value) const {
    // Looks one level down, in the document's "rating" object; a missing section, or one that is
    // no object, is passed on as a null table.
    return get_value_with_fallback(section_of(config, "rating"), key, std::move(default_value));
}

Table DynamicConfig::get_platform_value(const std::string& key, Table default_value) const {
    return get_value_with_fallback(section_of(config, "platform"), key, std::move(default_value));
}

std::optional<std::string> DynamicConfig::get_etag_value(const std::string& file_name) const {
    return config_metadata ? etag_in(*config_metadata, file_name) : std::nullopt;
}

void DynamicConfig::reset_etag_value(const std::string& file_name) {
    // Written at once: the game may end before any download rewrites the metadata.
    if (config_metadata && resource_etags(*config_metadata).erase(file_name) > 0)
        save_metadata();
}

nlohmann::ordered_json DynamicConfig::dump() const {
    // A part that is not loaded shows as null, so the dump always has both keys.
    return {{"config", config ? *config : Table()},
            {"config_metadata", config_metadata ? *config_metadata : Table()}};
}

}  // namespace makeover
