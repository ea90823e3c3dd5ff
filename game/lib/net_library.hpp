// Downloads of remote files into the temporary directory, revalidated with their ETags; each
// download answers the callbacks it was started with. It also sets the bounds of every network
// answer the game takes in.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/handle.hpp"
#include "engine/http.hpp"

namespace engine {
class Console;
}

namespace makeover {

class AnalyticsLibrary;

// A download answered with 200 or 304.
struct DownloadResult {
    std::string file_name;  // the local file name of the download
    long response_code = 0;
    std::optional<std::string> e_tag;  // the answer's "ETag" header
};

// A finished download as the HTTP client answered it.
struct DownloadEvent {
    std::string url;
    std::string file_name;
    engine::HttpResponse response;
};

class NetLibrary {
  public:
    // The one place where network answers are bounded: a longer one is a failure.
    static constexpr size_t max_answer_bytes = size_t{1} << 20;    // configuration, relay
    static constexpr size_t max_resource_bytes = size_t{8} << 20;  // one downloaded file
    // Longest name a file system takes for one path component.
    static constexpr size_t max_file_name_bytes = 255;

    using DownloadComplete = std::function<void(const DownloadResult*)>;
    using DownloadFailed = std::function<void(const DownloadEvent&)>;

    // `is_game_file`: whether a name is that of a file the game itself keeps in `temp_dir`.
    NetLibrary(AnalyticsLibrary& analytics, engine::Http& http, std::string temp_dir,
               std::function<bool(std::string_view)> is_game_file, const engine::Console& console);

    // Fetches `url` into the temporary directory under `file_name`, sending "If-None-Match" only
    // with an ETag and while that file is there to be kept. A name that is no resource file name
    // is never fetched.
    void load_remote_image(const std::string& url, const std::string& file_name,
                           const std::optional<std::string>& e_tag, double timeout_s,
                           DownloadComplete on_complete, DownloadFailed on_failed);
    void network_listener(const DownloadEvent& event, const DownloadComplete& on_complete,
                          const DownloadFailed& on_failed);

    // A name from the network that may become a path in the temporary directory: not empty,
    // not "." or "..", no "/" or "\\", no NUL or other control character, at most 255 bytes.
    static bool is_plain_file_name(std::string_view name);
    // A name a downloaded resource may have: a plain file name that is none of the game's own
    // files in the temporary directory (its settings, cached configuration, pictures).
    bool is_resource_file_name(std::string_view name) const;

  private:
    AnalyticsLibrary& analytics_;
    engine::Http& http_;
    const std::string temp_dir_;
    std::function<bool(std::string_view)> is_game_file_;
    const engine::Console& console_;
    engine::Lifeline life_;
};

}  // namespace makeover
