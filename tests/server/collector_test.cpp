// The analytics collector against the real server on loopback: the plug-in's hits stored as
// sent, hostile ones refused with nothing stored, limits per caller, shedding when the queue is
// full, and no caller's address anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "raw_exchange.hpp"
#include "server_fixture.hpp"

namespace {

using server_test::read_file;
using server_test::sample_game;
using server_test::StudioServer;
using studio_server::Hit;

// Hits are sent as GET queries or POST bodies over HTTP, and each test then compares the answer
// with what the server stored, logged or counted. Every test starts a server of its own, with
// settings changed where a limit has to be small enough to reach. The shared strings build up from
// a common prefix to one valid event and one valid screen view, and the hostile cases are mostly
// those strings with one thing altered. Reading the stored hits also flushes the queue, so where a
// test does that matters.
const std::string kClient = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
// The fields every hit of the plug-in begins with.
const std::string kCommon =
    "v=1&tid=UA-51234876-3&cid=" + kClient + "&aip=1&an=Princess%20Makeover&av=1.0.0-free";
// The label is escaped and ends in a space: name%3Druby%20 must come back from the database as
// "name=ruby " with the space kept.
const std::string kEvent = kCommon + "&t=event&ec=home&ea=character_selected&el=name%3Druby%20";
// sc=start marks the beginning of a session, which the stored hit holds as true; the event above
// has no such field and is stored with false.
const std::string kScreen = kCommon + "&t=screenview&cd=home%20scene&sc=start";

// Status 0 means that no response came, so a dropped connection fails any comparison with an
// expected status.
struct Answer {
    int status = 0;
    std::string body;
};

// A new client for each call means a new connection, so a connection closed after a refusal cannot
// disturb the next request. The query must arrive here already escaped.
Answer get(int port, const std::string& query) {
    auto res = httplib::Client("127.0.0.1", port).Get("/collect?" + query);
    return res ? Answer{res->status, res->body} : Answer{};
}

// The body goes out as a plain string under the form content type, which lets broken escapes and
// fields without a value reach the server as written. The path can carry a query of its own.
Answer post(int port, const std::string& body, const std::string& path = "/collect",
            httplib::Headers headers = {}) {
    auto res = httplib::Client("127.0.0.1", port)
                   .Post(path, headers, body, "application/x-www-form-urlencoded");
    return res ? Answer{res->status, res->body} : Answer{};
}

// Builds the whole answer, so comparisons are exact to the byte: bad_value gives
// {"status":"refused","reason":"bad_value"}.
std::string refused(const std::string& reason) {
    return R"({"status":"refused","reason":")" + reason + "\"}";
}

TEST(Collector, StoresThePluginsHitsAsSentByGetAndPost) {
    StudioServer server({sample_game});
    EXPECT_EQ(get(server.port(), kScreen).status, 204);
    EXPECT_EQ(post(server.port(), kEvent).status, 204);
    const auto hits = server.stored_hits();
    ASSERT_EQ(hits.size(), 2u);
    // The time of receipt cannot be foretold, so it is taken from the stored hit to let the whole
    // record be compared; the checks further down test the times themselves.
    Hit screen{
        hits[0].received_us, "UA-51234876-3",     kClient,     true, "screenview", "", "", "",
        "home scene",        "Princess Makeover", "1.0.0-free"};
    Hit event{hits[1].received_us,
              "UA-51234876-3",
              kClient,
              false,
              "event",
              "home",
              "character_selected",
              "name=ruby ",
              "",
              "Princess Makeover",
              "1.0.0-free"};
    EXPECT_EQ(hits[0], screen);
    EXPECT_EQ(hits[1], event);
    // The second request is sent only after the first was answered, so its time must be the later
    // one.
    EXPECT_LT(hits[0].received_us, hits[1].received_us);
    const auto now_us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Both are in microseconds, so 60e6 allows a minute either way. It would catch a time stored
    // in another unit.
    EXPECT_NEAR(double(hits[1].received_us), double(now_us), 60e6);
}

