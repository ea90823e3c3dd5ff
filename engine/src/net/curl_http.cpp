/*
 * Runs GET requests side by side, driven by the caller's calls to poll(). Each request becomes a
 * Transfer in running_, keyed by its easy handle, until libcurl reports it done; its response then
 * waits in answers_ for its callback. Requests that cannot start go straight to answers_, so a
 * callback runs from poll() and not from inside get() or download().
 */
#include "curl_http.hpp"

#include <mutex>

namespace engine::net {

namespace {

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttp::CurlHttp(const CurlHttpOptions& options) : options_(options), multi_(curl_multi_init()) {
    if (multi_)
        curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                          options_.max_host_connections);
}

// The handles leave the multi handle while both still exist; only then are the transfers that own
// them freed. Callbacks not yet answered are dropped without being called.
CurlHttp::~CurlHttp() {
    for (auto& [easy, running] : running_)
        curl_multi_remove_handle(multi_.get(), easy);
    running_.clear();
}

void CurlHttp::get(const std::string& url, const HttpHeaders& headers, double timeout_s,
                   Callback on_done, size_t max_bytes) {
    start({url, headers, std::nullopt, timeout_s, max_bytes}, std::move(on_done));
}

void CurlHttp::get_keeping(const std::string& url, const HttpHeaders& headers, double timeout_s,
                           size_t keep_bytes, Callback on_done) {
    start({url, headers, std::nullopt, timeout_s, 0, keep_bytes}, std::move(on_done));
}

void CurlHttp::download(const std::string& url, const HttpHeaders& headers,
                        const std::string& file_path, double timeout_s, Callback on_done,
                        size_t max_bytes) {
    start({url, headers, file_path, timeout_s, max_bytes}, std::move(on_done));
}

void CurlHttp::start(TransferRequest request, Callback on_done) {
    auto transfer = std::make_unique<Transfer>(std::move(request), options_);
    if (!transfer->setup_error().empty())
        return fail(std::move(on_done), transfer->setup_error());
    CURL* easy = transfer->handle();
    if (!multi_ || curl_multi_add_handle(multi_.get(), easy) != CURLM_OK)
        return fail(std::move(on_done), "cannot start the transfer");
    // Moving the unique_ptr leaves the Transfer at its address, which matters because libcurl
    // already holds a pointer to it for its callbacks.
    running_.emplace(easy, Running{std::move(transfer), std::move(on_done)});
}

// Failures found before a transfer starts are answered from poll() like any other.
void CurlHttp::fail(Callback on_done, std::string error) {
    HttpResponse response;
    response.network_error = true;
    response.error = std::move(error);
    answers_.push_back({std::move(on_done), std::move(response)});
}

void CurlHttp::poll() {
    // Even with nothing running, deliver() must still be reached, as answers_ may hold requests
    // that failed to start.
    if (multi_ && !running_.empty()) {
        int still_running = 0;
        curl_multi_perform(multi_.get(), &still_running);
        collect_finished();
    }
    deliver();
}

void CurlHttp::collect_finished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message dies with its handle's removal: copy what is needed first.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        finish(easy, result);
    }
}

void CurlHttp::finish(CURL* easy, CURLcode result) {
    auto found = running_.find(easy);
    if (found == running_.end())
        return;
    // The handle is detached first so that redirect() can change its options; adding it again then
    // starts the next hop under the same running_ entry.
    curl_multi_remove_handle(multi_.get(), easy);
    Transfer& transfer = *found->second.transfer;
    if (result == CURLE_OK && transfer.redirect()) {
        if (curl_multi_add_handle(multi_.get(), easy) == CURLM_OK)
            return;
        result = CURLE_FAILED_INIT;
    }
    // The callback and the response are taken out before erase(), which destroys the Transfer they
    // come from.
    Answer answer{std::move(found->second.on_done), transfer.finish(result)};
    running_.erase(found);
    answers_.push_back(std::move(answer));
}

void CurlHttp::deliver() {
    auto alive = lifeline_.watch();
    while (!answers_.empty()) {
        // The answer is moved to a local and popped before the call, so the callback may start
        // requests, call poll() again or destroy this client.
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        if (answer.on_done)
            answer.on_done(answer.response);
        // Once a callback has destroyed the client, answers_ is gone too, so the loop must not
        // test it again.
        if (alive.expired())
            return;
    }
}

}  // namespace engine::net

namespace engine {

std::unique_ptr<Http> make_curl_http() {
    return make_curl_http(CurlHttpOptions{});
}

std::unique_ptr<Http> make_curl_http(const CurlHttpOptions& options) {
    // Has to come before the constructor, whose curl_multi_init() relies on the global set-up.
    net::init_curl_once();
    return std::make_unique<net::CurlHttp>(options);
}

}  // namespace engine
