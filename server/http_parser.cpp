// Boost.Beast's HTTP parser, driven through its callbacks so that fields, the head and the body
// land in the server's own Request as they are read, and each limit is checked on the way.
#include "http_parser.hpp"

// GCC 12 takes boost::optional's empty state inside Beast's parser for uninitialised memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <limits>

#include "text_checks.hpp"

namespace studio_server {

namespace http = boost::beast::http;
using boost::beast::error_code;
using boost::beast::string_view;

namespace {

int status_of(const error_code& ec) {
    if (!ec)
        return 0;
    if (ec == http::error::header_limit)
        return 431;
    if (ec == http::error::body_limit)
        return 413;
    return 400;
}

}  // namespace

bool decode_target(std::string_view target, std::string& path, std::string& query) {
    if (target.empty() || target.front() != '/')
        return false;
    const size_t mark = target.find('?');
    const std::string_view raw = target.substr(0, mark);
    query = mark == std::string_view::npos ? "" : std::string(target.substr(mark + 1));
    path.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            path += raw[i];
            continue;
        }
        const int high = i + 2 < raw.size() ? hex_digit(raw[i + 1]) : -1;
        const int low = i + 2 < raw.size() ? hex_digit(raw[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        path += char(high * 16 + low);
        i += 2;
    }
    return true;
}

class RequestParser::Impl final : public http::basic_parser<true> {
  public:
    Impl(const RequestLimits& limits, BodyLimit body_limit)
        : limits_(limits), body_limit_for_(std::move(body_limit)) {
        setup();
    }

    void setup() {
        header_limit(std::uint32_t(head_limit()));
        // Checked here, against the route's own limit. (Beast's "none" would refuse every
        // Content-Length: it compares the length with the empty optional.)
        body_limit(std::numeric_limits<std::uint64_t>::max());
        // One element (the head, a chunk line, a piece of the body) at a time, so that feed()
        // gives each the room it may take.
        eager(false);
    }

    size_t head_limit() const { return limits_.request_line_bytes + limits_.header_bytes + 4; }

    size_t feed(std::string_view bytes) {
        if (failed_ || is_done())
            return 0;
        // Until Beast has taken the request line, the bytes start with it.
        if (!is_header_done() && head_taken_ == 0 && request_line_too_long(bytes)) {
            failed_ = 431;
            return 0;
        }
        size_t taken = 0;
        while (!is_done()) {
            // Beast takes the fields it has whole and measures its header limit in each buffer
            // alone, so a header that arrives in pieces is measured here: Beast never sees past
            // the head's limit counted from the request's first byte. After the head, a chunk
            // line (or the last chunk with its trailer) must end within the header's limit.
            const bool in_head = !is_header_done();
            size_t room = std::numeric_limits<size_t>::max();
            if (in_head)
                room = head_limit() - head_taken_;
            else if (chunked())
                room = limits_.header_bytes + 1;
            const size_t left = bytes.size() - taken;
            const bool clamped = left >= room;
            error_code ec;
            const size_t n =
                put(boost::asio::const_buffer(bytes.data() + taken, std::min(left, room)), ec);
            taken += n;
            if (in_head && !is_header_done())
                head_taken_ += n;
            if (ec == http::error::need_more) {
                if (clamped)
                    failed_ = is_header_done() ? 400 : 431;
                break;
            }
            if (ec) {
                failed_ = status_of(ec);
                break;
            }
            if (n == 0)
                break;
        }
        return taken;
    }

    bool request_line_too_long(std::string_view bytes) const {
        const size_t scan = std::min(bytes.size(), limits_.request_line_bytes + 2);
        const size_t end = bytes.substr(0, scan).find('\n');
        return end == std::string_view::npos ? bytes.size() > limits_.request_line_bytes + 1
                                             : end > limits_.request_line_bytes + 1;
    }

    Request request_;
    int failed_ = 0;
    size_t head_taken_ = 0;  // bytes of the head Beast took before it had the whole head

  private:
    void on_request_impl(http::verb, string_view method, string_view target, int version,
                         error_code& ec) override {
        request_.method.assign(method.data(), method.size());
        request_.target.assign(target.data(), target.size());
        request_.version = unsigned(version);
        const std::string_view t(target.data(), target.size());
        if (!decode_target(t, request_.path, request_.query) || !is_valid_utf8(request_.path) ||
            has_control_character(request_.path) || !is_plain_path(request_.path))
            ec = http::error::bad_target;
    }
    void on_response_impl(int, string_view, int, error_code&) override {}
    void on_field_impl(http::field, string_view name, string_view value, error_code& ec) override {
        // Trailer fields after a chunked body are dropped: a field the routes trust (one the
        // balancer sets, say) must not arrive after the header it was checked in.
        if (is_header_done())
            return;
        const std::string_view n(name.data(), name.size()), v(value.data(), value.size());
        if (request_.headers.size() >= limits_.headers) {
            ec = http::error::header_limit;
            return;
        }
        if (!is_valid_utf8(n) || !is_valid_utf8(v) || has_control_character(n) ||
            has_control_character(v)) {
            ec = http::error::bad_value;
            return;
        }
        request_.headers.add(std::string(n), std::string(v));
    }
    void on_header_impl(error_code&) override {
        body_limit_ = body_limit_for_ ? body_limit_for_(request_) : limits_.body_bytes;
    }
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) override {
        if (length && *length > body_limit_)
            ec = http::error::body_limit;
        else if (length)
            request_.body.reserve(size_t(*length));
    }
    size_t on_body_impl(string_view body, error_code& ec) override {
        if (request_.body.size() + body.size() > body_limit_) {
            ec = http::error::body_limit;
            return 0;
        }
        request_.body.append(body.data(), body.size());
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t size, string_view, error_code& ec) override {
        if (size > body_limit_ - request_.body.size())
            ec = http::error::body_limit;
    }
    size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) override {
        return on_body_impl(body, ec);
    }
    void on_finish_impl(error_code&) override {}

    RequestLimits limits_;
    BodyLimit body_limit_for_;
    size_t body_limit_ = 0;
};

RequestParser::RequestParser(const RequestLimits& limits, BodyLimit body_limit)
    : limits_(limits),
      body_limit_(std::move(body_limit)),
      impl_(std::make_unique<Impl>(limits_, body_limit_)) {}

RequestParser::~RequestParser() = default;

size_t RequestParser::feed(std::string_view bytes) {
    return impl_->feed(bytes);
}

bool RequestParser::header_done() const {
    return impl_->is_header_done();
}

bool RequestParser::done() const {
    return impl_->failed_ == 0 && impl_->is_done();
}

int RequestParser::error() const {
    return impl_->failed_;
}

bool RequestParser::expects_continue() const {
    const auto& r = impl_->request_;
    return header_done() && r.version >= 11 && same_name(r.headers.value("Expect"), "100-continue");
}

bool RequestParser::keep_alive() const {
    return header_done() && impl_->keep_alive();
}

const Request& RequestParser::request() const {
    return impl_->request_;
}

Request RequestParser::take() {
    return std::move(impl_->request_);
}

void RequestParser::reset() {
    // Beast's parser is made for one message: a fresh one takes the next.
    impl_ = std::make_unique<Impl>(limits_, body_limit_);
}

ParsedRequest parse_request(std::string_view bytes, const RequestLimits& limits) {
    RequestParser parser(limits);
    ParsedRequest parsed;
    parsed.consumed = parser.feed(bytes);
    parsed.error = parser.error();
    parsed.complete = parser.done();
    if (parsed.complete)
        parsed.request = parser.take();
    return parsed;
}

}  // namespace studio_server
