// Owning wrappers for libcurl's C handles.
#pragma once

#include <curl/curl.h>
#include <memory>

namespace engine::net {

// A unique_ptr skips its deleter when it holds null, so a failed curl_easy_init() needs no special
// case.
struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
// Frees every node from the given one on, so the owner must hold the head.
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistCleanup>;

}  // namespace engine::net
