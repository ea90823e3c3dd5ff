/*
 * Exercises when the curl-backed HTTP client runs its callbacks, and what becomes of waiting
 * requests when a callback throws, starts another request or destroys the client. Each test makes
 * its own client, starts requests on it and drives them with poll(), directly or through the
 * polling helpers. An ftp address gives an answer without a server; real transfers go to a
 * loopback server or to a socket that stays silent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/http_curl.hpp"
#include "net_test_support.hpp"

namespace {

using engine::HttpResponse;
using net_test::Gate;
using net_test::read_text;
using net_test::ScratchDir;
using net_test::TestServer;
using net_test::write_text;

// Refused before any connection is made, so its answer is queued at once.
const std::string kUnsupported = "ftp://127.0.0.1/";

TEST(HttpLifecycleTest, CallbacksRunOnlyInsidePoll) {
    auto http = engine::make_curl_http();
    int calls = 0;
    http->get(kUnsupported, {}, 1, [&](const HttpResponse&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // A request counts as in flight until its callback has run, even when its answer is already
    // waiting.
    EXPECT_EQ(http->in_flight(), 1u);
    http->poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(http->in_flight(), 0u);
}

TEST(HttpLifecycleTest, ThrowingCallbackKeepsLaterAnswersForTheNextPoll) {
    TestServer server;
    server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fine", "text/plain");
    });
    server.start();
    auto http = engine::make_curl_http();
    std::vector<std::string> seen;
    http->get(kUnsupported, {}, 1, [](const HttpResponse&) { throw std::runtime_error("boom"); });
    http->get(kUnsupported, {}, 1, [&](const HttpResponse&) { seen.push_back("second"); });
    // The exception leaves poll() and ends that round. The request that threw is no longer
    // counted, so one of the two remains in flight.
    EXPECT_THROW(http->poll(), std::runtime_error);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(http->in_flight(), 1u);
    http->poll();
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
    // A real transfer must still work after the exception, not just the delivery of answers
    // already queued.
    http->get(server.url("/ok"), {}, 5, [&](const HttpResponse& r) { seen.push_back(r.body); });
    EXPECT_TRUE(net_test::poll_until_idle(*http));
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "fine"}));
}

TEST(HttpLifecycleTest, CallbackMayStartTheNextRequest) {
    TestServer server;
    server.routes().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("a", "text/plain");
    });
    server.routes().Get("/b", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("b", "text/plain");
    });
    server.start();
    auto http = engine::make_curl_http();
    std::string bodies;
    http->get(server.url("/a"), {}, 5, [&](const HttpResponse& r) {
        bodies += r.body;
        // The nested request must count as in flight by the time poll() returns; otherwise
        // poll_until_idle would stop with just "a".
        http->get(server.url("/b"), {}, 5, [&](const HttpResponse& next) { bodies += next.body; });
    });
    EXPECT_TRUE(net_test::poll_until_idle(*http));
    EXPECT_EQ(bodies, "ab");
}

TEST(HttpLifecycleTest, CallbackMayDestroyTheClient) {
    auto http = engine::make_curl_http();
    bool later_called = false;
    // Destroys the client while its own poll() is still running, so poll() may not touch the
    // client after this callback returns, nor deliver the second answer.
    http->get(kUnsupported, {}, 1, [&](const HttpResponse&) { http.reset(); });
    http->get(kUnsupported, {}, 1, [&](const HttpResponse&) { later_called = true; });
    http->poll();
    EXPECT_EQ(http, nullptr);
    EXPECT_FALSE(later_called);
}

TEST(HttpLifecycleTest, DestroyingMidDownloadLeavesTheFileAndNoTemporaryFile) {
    ScratchDir dir;
    // Declared before the server, so it outlives the server thread whose handler waits on it.
    Gate rest_may_follow;
    TestServer server;
    server.routes().Get("/big.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [&](size_t, httplib::DataSink& sink) {
            sink.write("first part", 10);
            rest_may_follow.wait();
            sink.done();
            return true;
        });
    });
    server.start();
    write_text(dir.path("big.png"), "old");
    auto http = engine::make_curl_http();
    bool called = false;
    http->download(server.url("/big.png"), {}, dir.path("big.png").string(), 5,
                   [&](const HttpResponse&) { called = true; });
    // Two entries, the old file and a temporary one, show that the download has reached the disk
    // before the client is destroyed.
    EXPECT_TRUE(net_test::poll_until(*http, [&] { return dir.entries().size() == 2; }));
    http.reset();
    // Lets the handler finish; otherwise stopping the server would have to wait for the gate to
    // give up.
    rest_may_follow.open();
    EXPECT_FALSE(called);
    EXPECT_EQ(read_text(dir.path("big.png")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"big.png"});
}

TEST(HttpLifecycleTest, DestroyingWithRequestsUnansweredCallsNothing) {
    net_test::RawSocket silent(net_test::RawSocket::Mode::silent);
    auto http = engine::make_curl_http();
    bool called = false;
    http->get(silent.url("/"), {}, 1, [&](const HttpResponse&) { called = true; });
    // Gets the first request under way. The second starts after this poll, so its answer is still
    // undelivered when the client goes.
    http->poll();
    http->get(kUnsupported, {}, 1, [&](const HttpResponse&) { called = true; });
    http.reset();
    EXPECT_FALSE(called);
}

}  // namespace
