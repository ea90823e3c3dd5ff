#include "engine/headless.hpp"

namespace engine {

void HeadlessHttp::get(const std::string& url, const HttpHeaders& headers, double timeout_s,
                       std::function<void(const HttpResponse&)> on_done, size_t max_bytes) {
    inner_->get(url, headers, timeout_s, std::move(on_done), max_bytes);
}

void HeadlessHttp::download(const std::string& url, const HttpHeaders& headers,
                            const std::string& file_path, double timeout_s,
                            std::function<void(const HttpResponse&)> on_done, size_t max_bytes) {
    inner_->download(url, headers, file_path, timeout_s, std::move(on_done), max_bytes);
}

}  // namespace engine
