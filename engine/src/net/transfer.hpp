// One GET on its own libcurl easy handle: collects the final response's headers and either keeps
// the body in memory or writes it aside for the target file.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "curl_handles.hpp"
#include "engine/files.hpp"
#include "engine/http_curl.hpp"
#include "response_headers.hpp"

namespace engine::net {

struct TransferRequest {
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> file_path;  // a download when set
    double timeout_s = 0;
    size_t max_bytes = 0;               // zero: the client's limit
    size_t keep_body_bytes = SIZE_MAX;  // the rest of a longer body is dropped as it arrives
};

class Transfer {
  public:
    Transfer(TransferRequest request, const CurlHttpOptions& options);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Empty when the handle is ready to run; else why the request cannot be made.
    const std::string& setup_error() const { return setup_error_; }
    CURL* handle() const { return easy_.get(); }

    // After a hop finished without error: points the handle at the redirect target and answers
    // true, or answers false when this response is the final one. Detached from the multi handle.
    bool redirect();
    // The answer once the last hop finished; a complete 200 download is moved onto its file.
    HttpResponse finish(CURLcode result);

  private:
    static size_t on_header(char* data, size_t size, size_t count, void* self);
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    size_t take_body(const char* data, size_t size);
    bool setup();
    bool same_origin(const char* target) const;
    long status() const;
    std::string describe(CURLcode result) const;

    const CurlHttpOptions& options_;
    TransferRequest request_;
    EasyHandle easy_;
    std::chrono::steady_clock::time_point started_;
    long timeout_ms_;
    HeaderList header_list_;
    ResponseHeaders response_headers_;
    std::string body_;
    size_t received_ = 0;
    std::optional<AtomicFile> file_;
    long redirects_ = 0;
    std::string setup_error_;
    std::string body_error_;
    char curl_error_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::net
