/*
 * Hands each request to the wrapped HTTP client with its arguments unchanged. The callback is
 * moved along and not called here.
 */
#include "engine/headless.hpp"

namespace engine {

void HeadlessHttp::get(const std::string& url, const HttpHeaders& headers, double timeout_s,
                       std::function<void(const HttpResponse&)> on_done, size_t max_bytes) {
    inner_->get(url, headers, timeout_s, std::move(on_done), max_bytes);
}

// The limits stay distinct: get and download pass max_bytes on, this one keep_bytes.
// Driver::settle_network recognises this class by its type and calls deliver() in place of poll().
void HeadlessHttp::get_keeping(const std::string& url, const HttpHeaders& headers, double timeout_s,
                               size_t keep_bytes,
                               std::function<void(const HttpResponse&)> on_done) {
    inner_->get_keeping(url, headers, timeout_s, keep_bytes, std::move(on_done));
}

void HeadlessHttp::download(const std::string& url, const HttpHeaders& headers,
                            const std::string& file_path, double timeout_s,
                            std::function<void(const HttpResponse&)> on_done, size_t max_bytes) {
    inner_->download(url, headers, file_path, timeout_s, std::move(on_done), max_bytes);
}

}  // namespace engine
