/*
 * Puts together the services for a run without a device; a null http selects the curl client, and
 * either one is wrapped in HeadlessHttp.
 */
#include "engine/audio_backends.hpp"
#include "engine/headless.hpp"
#include "engine/http_curl.hpp"

namespace engine {

EngineServices make_headless_services(SystemInfo info, std::unique_ptr<Http> http) {
    EngineServices services;
    services.platform = std::make_unique<HeadlessPlatform>(std::move(info));
    services.audio = make_headless_audio();
    services.http = std::make_unique<HeadlessHttp>(http ? std::move(http) : make_curl_http());
    return services;
}

}  // namespace engine
