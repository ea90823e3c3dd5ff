/*
 * Starts downloads into one directory and sorts their answers. load_remote_image checks the name,
 * adds the ETag condition and hands the request to the HTTP client; the answer goes to
 * network_listener. There 200 and 304 lead to the success callback, other statuses to the failure
 * callback and analytics, and a network error to analytics alone.
 */
#include "game/lib/net_library.hpp"

#include <filesystem>

#include "engine/console.hpp"
#include "engine/files.hpp"
#include "game/lib/analytics_library.hpp"

namespace makeover {

NetLibrary::NetLibrary(AnalyticsLibrary& analytics, engine::Http& http, std::string temp_dir,
                       std::function<bool(std::string_view)> is_game_file,
                       const engine::Console& console)
    : analytics_(analytics),
      http_(http),
      temp_dir_(std::move(temp_dir)),
      is_game_file_(std::move(is_game_file)),
      console_(console) {}

bool NetLibrary::is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > max_file_name_bytes)
        return false;
    // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

bool NetLibrary::is_resource_file_name(std::string_view name) const {
    // Without an `is_game_file_` function only the plain name check applies; calling an empty one
    // would throw.
    return is_plain_file_name(name) && !(is_game_file_ && is_game_file_(name));
}

void NetLibrary::load_remote_image(const std::string& url, const std::string& file_name,
                                   const std::optional<std::string>& e_tag, double timeout_s,
                                   DownloadComplete on_complete, DownloadFailed on_failed) {
    // A refused name ends in a console line, and neither callback runs.
    if (!is_resource_file_name(file_name)) {
        console_.print("Download refused, not a resource file name: " + url);
        return;
    }
    const auto path = std::filesystem::path(temp_dir_) / file_name;
    engine::HttpHeaders headers;
    // The ETag stands for the file: once the system has cleaned the folder, a 304 would leave
    // nothing, so the file comes whole.
    if (e_tag && engine::open_regular_file(path.string()))
        headers.emplace_back("If-None-Match", *e_tag);
    // The answer may come after this object is gone; the handle then tests false and neither
    // callback runs.
    http_.download(
        url, headers, path.string(), timeout_s,
        [self = engine::Handle<NetLibrary>(this, life_), url, file_name,
         on_complete = std::move(on_complete),
         on_failed = std::move(on_failed)](const engine::HttpResponse& response) {
            if (self)
                self->network_listener({url, file_name, response}, on_complete, on_failed);
        },
        max_resource_bytes);
}

void NetLibrary::network_listener(const DownloadEvent& event, const DownloadComplete& on_complete,
                                  const DownloadFailed& on_failed) {
    auto& analytics = analytics_;
    const auto& response = event.response;
    // Neither callback hears of this case, so a caller must not count on one of them being run.
    if (response.network_error) {
        analytics.log_event("downloader", "network_error");
        return;
    }
    if (response.status == 200 || response.status == 304) {
        // The result lives only for this call: on_complete must copy what it wants to keep, not
        // the pointer.
        DownloadResult result{event.file_name, response.status, std::nullopt};
        if (const std::string* e_tag = response.header("ETag"))
            result.e_tag = *e_tag;
        if (on_complete)
            on_complete(&result);
        return;
    }
    if (on_failed)
        on_failed(event);
    analytics.log_event("downloader_error", "unknown_response_received",
                        {{"http_code", response.status}});
}

}  // namespace makeover
