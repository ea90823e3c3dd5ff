// Reading one HTTP/1.x request from bytes as they arrive, with every limit applied while reading:
// a request line, header or body past its limit stops the parse at once with the status to
// answer, so no request makes the server hold more than its limits. No socket is involved; the
// connection (or a fuzzer, or a test) hands in the bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "http_message.hpp"

namespace studio_server {

struct RequestLimits {
    size_t request_line_bytes = 8192;
    // The header fields together, line ends included; a request line shorter than its limit
    // leaves its room to them.
    size_t header_bytes = 16384;
    size_t headers = 64;        // header fields
    size_t body_bytes = 65536;  // unless the route allows another
};

class RequestParser {
  public:
    // The body limit of the route a request's head leads to (the default limit without one).
    using BodyLimit = std::function<size_t(const Request& head)>;

    explicit RequestParser(const RequestLimits& limits, BodyLimit body_limit = {});
    ~RequestParser();
    RequestParser(const RequestParser&) = delete;
    RequestParser& operator=(const RequestParser&) = delete;

    // Takes what it can of `bytes`, which are every byte not yet taken (the caller keeps the
    // rest and hands it in again with more). Bytes after a complete request are left for the
    // next one. Nothing is taken once the request is complete or has failed.
    size_t feed(std::string_view bytes);

    bool header_done() const;
    bool done() const;
    // 0 while the request is sound; else the status to answer before closing: 400 for a
    // malformed request, 413 for a body over its limit, 431 for a request line or header over
    // theirs.
    int error() const;
    // After the header: whether the client waits for "100 Continue" before it sends the body,
    // and whether the connection may carry another request afterwards.
    bool expects_continue() const;
    bool keep_alive() const;
    // The request once done() (its head alone once header_done()).
    const Request& request() const;
    Request take();
    // Ready for the next request on the same connection.
    void reset();

  private:
    class Impl;
    RequestLimits limits_;
    BodyLimit body_limit_;
    std::unique_ptr<Impl> impl_;
};

struct ParsedRequest {
    int error = 0;          // as RequestParser::error()
    bool complete = false;  // a whole request was read
    size_t consumed = 0;    // bytes it took up
    Request request;
};

// The first request in `bytes`, read as a connection reads it.
ParsedRequest parse_request(std::string_view bytes, const RequestLimits& limits = {});

// The path of a request target ("/a%20b?x" gives "/a b"), or nothing when the target is not a
// path or its percent-encoding is broken.
bool decode_target(std::string_view target, std::string& path, std::string& query);

}  // namespace studio_server
