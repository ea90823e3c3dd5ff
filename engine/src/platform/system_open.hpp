// Handing an address to the system's handler (xdg-open).
#pragma once

#include <string>

namespace engine::system_open {

// True for the schemes the game may open: http, https and mailto.
bool openable_url(const std::string& url);
// Starts the handler with the address as its one argument (no shell), without waiting for it;
// false when it cannot be started (not installed, not executable).
bool open_with_system_handler(const std::string& url);

}  // namespace engine::system_open
