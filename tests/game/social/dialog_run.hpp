// The game against the studio's real server on loopback, played through the driver in-process:
// the sample documents with their more-games icons, a clock the test can move on (for the
// 180-second rule), scripts run line by line, and the dump's nodes searched by what they show.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "game/support/online_support.hpp"

namespace makeover::testing {

using Json = nlohmann::ordered_json;

// The sample document of a store's game, with its resources served by `server`.
inline Table sample_document(const server_test::StudioServer& server, const std::string& key) {
    const fs::path folder = fs::path(MAKEOVER_SERVER_SAMPLE_DIR) / "documents" / key;
    Table document = Table::parse(server_test::read_file(folder / "config.json"));
    for (auto& [name, url] : document["resources"].items())
        url = server.url("/files/" + key + "/" + name);
    return document;
}

// Every node of a dump's display tree, depth first, that `wanted` accepts.
inline std::vector<Json> nodes_where(const Json& node,
                                     const std::function<bool(const Json&)>& wanted) {
    std::vector<Json> found;
    std::function<void(const Json&)> walk = [&](const Json& n) {
        if (wanted(n))
            found.push_back(n);
        if (n.contains("children"))
            for (const auto& child : n["children"])
                walk(child);
    };
    walk(node);
    return found;
}

inline std::vector<Json> nodes_keyed(const Json& node, const std::string& key) {
    return nodes_where(node, [&](const Json& n) { return n.value("key", Json()) == key; });
}

// The texts under a node, in drawing order.
inline std::vector<std::string> texts_in(const Json& node) {
    std::vector<std::string> texts;
    for (const auto& n : nodes_where(node, [](const Json& n) { return n.contains("text"); }))
        texts.push_back(n["text"]);
    return texts;
}

// A box of the dump: [x_min, y_min, x_max, y_max].
inline bool inside(const Json& inner, const Json& outer, double slack = 0.01) {
    return inner[0] >= double(outer[0]) - slack && inner[1] >= double(outer[1]) - slack &&
           inner[2] <= double(outer[2]) + slack && inner[3] <= double(outer[3]) + slack;
}

struct DialogRunOptions {
    std::string store = "google";
    std::string version = "1.0.0-paid";
    std::string app_name = "Princess Makeover";
    int pixel_width = 800, pixel_height = 1424;
    bool desktop_platform = false;
    bool parental_gate = false;
};

class DialogRun {
  public:
    explicit DialogRun(DialogRunOptions o = {})
        : server({store_key("google"), store_key("apple"), store_key("amazon")},
                 [](nlohmann::json& settings) {
                     settings["limits"] = {{"invitations_per_device", 1000},
                                           {"invitations_per_address", 1000}};
                 }),
          options_(std::move(o)) {
        for (const char* store : {"google", "apple", "amazon"})
            copy_icons(store_key(store).key);
        // Every address the relay was asked to invite, as it arrived.
        server.server().http().set_post_routing_handler(
            [this](const httplib::Request& req, httplib::Response&) {
                std::lock_guard lock(mutex_);
                if (req.path == "/api/emailer")
                    relayed_.push_back(req.get_header_value("req_email_address"));
            });
    }

    // The game's key at the server for this run's store.
    std::string key() const { return store_key(options_.store).key; }
    void write_document(const Table& document) const {
        server.write(key() + "/config.json", document.dump());
    }
    Table sample() const { return sample_document(server, key()); }

    // Starts the game (start-up to the home scene) and lets its first exchange finish.
    void start() {
        GameOptions o = online_options(server.url(), options_.version);
        o.info.target_store = options_.store;
        o.info.app_name = options_.app_name;
        o.pixel_width = options_.pixel_width;
        o.pixel_height = options_.pixel_height;
        o.resource_dir = MAKEOVER_RESOURCE_DIR;
        o.desktop_platform = options_.desktop_platform;
        o.build.parental_gate = options_.parental_gate;
        game = std::make_unique<TestGame>(o);
        for (const auto& [name, text] : cached_)
            game->temp.write(name, text);
        game->app->dynamic_config().clock = [this] {
            return int64_t(std::time(nullptr)) + later_s;
        };
        game->app->start();
        driver = std::make_unique<engine::Driver>(*game->engine, game->platform());
        driver->on_dump = [this](Json& dump) { game->app->fill_dump(dump); };
        driver->on_goto = [this](const std::string& scene) { game->app->go_to(scene); };
        driver->on_message = [this](const std::string& m) { messages.push_back(m); };
        run("wait 100\nnetwork-settle 10000\nwait 100");
    }
    // A file in the game's temporary directory before it starts (a cached document).
    void cache(const std::string& name, const std::string& text) {
        cached_.push_back({name, text});
    }

    void run(const std::string& script) {
        ASSERT_EQ(driver->run_script(script), 0) << driver->error();
    }
    Json dump() { return driver->dump_state(); }
    // The overlay's view in the dump (null when none is shown).
    Json dialog() {
        const Json d = dump();
        const auto windows = nodes_keyed(d["display"], "dialog_window");
        return windows.empty() ? Json() : windows.back();
    }
    std::vector<std::string> relayed() {
        std::lock_guard lock(mutex_);
        return relayed_;
    }
    std::vector<Event> events(const std::vector<std::string>& categories) {
        return online_events(*game, categories);
    }

    server_test::StudioServer server;
    std::unique_ptr<TestGame> game;
    std::unique_ptr<engine::Driver> driver;
    std::vector<std::string> messages;
    // Seconds the game's clock runs ahead of the real one.
    int64_t later_s = 0;

  private:
    void copy_icons(const std::string& key) const {
        const fs::path from = fs::path(MAKEOVER_SERVER_SAMPLE_DIR) / "documents" / key / "files";
        const fs::path to = server.root() / "documents" / key / "files";
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    DialogRunOptions options_;
    std::vector<std::pair<std::string, std::string>> cached_;
    std::mutex mutex_;
    std::vector<std::string> relayed_;
};

}  // namespace makeover::testing
