// Command-line options of the game's executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    // Headless: draw every frame as a device would, 60 a second of real time, and report the
    // frames' timings.
    bool draw_frames = false;
    int screen_width = 720, screen_height = 1280;  // device pixels
    std::string script;                            // empty: no driver
    uint64_t monkey_events = 0;  // random events the driver plays (headless, after the script)
    std::string resource_dir, temp_dir;  // empty: the build's defaults
    uint64_t seed = 0;
    bool seed_given = false;
    // Simulator settings overriding the build's defaults for this run.
    std::optional<std::string> store, version, package, platform;
    // The online services' server for this run: "SCHEME://HOST[:PORT]", http or https, no path.
    std::optional<std::string> server;
    // How the simulated ad network of the desktop and headless targets answers for this run:
    // "fill", "no-fill", "error" or "slow".
    std::optional<std::string> ads;
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // none when the arguments are wrong
    std::string error;                     // what is wrong, for the user
};

// `args` without the program name; `default_seed` is used when --seed is absent.
LaunchParse parse_launch_options(const std::vector<std::string>& args, uint64_t default_seed);
// The same from main's arguments, seeding from the current time.
LaunchParse parse_launch_options(int argc, const char* const* argv);

std::string launch_usage(std::string_view program);

// Whether `address` is "http://" or "https://", a host name or bracketed IPv6 address, and an
// optional port from 1 to 65535, with nothing after it.
bool is_server_address(std::string_view address);

}  // namespace engine
