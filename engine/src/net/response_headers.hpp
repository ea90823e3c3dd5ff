// Collects the headers of a transfer's final response from the raw lines libcurl hands over.
#pragma once

#include <string_view>

#include "engine/http.hpp"

namespace engine::net {

class ResponseHeaders {
  public:
    // One raw header line, with or without its line ending. A status line starts a new response,
    // so only the last response's headers are kept (redirects, interim answers).
    void add_line(std::string_view line);
    const HttpHeaders& headers() const { return headers_; }
    HttpHeaders take() { return std::move(headers_); }

  private:
    void continue_last(std::string_view text);
    HttpHeaders headers_;
};

}  // namespace engine::net
