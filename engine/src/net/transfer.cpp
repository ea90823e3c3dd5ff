/*
 * Carries one GET through all its redirect hops on a single easy handle. The constructor prepares
 * the handle; while it runs, libcurl feeds on_header() and on_body(), which fill response_headers_
 * and either body_ or file_. After each hop the owner calls redirect() with the handle detached,
 * and runs it again on true. On false or an error, finish() is called once, since it moves the
 * results out.
 */
#include "transfer.hpp"

#include <algorithm>
#include <cmath>

#include "request_headers.hpp"

namespace engine::net {

namespace {

// A zero, negative or non-finite time-out selects the default. The floor of 1 ms matters because
// libcurl takes 0 as no time-out: 0.0004 s becomes 1 ms, 2.5 s becomes 2500 ms.
long timeout_ms(double timeout_s, double default_s) {
    if (!std::isfinite(timeout_s) || timeout_s <= 0)
        timeout_s = default_s;
    constexpr double kDayMs = 24.0 * 3600 * 1000;
    return static_cast<long>(std::clamp(timeout_s * 1000, 1.0, kDayMs));
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpResponse network_failure(std::string error) {
    HttpResponse response;
    response.network_error = true;
    response.error = std::move(error);
    return response;
}

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::string url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK)
        return {};
    std::string copy = text;
    curl_free(text);
    return copy;
}

std::optional<Origin> origin_of(const char* address) {
    std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK)
        return std::nullopt;
    return Origin{url_part(url.get(), CURLUPART_SCHEME), url_part(url.get(), CURLUPART_HOST),
                  url_part(url.get(), CURLUPART_PORT)};
}

}  // namespace

// The clock starts here, so set-up and waiting count towards the time left after a redirect. The
// time-out is read from request_ because the parameter has already been moved from.
Transfer::Transfer(TransferRequest request, const CurlHttpOptions& options)
    : options_(options),
      request_(std::move(request)),
      easy_(curl_easy_init()),
      started_(std::chrono::steady_clock::now()),
      timeout_ms_(timeout_ms(request_.timeout_s, options_.default_timeout_s)) {
    if (request_.file_path)
        file_.emplace(*request_.file_path);
    setup_error_ = check_request_headers(request_.headers);
    if (setup_error_.empty() && !setup())
        setup_error_ = "cannot prepare the request for " + request_.url;
}

bool Transfer::setup() {
    CURL* e = easy_.get();
    if (!e)
        return false;
    if (!request_.headers.empty()) {
        // libcurl does not copy this list, so it is kept in a member for as long as the handle may
        // use it.
        header_list_ = make_header_list(request_.headers);
        if (!header_list_)
            return false;
    }
    bool ok = curl_easy_setopt(e, CURLOPT_URL, request_.url.c_str()) == CURLE_OK;
    // This also covers redirect targets, since redirect() sets them as the URL of this same
    // handle.
    ok &= curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    // HTTP/2 lower-cases every header name; HTTP/1.1 keeps them as the server wrote them.
    ok &= curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms_) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_HTTPHEADER, header_list_.get()) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header) == CURLE_OK;
    // libcurl keeps this raw pointer, so a Transfer must stay at one address while its handle is
    // in use.
    ok &= curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curl_error_) == CURLE_OK;
    return ok;
}

size_t Transfer::on_header(char* data, size_t size, size_t count, void* self) {
    try {
        static_cast<Transfer*>(self)->response_headers_.add_line({data, size * count});
        return size * count;
    } catch (...) {
        // An exception must not pass through libcurl's C code. Returning fewer bytes than were
        // given makes libcurl abort the transfer instead.
        return 0;
    }
}

size_t Transfer::on_body(char* data, size_t size, size_t count, void* self) {
    try {
        return static_cast<Transfer*>(self)->take_body(data, size * count);
    } catch (...) {
        return 0;
    }
}

// The limits bound what is kept: a body dropped past keep_body_bytes costs nothing to read.
size_t Transfer::take_body(const char* data, size_t size) {
    // With keep_body_bytes 10 and 8 bytes already held, a chunk of 5 keeps 2 and later chunks keep
    // 0. For a download every byte counts.
    const size_t kept = file_
                            ? size
                            : std::min(size, request_.keep_body_bytes -
                                                 std::min(request_.keep_body_bytes, body_.size()));
    // A request's max_bytes can lower the client's limit but not raise it. A body of exactly the
    // limit still passes.
    size_t limit = file_ ? options_.max_file_bytes : options_.max_body_bytes;
    if (request_.max_bytes > 0)
        limit = std::min(limit, request_.max_bytes);
    received_ += kept;
    if (received_ > limit) {
        body_error_ = "answer longer than " + std::to_string(limit) + " bytes";
        return 0;
    }
    // A download answered with another status than 200 has its body counted but stored nowhere, so
    // error pages and redirect bodies do not reach the file.
    if (!file_) {
        body_.append(data, kept);
    } else if (status() == 200 && !file_->write(data, size)) {
        body_error_ = "cannot write beside " + file_->target();
        return 0;
    }
    return size;  // anything else tells curl to stop
}

long Transfer::status() const {
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// An address that cannot be read or parsed counts as a different origin, which makes redirect()
// drop the request headers.
bool Transfer::same_origin(const char* target) const {
    char* current = nullptr;
    curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &current);
    if (!current)
        return false;
    auto from = origin_of(current);
    auto to = origin_of(target);
    return from && to && *from == *to;
}

// When the redirect limit is reached or no target is given, the 3xx response itself becomes the
// final answer. Headers dropped on one hop are not restored on later ones, even if the chain
// returns to the first host.
bool Transfer::redirect() {
    char* target = nullptr;
    if (!is_redirect(status()) || redirects_ >= options_.max_redirects)
        return false;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target)
        return false;
    // Request headers may carry credentials meant for the first host only.
    if (!same_origin(target))
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, nullptr);
    std::string next = target;  // the handle owns `target` and may free it on setopt
    if (curl_easy_setopt(easy_.get(), CURLOPT_URL, next.c_str()) != CURLE_OK)
        return false;
    // The time-out covers all hops together.
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started_);
    // With a 5000 ms time-out, 1200 ms spent leaves 3800. Once it is used up the value stays at 1,
    // as 0 would switch the time-out off.
    long left = std::max(1L, timeout_ms_ - static_cast<long>(spent.count()));
    if (curl_easy_setopt(easy_.get(), CURLOPT_TIMEOUT_MS, left) != CURLE_OK)
        return false;
    ++redirects_;
    // Each hop is measured against the size limit afresh. The old headers need no clearing, as the
    // next status line does that.
    body_.clear();
    received_ = 0;
    if (file_)
        file_->discard();
    return true;
}

// body_error_ comes first because libcurl sees a refusal by take_body() only as a general write
// error.
std::string Transfer::describe(CURLcode result) const {
    if (!body_error_.empty())
        return body_error_;
    if (curl_error_[0] != '\0')
        return curl_error_;
    return curl_easy_strerror(result);
}

HttpResponse Transfer::finish(CURLcode result) {
    if (result != CURLE_OK)
        return network_failure(describe(result));  // the pending file goes with the transfer
    HttpResponse response;
    response.status = status();
    // For any other status the file is not committed; the caller gets that status with an empty
    // body and no network error.
    if (file_ && response.status == 200) {
        if (auto error = file_->commit(); !error.empty())
            return network_failure(error);
    }
    response.headers = response_headers_.take();
    response.body = std::move(body_);
    return response;
}

}  // namespace engine::net
