// The game against the studio's real server on loopback: identities that talk to it, the
// analytics events a run logged, and network answers delivered through the driver.
#pragma once

#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "game/store_records.hpp"
#include "game/support/test_game.hpp"
#include "server/server_fixture.hpp"

namespace makeover::testing {

struct Event {
    std::string category, action, label;
    bool operator==(const Event&) const = default;
};

inline void PrintTo(const Event& e, std::ostream* out) {
    *out << e.category << "/" << e.action << " [" << e.label << "]";
}

// The build's key, secret and analytics property of a store.
inline server_test::GameKey store_key(const std::string& store = "google") {
    const auto records = make_ad_config();
    const auto& r = records.at(store);
    return {r.game_key, r.secret, r.ga_property_id};
}

// A Google build of the paid flavour pointed at `server_url`.
inline GameOptions online_options(const std::string& server_url,
                                  const std::string& version = "1.0.0-paid") {
    GameOptions o;
    o.info.target_store = "google";
    o.info.version = version;
    o.build.set_server(server_url);
    return o;
}

// The events of an analytics record whose category starts with one of `categories`.
inline std::vector<Event> events_in(const nlohmann::ordered_json& record,
                                    const std::vector<std::string>& categories) {
    std::vector<Event> out;
    for (const auto& hit : record) {
        if (hit.value("type", "") != "event")
            continue;
        const std::string category = hit.value("category", "");
        for (const auto& wanted : categories)
            if (category.starts_with(wanted)) {
                out.push_back({category, hit.value("action", ""), hit.value("label", "")});
                break;
            }
    }
    return out;
}

inline std::vector<Event> online_events(TestGame& game,
                                        const std::vector<std::string>& categories = {
                                            "dynamic_config", "downloader", "emailer"}) {
    return events_in(game.app->analytics_library().dump(), categories);
}

// Swaps an answer's body on its way out. The server has framed (and perhaps compressed) the old
// body by then, so the framing headers are made anew.
inline void replace_body(httplib::Response& res, std::string body) {
    res.body = std::move(body);
    res.headers.erase("Content-Encoding");
    res.headers.erase("Content-Length");
    res.set_header("Content-Length", std::to_string(res.body.size()));
}

// Replaces a header of an answer (set_header alone would add a second one).
inline void replace_header(httplib::Response& res, const std::string& name,
                           const std::string& value) {
    res.headers.erase(name);
    res.set_header(name, value);
}

// Delivers every network answer, as a script's network-settle does.
inline void settle(TestGame& game) {
    engine::Driver driver(*game.engine, game.platform());
    driver.on_message = [](const std::string&) {};
    EXPECT_EQ(driver.run_script("network-settle 10000"), 0);
    EXPECT_EQ(game.engine->http().in_flight(), 0u);
}

}  // namespace makeover::testing
