// The libcurl multi-interface implementation behind make_curl_http().
#pragma once

#include <deque>
#include <unordered_map>

#include "curl_handles.hpp"
#include "engine/handle.hpp"
#include "engine/http_curl.hpp"
#include "transfer.hpp"

namespace engine::net {

class CurlHttp final : public Http {
  public:
    explicit CurlHttp(const CurlHttpOptions& options);
    ~CurlHttp() override;

    void get(const std::string& url, const HttpHeaders& headers, double timeout_s,
             std::function<void(const HttpResponse&)> on_done, size_t max_bytes = 0) override;
    void get_keeping(const std::string& url, const HttpHeaders& headers, double timeout_s,
                     size_t keep_bytes, std::function<void(const HttpResponse&)> on_done) override;
    void download(const std::string& url, const HttpHeaders& headers, const std::string& file_path,
                  double timeout_s, std::function<void(const HttpResponse&)> on_done,
                  size_t max_bytes = 0) override;
    void poll() override;
    // Counts finished requests whose callback is still due. A request leaves the count just before
    // its callback runs.
    size_t in_flight() const override { return running_.size() + answers_.size(); }

  private:
    using Callback = std::function<void(const HttpResponse&)>;
    struct Running {
        std::unique_ptr<Transfer> transfer;
        Callback on_done;
    };
    struct Answer {
        Callback on_done;
        HttpResponse response;
    };

    void start(TransferRequest request, Callback on_done);
    void fail(Callback on_done, std::string error);
    void collect_finished();
    void finish(CURL* easy, CURLcode result);
    void deliver();

    // Each Transfer keeps a reference to this copy, so it is declared before running_ and
    // destroyed after it.
    CurlHttpOptions options_;
    // Null if curl_multi_init() failed; start() then answers each request with an error.
    MultiHandle multi_;
    // The key is the raw handle owned by the entry's own Transfer, which lets a libcurl completion
    // message find its request.
    std::unordered_map<CURL*, Running> running_;
    std::deque<Answer> answers_;
    // Lets deliver() notice, after a callback returns, that this object no longer exists.
    Lifeline lifeline_;
};

}  // namespace engine::net