// One request and the refusal it must meet. An empty body means that only the status is compared.
struct Hostile {
    const char* name;
    std::string method;  // "GET" or "POST"
    std::string payload;
    int status;
    std::string body;  // "" when the core answers it
};

// The index makes each name different, so no field counts as repeated: "f" three times gives
// f0=0&f1=0&f2=0.
std::string repeated(const std::string& part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += (i ? "&" : "") + part + std::to_string(i) + "=0";
    return out;
}

TEST(Collector, RefusesHostileHitsStoresNothingAndGoesOnAnswering) {
    StudioServer server({sample_game});
    const std::string long_label(600, 'a');
    // Cut to 8,000 bytes, the body of 2,000 fields still holds 1,138 whole ones and is small
    // enough for the collector to answer by itself. Uncut, 10,000 fields come to 78,889 bytes and
    // are turned away for their size, with 431 as a query and 413 as a body.
    const Hostile cases[] = {
        {"unknown property", "GET", "v=1&tid=UA-99999999-9&cid=" + kClient + "&t=event&ec=a&ea=b",
         403, refused("unknown_property")},
        {"no property", "GET", "v=1&cid=" + kClient + "&t=event&ec=a&ea=b", 403,
         refused("unknown_property")},
        {"version 2", "GET", "v=2" + kEvent.substr(3), 400, refused("bad_value")},
        {"anonymising off", "GET",
         kCommon.substr(0, kCommon.find("&aip=")) + "&aip=0&t=event&ec=a&ea=b", 400,
         refused("bad_value")},
        {"session end", "GET", kEvent + "&sc=end", 400, refused("bad_value")},
        {"a page view", "GET", kCommon + "&t=pageview&dp=%2F", 400, refused("unknown_field")},
        {"hit type", "GET", kCommon + "&t=item", 400, refused("bad_type")},
        {"client id not a digest", "GET",
         "v=1&tid=UA-51234876-3&cid=parent%40example.com&t=event&ec=a&ea=b", 400,
         refused("bad_client_id")},
        {"event without action", "GET", kCommon + "&t=event&ec=home", 400, refused("bad_event")},
        {"event with a screen", "GET", kEvent + "&cd=x", 400, refused("bad_event")},
        {"screen view with a label", "GET", kScreen + "&el=x", 400, refused("bad_screenview")},
        {"unknown field", "GET", kEvent + "&uip=203.0.113.7", 400, refused("unknown_field")},
        {"repeated field", "GET", kEvent + "&ea=again", 400, refused("repeated_field")},
        {"line feed", "GET", kCommon + "&t=event&ec=home&ea=a%0Ab", 400, refused("bad_text")},
        {"NUL", "POST", kCommon + "&t=event&ec=home%00&ea=a", 400, refused("bad_text")},
        {"DEL", "GET", kCommon + "&t=event&ec=home&ea=a%7F", 400, refused("bad_text")},
        {"bad UTF-8", "GET", kCommon + "&t=event&ec=home&ea=%C3%28", 400, refused("bad_text")},
        {"broken escape", "GET", kCommon + "&t=event&ec=home&ea=%G1", 400, refused("malformed")},
        {"field without value", "GET", kEvent + "&el", 400, refused("malformed")},
        {"empty", "POST", "", 400, refused("empty")},
        {"label past its size", "GET", kCommon + "&t=event&ec=a&ea=b&el=" + long_label, 400,
         refused("too_long")},
        {"2,000 fields", "POST", repeated("f", 2000).substr(0, 8000), 400,
         refused("unknown_field")},
        {"10,000 fields in a query", "GET", repeated("f", 10000), 431, ""},
        {"10,000 fields in a body", "POST", repeated("f", 10000), 413, ""},
        {"a huge body", "POST", kEvent + "&el=" + std::string(1 << 20, 'x'), 413, ""},
    };
    for (const auto& c : cases) {
        const Answer a =
            c.method == "GET" ? get(server.port(), c.payload) : post(server.port(), c.payload);
        EXPECT_EQ(a.status, c.status) << c.name;
        if (!c.body.empty()) {
            EXPECT_EQ(a.body, c.body) << c.name;
        }
        // The server goes on answering, on a new connection.
        EXPECT_EQ(get(server.port(), "v=9").status, 400) << c.name;
    }
    // The body alone would be accepted; the query beside it is what gets the POST refused.
    EXPECT_EQ(post(server.port(), kEvent, "/collect?v=1").status, 400);
    EXPECT_TRUE(server.stored_hits().empty());
    // A good hit at the end shows that storing works, so the empty result before it was down to
    // the refusals.
    EXPECT_EQ(get(server.port(), kScreen).status, 204);
    EXPECT_EQ(server.stored_hits().size(), 1u);
}

