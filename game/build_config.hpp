// The build settings that are not per-store records: target store, package name, version and
// the marks in it that select the flavour, display name, privacy page, configuration server, the
// parental gate, the hint hand.
#pragma once

#include <string>
#include <vector>

namespace makeover {

struct BuildConfig {
    std::string target_store;
    std::string package_name;
    std::string version;
    std::string free_mark;  // ending of the upper-cased, trimmed version that means "free"
    std::string paid_mark;
    std::string app_name;
    std::string privacy_url;
    std::string server_scheme;
    std::string server_host;
    std::vector<std::string> plugins;
    // How the simulated ad network of the desktop and headless targets answers, for one run:
    // "fill", "no-fill", "error" or "slow".
    std::string simulated_ads = "fill";
    // Whether a grown-up's answer is asked before every way out of the game.
    bool parental_gate = false;
    // Whether a hand shows what to try next after a few seconds without a touch.
    bool hints = true;

    // The compiled-in defaults.
    static BuildConfig compiled();
    // Points the online services at "SCHEME://HOST[:PORT]" (checked by the launch options).
    void set_server(const std::string& address);
};

}  // namespace makeover
