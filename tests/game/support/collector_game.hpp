// The game's executable playing a makeover headless with its analytics sent to a collector, as
// a newcomer's `scripts/run` does: what the dump lists as sent, to compare with what arrived.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace makeover::testing {

// One hit as both sides name it: type ("event" or "screenview"), category, action, label,
// screen name.
using SentHit = std::tuple<std::string, std::string, std::string, std::string, std::string>;

struct CollectorRun {
    int status = -1;
    std::vector<SentHit> sent;  // the dump's analytics, in order
};

// Plays tests/game/plugins/analytics/makeover.script in the free Google build (every ad break
// straight on) against `server_url`, with MAKEOVER_ANALYTICS_COLLECTOR set to `collector`.
inline CollectorRun play_makeover_with_collector(const std::string& game_bin,
                                                 const std::string& source_dir,
                                                 const std::string& server_url,
                                                 const std::string& collector,
                                                 const std::filesystem::path& folder) {
    const auto quoted = [](const std::string& s) { return "'" + s + "'"; };
    const std::filesystem::path dump = folder / "dump.json";
    const std::filesystem::path script = folder / "run.script";
    {
        std::ifstream in(source_dir + "/tests/game/plugins/analytics/makeover.script");
        std::ofstream out(script);
        out << in.rdbuf() << "\ndump " << dump.string() << "\nquit\n";
    }
    const std::string command =
        "cd " + quoted(folder.string()) + " && MAKEOVER_ANALYTICS_COLLECTOR=" + quoted(collector) +
        " " + quoted(game_bin) +
        " --headless --store google --version 1.0.0-free --ads error --seed 7 --server " +
        quoted(server_url) + " --script " + quoted(script.string()) + " --temp-dir " +
        quoted(folder.string()) + " >game.log 2>&1";
    CollectorRun run;
    run.status = std::system(command.c_str());
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("analytics"))
        return run;
    for (const auto& h : json.at("analytics")) {
        if (h.value("type", "") == "event")
            run.sent.emplace_back("event", h.value("category", ""), h.value("action", ""),
                                  h.value("label", ""), "");
        else
            run.sent.emplace_back("screenview", "", "", "", h.value("name", ""));
    }
    return run;
}

}  // namespace makeover::testing
