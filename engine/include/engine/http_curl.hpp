// The HTTP client on libcurl's multi interface. Nothing blocks and no thread is started: poll()
// advances every transfer and calls the finished ones' callbacks, in the order they finished.
//
// - Only http and https URLs are fetched; https peers and host names are always verified.
// - HTTP/1.1 is used throughout, so answer header names keep the spelling the server gave them
//   (HTTP/2 would hand them over in lower case).
// - Redirects are followed (up to max_redirects); request headers go along only while the
//   redirect stays on the same scheme, host and port. Answers carry the final response's status
//   and headers.
// - A request header whose name is not a token or whose value holds CR, LF or NUL is never sent:
//   the request is answered with a network error.
// - A time-out of zero, below zero or not finite means default_timeout_s.
// - network_error answers carry status 0, no headers and no body.
// - An exception thrown by a callback leaves poll() once that transfer is fully closed; answers
//   not yet delivered stay queued and come with the next poll().
// - A callback may start new transfers; it may also destroy the client, after which poll()
//   returns at once. Destroying the client drops unfinished transfers without calling them.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/http.hpp"

namespace engine {

struct CurlHttpOptions {
    double default_timeout_s = 30;
    long max_redirects = 5;
    long max_host_connections = 6;  // more transfers to one host wait for a free connection
    size_t max_body_bytes = size_t{32} << 20;   // get(): a longer body is a network error
    size_t max_file_bytes = size_t{512} << 20;  // download(): a longer file is a network error
};

std::unique_ptr<engine::Http> make_curl_http();
std::unique_ptr<engine::Http> make_curl_http(const CurlHttpOptions& options);

}  // namespace engine
