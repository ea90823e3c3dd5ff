// The server's request parser: whatever bytes a client sends, read as a connection reads them.
// Each input is read twice, whole and in pieces as they might arrive from the network, with the
// server's limits and with small ones; both readings must come to the same answer (the same
// request, or a refusal), and a request that is read must keep every limit and be a sound
// request. Requests pipelined behind a kept-alive one are read in turn.
//
// Its seeds (tests/data/http-requests) are connections recorded byte for byte at the server: the
// game's own (the configuration, icons fetched and revalidated, invitations, one of them to an
// address outside ASCII), the same passed on by HAProxy, and the balancer's health checks; and,
// as found_*, the inputs this fuzzer found faults with, kept so that every run reads them again.
#include <string>
#include <string_view>

#include "fuzz_loop.hpp"
#include "http_parser.hpp"
#include "text_checks.hpp"

namespace {

void require(bool kept, const char* promise) {
    if (!kept)
        fuzz::fail(promise);
}

using studio_server::RequestLimits;
using studio_server::RequestParser;

constexpr int max_pipelined = 16;

struct Reading {
    int error = 0;
    bool done = false, keep_alive = false, expects_continue = false;
    size_t consumed = 0;
    studio_server::Request request;
};

// The connection's body limit: the default one, or a route's own (a larger one for posts).
RequestParser::BodyLimit route_limit(const RequestLimits& limits) {
    return [limits](const studio_server::Request& head) {
        return head.method == "POST" ? limits.body_bytes * 2 : limits.body_bytes;
    };
}

Reading finish(RequestParser& parser, size_t consumed) {
    Reading r{parser.error(),
              parser.done(),
              parser.keep_alive(),
              parser.expects_continue(),
              consumed,
              {}};
    if (r.done)
        r.request = parser.take();
    return r;
}

Reading read_whole(std::string_view bytes, const RequestLimits& limits) {
    RequestParser parser(limits, route_limit(limits));
    const size_t consumed = parser.feed(bytes);
    require(consumed <= bytes.size(), "takes no more than it is given");
    return finish(parser, consumed);
}

// As the connection does: what arrives is appended to what the parser has not taken yet. `then`
// arrives after the bytes, in a piece of its own.
Reading read_in_pieces(std::string_view bytes, const RequestLimits& limits,
                       std::string_view then = {}) {
    RequestParser parser(limits, route_limit(limits));
    std::string waiting;
    size_t consumed = 0;
    uint32_t state = uint32_t(bytes.size()) * 2654435761u + 1;
    for (size_t at = 0; at < bytes.size() && !parser.done() && !parser.error();) {
        state = state * 1103515245u + 12345u;
        const size_t piece = 1 + (state >> 16) % 97;
        waiting.append(bytes.substr(at, piece));
        at += piece;
        const size_t taken = parser.feed(waiting);
        require(taken <= waiting.size(), "takes no more than it is given");
        waiting.erase(0, taken);
        consumed += taken;
    }
    if (!then.empty() && !parser.done() && !parser.error()) {
        waiting.append(then);
        consumed += parser.feed(waiting);
    }
    return finish(parser, consumed);
}

bool known_status(int error) {
    return error == 0 || error == 400 || error == 413 || error == 431;
}

bool same(const studio_server::Request& a, const studio_server::Request& b) {
    return a.method == b.method && a.target == b.target && a.path == b.path && a.query == b.query &&
           a.version == b.version && a.headers.fields() == b.headers.fields() && a.body == b.body;
}

// The header's field lines as sent, line ends included (the request line and the blank line
// after them left out).
std::string_view header_fields(std::string_view raw) {
    const size_t line_end = raw.find("\r\n");
    const size_t end = raw.find("\r\n\r\n");
    return end == line_end ? std::string_view() : raw.substr(line_end + 2, end - line_end);
}

size_t lines_in(std::string_view text) {
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2))
        ++n;
    return n;
}