TEST(Collector, LimitsEachCallersAddressAndKeepsNoAddress) {
    StudioServer server({sample_game}, [](nlohmann::json& s) {
        s["analytics"]["hits_per_peer"] = 5;
        // All requests come from loopback. Naming it a trusted proxy makes the server take the
        // caller from X-Forwarded-For, so one machine can play two callers.
        s["trusted_proxies"] = {"127.0.0.1"};
    });
    const httplib::Headers school{{"X-Forwarded-For", "203.0.113.7"}};
    const httplib::Headers home{{"X-Forwarded-For", "198.51.100.23"}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post(server.port(), kEvent, "/collect", school).status, 204) << i;
    // Refused hits count too: a flood of garbage is limited as one of hits would be.
    EXPECT_EQ(post(server.port(), kEvent, "/collect", school).body, refused("rate_limited"));
    // The answer is 429 and not the 400 of a malformed hit, so the limit is applied before the
    // content is judged.
    EXPECT_EQ(post(server.port(), "garbage", "/collect", school).status, 429);
    EXPECT_EQ(post(server.port(), kEvent, "/collect", home).status, 204);
    // Five from the first caller and one from the second; the refused ones left nothing. This read
    // also brings the queued hits into the files searched next.
    EXPECT_EQ(server.stored_hits().size(), 6u);
    // Neither address is in the database's files nor in the log lines of the hits.
    std::string stored;
    // In SQLite's write-ahead mode new rows can still be in the -wal file alone, so the main file
    // by itself would not be enough to search.
    for (const char* file : {"analytics.sqlite3", "analytics.sqlite3-wal"})
        stored += read_file(server.root() / file);
    // A search through nothing would find no address and pass, so there must be something to
    // search.
    EXPECT_FALSE(stored.empty());
    for (const char* address : {"203.0.113.7", "198.51.100.23", "127.0.0.1"}) {
        EXPECT_EQ(stored.find(address), std::string::npos) << address;
        for (const auto& line : server.log_lines())
            if (line.find("/collect") != std::string::npos) {
                EXPECT_EQ(line.find(address), std::string::npos) << line;
            }
    }
    // The six accepted hits did leave log lines, so the loop above had lines to look through.
    EXPECT_EQ(server.count_log("POST /collect 204 -"), 6u);
}

TEST(Collector, AFullQueueShedsHitsWithoutWaiting) {
    // Batches wait a minute unless flushed, so the queue fills.
    StudioServer server({sample_game}, [](nlohmann::json& s) {
        s["analytics"]["queue_hits"] = 3;
        s["analytics"]["flush_ms"] = 60000;
        // A batch of 1,000 is far more than the queue's 3, so the batch size cannot set off a
        // write either.
        s["analytics"]["batch_hits"] = 1000;
    });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(get(server.port(), kEvent).status, 204);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(get(server.port(), kEvent).body, refused("busy"));
    EXPECT_EQ(get(server.port(), kEvent).status, 503);
    // Two seconds is far below the minute between flushes, so a caller held until the queue
    // drained would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Read before the flush and the last request: three hits were taken, and the two refused ones
    // count as shed only.
    const auto counted = server.studio().hits().counters();
    EXPECT_EQ(counted.accepted, 3u);
    EXPECT_EQ(counted.shed, 2u);
    EXPECT_EQ(server.stored_hits().size(), 3u);  // flushed
    // The flush emptied the queue, so the next hit is accepted again.
    EXPECT_EQ(get(server.port(), kEvent).status, 204);
}

}  // namespace
