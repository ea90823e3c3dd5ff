// Stand-ins for services an engine was built without: they answer "nothing there".
#pragma once

#include <memory>

#include "engine/audio.hpp"
#include "engine/http.hpp"
#include "engine/platform.hpp"

namespace engine {

std::unique_ptr<Platform> make_null_platform();
std::unique_ptr<Audio> make_null_audio();
std::unique_ptr<Http> make_null_http();

}  // namespace engine