// A request the parser hands to the routes.
void check_request(const Reading& r, std::string_view raw, const RequestLimits& limits) {
    const studio_server::Request& q = r.request;
    const size_t body_limit = q.method == "POST" ? limits.body_bytes * 2 : limits.body_bytes;
    std::string path, query;
    // Every field the routes see was sent in the header, none after the body.
    const std::string_view fields = header_fields(raw);
    require(!q.method.empty(), "a method");
    require(q.target.size() <= limits.request_line_bytes, "the request line's limit");
    require(q.headers.size() <= limits.headers, "the limit of fields");
    require(q.headers.size() <= lines_in(fields), "no field but those of the header");
    // The head's limit is the two together: a short request line leaves its room to the fields.
    require(raw.find("\r\n\r\n") + 4 <= limits.request_line_bytes + limits.header_bytes + 4,
            "the head's limit");
    require(q.body.size() <= body_limit, "the body's limit");
    require(q.version == 10 || q.version == 11, "HTTP/1.0 or 1.1");
    require(
        studio_server::decode_target(q.target, path, query) && path == q.path && query == q.query,
        "the path and query of the target");
    require(studio_server::is_valid_utf8(q.path) && !studio_server::has_control_character(q.path) &&
                studio_server::is_plain_path(q.path),
            "a plain UTF-8 path");
    require(r.consumed <= raw.size(), "takes no more than it is given");
    for (const auto& [name, value] : q.headers)
        require(studio_server::is_valid_utf8(name) && studio_server::is_valid_utf8(value) &&
                    !studio_server::has_control_character(name) &&
                    !studio_server::has_control_character(value),
                "fields of UTF-8 text");
}

void read_all(std::string_view bytes, const RequestLimits& limits) {
    for (int n = 0; n < max_pipelined && !bytes.empty(); ++n) {
        const Reading whole = read_whole(bytes, limits);
        const Reading pieces = read_in_pieces(bytes, limits);
        // A fault one reading meets may leave the other waiting for more: Beast reads a head in
        // pieces once its blank line has arrived, and a chunk extension to the end of what it
        // has. The waiting one must refuse once the head's end, or its room, has arrived.
        const std::string more =
            "\r\n\r\n" + std::string(limits.request_line_bytes + limits.header_bytes + 8, 'x');
        if (whole.error != 0 && pieces.error == 0 && !pieces.done) {
            require(read_in_pieces(bytes, limits, more).error != 0,
                    "a request refused whole is refused in pieces once more arrives");
            return;
        }
        if (pieces.error != 0 && whole.error == 0 && !whole.done) {
            require(read_whole(std::string(bytes) + more, limits).error != 0,
                    "a request refused in pieces is refused whole once more arrives");
            return;
        }
        // Refused alike; the status may differ when a request has more than one fault (a long
        // line is 431 whole and may be 400 in pieces when its version is broken early on).
        require((whole.error != 0) == (pieces.error != 0), "refused whole and in pieces alike");
        require(whole.done == pieces.done, "done whole and in pieces alike");
        require(known_status(whole.error) && known_status(pieces.error),
                "a status of 400, 413 or 431");
        if (!whole.done)
            return;
        require(whole.consumed == pieces.consumed, "as many bytes taken whole and in pieces");
        require(whole.keep_alive == pieces.keep_alive &&
                    whole.expects_continue == pieces.expects_continue &&
                    same(whole.request, pieces.request),
                "the same request whole and in pieces");
        check_request(whole, bytes, limits);
        if (!whole.keep_alive)
            return;
        bytes.remove_prefix(whole.consumed);
    }
}

}  // namespace

// What clients other than the game send: pipelined and chunked requests, a body that waits
// for "100 Continue", the balancer's check.
std::vector<std::string> fuzz::extra_seeds() {
    return {
        "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\nGET /healthz HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /collect HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5;name=v\r\nhello\r\n0\r\nTrailer: t\r\n\r\n",
        "POST /collect HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"
        "abcd",
        "GET /files/k/a%20b.png?x=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
        "GET /api/config HTTP/1.1\r\nX-Forwarded-For: 10.0.0.1, 192.0.2.7\r\nreq_build: \r\n\r\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // parse_request is the whole reading with the server's own limits.
    const studio_server::ParsedRequest parsed = studio_server::parse_request(bytes);
    require(parsed.consumed <= size, "takes no more than it is given");
    require(!parsed.complete || parsed.error == 0, "no status once complete");
    read_all(bytes, RequestLimits{});
    read_all(bytes, RequestLimits{64, 256, 8, 128});
    return 0;
}
