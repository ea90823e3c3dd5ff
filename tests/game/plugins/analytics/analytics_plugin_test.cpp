/*
 * Checks what the analytics plug-in keeps against what it sends, using an HTTP service that notes
 * request addresses and never calls back. PluginRig puts that service into a headless engine and
 * builds the plug-in on top with a chosen collector address. A test calls init() to open the
 * session, drives screens and events, then compares the noted addresses with the plug-in's own
 * record. With an empty collector the record still fills while no request goes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "game/plugins/analytics/analytics_plugin.hpp"

using makeover::AnalyticsPlugin;
using makeover::AnalyticsPluginSettings;

namespace {

// Keeps the address of every request and answers none of them; a request that keeps its
// whole answer body is marked.
class RecordingHttp : public engine::Http {
  public:
    // The list belongs to the rig, not to this object: the engine takes ownership of the service,
    // so a test could not easily read the addresses from here.
    explicit RecordingHttp(std::vector<std::string>& urls) : urls_(urls) {}
    void get(const std::string& url, const engine::HttpHeaders&, double,
             std::function<void(const engine::HttpResponse&)>, size_t = 0) override {
        urls_.push_back("whole body kept: " + url);
    }
    void get_keeping(const std::string& url, const engine::HttpHeaders&, double, size_t keep,
                     std::function<void(const engine::HttpResponse&)>) override {
        // The mark changes the address, so a hit that asks to keep more than 4096 bytes of its
        // answer fails the exact comparison of addresses.
        urls_.push_back(keep <= 4096 ? url : "whole body kept: " + url);
    }
    void download(const std::string& url, const engine::HttpHeaders&, const std::string&, double,
                  std::function<void(const engine::HttpResponse&)>, size_t = 0) override {
        urls_.push_back(url);
    }
    void poll() override {}
    size_t in_flight() const override { return 0; }

  private:
    std::vector<std::string>& urls_;
};

struct PluginRig {
    // The order of the members matters: urls is declared first, so it outlives the engine whose
    // HTTP service writes into it, and the plug-in goes before the engine it was given.
    explicit PluginRig(const std::string& collector) {
        engine::SystemInfo info{"", "google", "1.0-free", "device-42", "Linux", "Makeover"};
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{},
            engine::make_headless_services(info, std::make_unique<RecordingHttp>(urls)));
        AnalyticsPluginSettings settings;
        settings.collector_url = collector;
        settings.device_id = "device-42";
        plugin = std::make_unique<AnalyticsPlugin>(*engine, settings);
    }
    // Kept apart from the constructor so that a test can log an event before the session exists.
    void init() {
        makeover::AnalyticsSession session;
        session.property_id = "UA-51234876-3";
        session.game_name = "Princess Makeover";
        session.game_version = "1.0-free";
        plugin->init(session);
    }
    std::vector<std::string> urls;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<AnalyticsPlugin> plugin;
};

const std::string collector = "https://collector.example/collect";

// The start shared by each expected hit, with the spaces of the game name already encoded as %20.
std::string common(const std::string& cid) {
    return collector + "?v=1&tid=UA-51234876-3&cid=" + cid +
           "&aip=1&an=Princess%20Makeover&av=1.0-free";
}

TEST(AnalyticsPlugin, RecordsEverythingInOrderAndSendsNothingByDefault) {
    PluginRig rig("");
    rig.init();
    rig.plugin->set_screen("home scene");
    rig.plugin->log_event("home", "character_selected", "name=ruby ");
    EXPECT_TRUE(rig.urls.empty());
    const auto recorded = rig.plugin->recorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], (nlohmann::ordered_json{{"type", "screen"}, {"name", "home scene"}}));
    EXPECT_EQ(recorded[1], (nlohmann::ordered_json{{"type", "event"},
                                                   {"category", "home"},
                                                   {"action", "character_selected"},
                                                   {"label", "name=ruby "}}));
}

TEST(AnalyticsPlugin, SendsMeasurementProtocolHitsWithASessionStart) {
    PluginRig rig(collector);
    rig.plugin->log_event("early", "dropped", "");  // before initialisation: kept, not sent
    rig.init();
    rig.plugin->set_screen("home scene");
    rig.plugin->log_event("home", "character_selected", "name=ruby ");
    rig.plugin->log_event("scene", "view", "");
    const std::string cid = AnalyticsPlugin::client_id_for("device-42");
    // Addresses are compared whole, parameter order included. Just the first sent hit carries
    // sc=start, the trailing space of a label survives as %20, and an empty label leaves out el
    // altogether.
    const std::vector<std::string> expected{
        common(cid) + "&t=screenview&cd=home%20scene&sc=start",
        common(cid) + "&t=event&ec=home&ea=character_selected&el=name%3Druby%20",
        common(cid) + "&t=event&ec=scene&ea=view",
    };
    EXPECT_EQ(rig.urls, expected);
    // Three hits were sent, and the early one is kept as well, which makes four.
    EXPECT_EQ(rig.plugin->hits().size(), 4u);
}

TEST(AnalyticsPlugin, ASessionStartsAgainAfterFifteenQuietMinutesOrATrackingStop) {
    PluginRig rig(collector);
    rig.init();
    rig.plugin->log_event("a", "1", "");
    // 900,100 ms, just past the fifteen minutes of quiet, so the second event opens a new session.
    rig.engine->advance(15 * 60 * 1000 + 100);
    rig.plugin->log_event("a", "2", "");
    rig.plugin->stop_tracking();
    rig.plugin->log_event("a", "not sent", "");
    rig.plugin->start_tracking();
    rig.plugin->log_event("a", "3", "");
    // Four events were logged and the one made while tracking was stopped is missing. Each of the
    // three left opens a session: the first ever, the one after the pause and the one after the
    // restart.
    ASSERT_EQ(rig.urls.size(), 3u);
    for (const auto& url : rig.urls)
        EXPECT_TRUE(url.ends_with("&sc=start")) << url;
}

TEST(AnalyticsPlugin, OnlyWebCollectorsAreUsed) {
    // Two addresses with a scheme other than the web's and one with no scheme at all. Each gets
    // its own rig, so no state carries over.
    for (const std::string address : {"file:///etc/passwd", "ftp://host/collect", "collect"}) {
        PluginRig rig(address);
        rig.init();
        rig.plugin->log_event("a", "b", "");
        EXPECT_FALSE(rig.plugin->sends()) << address;
        EXPECT_TRUE(rig.urls.empty()) << address;
    }
}

TEST(AnalyticsPlugin, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(AnalyticsPlugin::url_encode("aZ09-_.~"), "aZ09-_.~");
    // Encoding works byte by byte: é is two bytes in UTF-8 and becomes %C3%A9.
    EXPECT_EQ(AnalyticsPlugin::url_encode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST(AnalyticsPlugin, ClientIdIsAStableDigestThatHidesTheDevice) {
    const std::string id = AnalyticsPlugin::client_id_for("device-42");
    EXPECT_EQ(id, AnalyticsPlugin::client_id_for("device-42"));
    EXPECT_NE(id, AnalyticsPlugin::client_id_for("device-43"));
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id.find("device"), std::string::npos);
    // Groups of 8, 4, 4, 4 and 12 characters with four dashes make the 36 characters of a UUID's
    // text form.
    for (size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(id[dash], '-');
}

// A long session keeps a bounded record: the latest hits, oldest first.
TEST(AnalyticsPlugin, TheRecordKeepsOnlyTheLatestHits) {
    PluginRig rig("");
    rig.init();
    // Labels run from 0 to total - 1. The 500 oldest fall out, so the first label left is "500".
    const size_t total = AnalyticsPlugin::recorded_hits + 500;
    for (size_t i = 0; i < total; ++i)
        rig.plugin->log_event("paint", "stroke", std::to_string(i));
    EXPECT_EQ(rig.plugin->hits().size(), AnalyticsPlugin::recorded_hits);
    const auto recorded = rig.plugin->recorded();
    ASSERT_EQ(recorded.size(), AnalyticsPlugin::recorded_hits);
    EXPECT_EQ(recorded.front().at("label"), "500");
    EXPECT_EQ(recorded.back().at("label"), std::to_string(total - 1));
}

}  // namespace
