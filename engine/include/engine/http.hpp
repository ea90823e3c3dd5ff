// Non-blocking HTTP GET and downloads; answers are delivered on the event thread from poll().
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    bool network_error = false;  // no answer, time-out, refused, bad address, cut transfer
    std::string error;           // description of the network error
    long status = 0;
    HttpHeaders headers;  // every answer header, names exactly as sent
    std::string body;     // requests only; empty for downloads
    // Value of the first header of this name in any case ("ETag", "Etag", "etag": header names
    // are case-insensitive, and HTTP/2 sends them all in lower case), or nullptr.
    const std::string* header(std::string_view name) const {
        for (auto& [k, v] : headers)
            if (same_header_name(k, name))
                return &v;
        return nullptr;
    }
    static bool same_header_name(std::string_view a, std::string_view b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [&](char x, char y) { return lower(x) == lower(y); });
    }
};

// Every call answers exactly once through its callback, from poll() only, unless the client is
// destroyed first. `timeout_s` bounds the whole transfer; zero or less means the client's default.
// `max_bytes` bounds the answer (the body, or the downloaded file): a longer one is a network
// error; zero means the client's own limit, which a larger value never exceeds.
class Http {
  public:
    virtual ~Http() = default;
    virtual void get(const std::string& url, const HttpHeaders& headers, double timeout_s,
                     std::function<void(const HttpResponse&)> on_done, size_t max_bytes = 0) = 0;
    // get() for a caller that reads at most the first `keep_bytes` of the body (0: only the
    // status and headers): the rest is read and dropped as it arrives. This default cuts the
    // body only once the answer is in; the real clients never hold more.
    virtual void get_keeping(const std::string& url, const HttpHeaders& headers, double timeout_s,
                             size_t keep_bytes, std::function<void(const HttpResponse&)> on_done) {
        get(url, headers, timeout_s,
            [keep_bytes, on_done = std::move(on_done)](const HttpResponse& response) {
                if (!on_done)
                    return;
                if (response.body.size() <= keep_bytes)
                    return on_done(response);
                HttpResponse cut = response;
                cut.body.resize(keep_bytes);
                on_done(cut);
            });
    }
    // Into `file_path`, replaced only by a complete 200 answer (written aside, then renamed).
    virtual void download(const std::string& url, const HttpHeaders& headers,
                          const std::string& file_path, double timeout_s,
                          std::function<void(const HttpResponse&)> on_done,
                          size_t max_bytes = 0) = 0;
    // Drives transfers and delivers finished answers, in arrival order.
    virtual void poll() = 0;
    // Transfers whose callback has not run yet.
    virtual size_t in_flight() const = 0;
};

}  // namespace engine
