/*
 * Checks downloads to a file through the curl client, against a local HTTP server and against raw
 * sockets that fail in chosen ways. A test registers any extra routes, starts the server, issues a
 * download and polls the client until the callback has delivered the answer. It then compares the
 * answer, the target file and often the whole directory listing. The common rule is that a 200
 * answer replaces the target whole, while other outcomes leave it as it was, with no stray file
 * beside it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/http_curl.hpp"
#include "net_test_support.hpp"

namespace {

using engine::HttpHeaders;
using engine::HttpResponse;
using net_test::Gate;
using net_test::RawSocket;
using net_test::read_text;
using net_test::ScratchDir;
using net_test::TestServer;
using net_test::write_text;

const std::string kIcon = "PNG icon bytes, version one";

// Each test gets its own directory, server and client. SetUp only registers routes: every test
// calls server.start() itself, after adding any routes of its own and before its first download.
class HttpDownloadTest : public testing::Test {
  protected:
    void SetUp() override {
        // Serves /icon.png with an ETag and honours If-None-Match, like the resource server.
        server.routes().Get("/icon.png", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("ETag", "\"v1\"");
            // The quotes are part of an ETag's value, so they have to match as well; "v0" or a
            // missing header falls through to the full answer.
            if (req.get_header_value("If-None-Match") == "\"v1\"") {
                res.status = 304;
                return;
            }
            res.set_content(kIcon, "image/png");
        });
        server.routes().Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.routes().Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
    }

    // Turns the asynchronous download into a plain call: the callback fills a local variable while
    // poll_until drives the client. If no answer comes, the expectation fails and a default
    // response is returned, so the calling test can still go on to its own checks.
    HttpResponse download(const std::string& url, const std::string& name,
                          const HttpHeaders& headers = {}, double timeout_s = 5) {
        std::optional<HttpResponse> answer;
        http->download(url, headers, dir.path(name).string(), timeout_s,
                       [&](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }

    ScratchDir dir;
    TestServer server;
    // Held by pointer so that a test can put in a client with other limits before its first
    // request.
    std::unique_ptr<engine::Http> http = engine::make_curl_http();
};

TEST_F(HttpDownloadTest, OkAnswerReplacesTheFileAndCarriesTheETag) {
    server.start();
    // The old content is longer than the icon, so overwriting in place without truncating would
    // leave a visible tail.
    write_text(dir.path("icon.png"), "an older, longer picture that must vanish entirely");
    auto answer = download(server.url("/icon.png"), "icon.png");
    ASSERT_FALSE(answer.network_error) << answer.error;
    EXPECT_EQ(answer.status, 200);
    ASSERT_NE(answer.header("ETag"), nullptr);
    EXPECT_EQ(*answer.header("ETag"), "\"v1\"");
    // The bytes went to the file, so the answer carries no copy of them.
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(read_text(dir.path("icon.png")), kIcon);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpDownloadTest, RevalidatedFileStaysAsItWas) {
    server.start();
    ASSERT_EQ(download(server.url("/icon.png"), "icon.png").status, 200);
    // Text that the server never sends replaces the downloaded icon here; if the 304 caused any
    // rewrite, "kept" would be gone.
    write_text(dir.path("icon.png"), "kept");
    auto answer = download(server.url("/icon.png"), "icon.png", {{"If-None-Match", "\"v1\""}});
    EXPECT_FALSE(answer.network_error);
    EXPECT_EQ(answer.status, 304);
    EXPECT_EQ(*answer.header("ETag"), "\"v1\"");
    EXPECT_EQ(read_text(dir.path("icon.png")), "kept");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpDownloadTest, StaleETagFetchesTheFileWhole) {
    server.start();
    // The handler compares against "v1", so this older tag does not match and the answer is a full
    // 200.
    auto answer = download(server.url("/icon.png"), "icon.png", {{"If-None-Match", "\"v0\""}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(read_text(dir.path("icon.png")), kIcon);
}

TEST_F(HttpDownloadTest, ErrorStatusLeavesTheFileAndNoBody) {
    server.start();
    write_text(dir.path("missing.png"), "old");
    // The 404 comes with a body, "not here", which must not end up in the target in place of
    // "old".
    auto answer = download(server.url("/missing.png"), "missing.png");
    EXPECT_FALSE(answer.network_error);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(read_text(dir.path("missing.png")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"missing.png"});
}

TEST_F(HttpDownloadTest, ErrorStatusCreatesNoFile) {
    server.start();
    // With no earlier file there is nothing to preserve, and the error body must not create one.
    EXPECT_EQ(download(server.url("/missing.png"), "missing.png").status, 404);
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(HttpDownloadTest, RedirectedDownloadStoresTheFinalAnswer) {
    server.routes().Get("/moved.png", [](const httplib::Request&, httplib::Response& res) {
        // The redirect has a body of its own, so the test can tell whether bytes of an
        // intermediate answer get into the file.
        res.set_content("redirect page", "text/html");
        res.set_redirect("/icon.png");
    });
    server.start();
    EXPECT_EQ(download(server.url("/moved.png"), "icon.png").status, 200);
    EXPECT_EQ(read_text(dir.path("icon.png")), kIcon);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpDownloadTest, EmptyOkAnswerGivesAnEmptyFile) {
    server.start();
    // An empty 200 is still a full answer: it has to truncate the old file, not be taken for
    // "nothing arrived".
    write_text(dir.path("empty"), "old");
    EXPECT_EQ(download(server.url("/empty"), "empty").status, 200);
    EXPECT_EQ(read_text(dir.path("empty")), "");
}

TEST_F(HttpDownloadTest, UnwritableTargetIsANetworkError) {
    server.start();
    // The server would answer 200, but the target's directory does not exist and is not created.
    // The local failure is reported like a failed connection, with status 0.
    auto answer = download(server.url("/icon.png"), "no_such_dir/icon.png");
    EXPECT_TRUE(answer.network_error);
    EXPECT_EQ(answer.status, 0);
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(HttpDownloadTest, OverlongFileIsANetworkErrorAndLeavesTheFile) {
    // The icon has 27 bytes, far over this client's limit of 4. The limit belongs to the client,
    // so the fixture's client is replaced before the request.
    http = engine::make_curl_http({.max_file_bytes = 4});
    server.start();
    write_text(dir.path("icon.png"), "old");
    EXPECT_TRUE(download(server.url("/icon.png"), "icon.png").network_error);
    EXPECT_EQ(read_text(dir.path("icon.png")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpDownloadTest, RequestLimitRefusesALongerFileAndLeavesTheOldOne) {
    server.start();
    write_text(dir.path("icon.png"), "old");
    std::optional<HttpResponse> answer;
    http->download(
        server.url("/icon.png"), {}, dir.path("icon.png").string(), 5,
        [&](const HttpResponse& r) { answer = r; }, kIcon.size() - 1);
    ASSERT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->network_error);
    EXPECT_EQ(read_text(dir.path("icon.png")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST_F(HttpDownloadTest, ParallelDownloadsAreDeliveredInArrivalOrder) {
    // Holds the slow handler back until the fast answer has been delivered, so the order of
    // arrival is set by the test and not by timing.
    Gate slow_may_answer;
    server.routes().Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
        slow_may_answer.wait();
        res.set_content("slow", "image/png");
    });
    server.routes().Get("/fast.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "image/png");
    });
    server.start();
    std::vector<std::string> arrivals;
    // Makes a callback that records name and status. The name is captured by value because the
    // parameter is gone by the time the callback runs; the list is shared by reference.
    auto note = [&](std::string name) {
        return [&arrivals, name](const HttpResponse& r) {
            arrivals.push_back(name + " " + std::to_string(r.status));
        };
    };
    http->download(server.url("/slow.png"), {}, dir.path("slow.png").string(), 5, note("slow"));
    http->download(server.url("/fast.png"), {}, dir.path("fast.png").string(), 5, note("fast"));
    // Both requests count as in flight before the first poll; the callbacks run only during
    // polling.
    EXPECT_EQ(http->in_flight(), 2u);
    // The outcome is stored and the gate opened before it is checked, so the waiting handler is
    // released even when the fast answer never came.
    bool fast_first = net_test::poll_until(*http, [&] { return !arrivals.empty(); });
    slow_may_answer.open();
    EXPECT_TRUE(fast_first);
    EXPECT_TRUE(net_test::poll_until_idle(*http));
    EXPECT_EQ(arrivals, (std::vector<std::string>{"fast 200", "slow 200"}));
    EXPECT_EQ(read_text(dir.path("fast.png")), "fast");
    EXPECT_EQ(read_text(dir.path("slow.png")), "slow");
}

struct FailureCase {
    const char* name;
    RawSocket::Mode mode;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpDownloadFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(HttpDownloadFailureTest, FailedDownloadLeavesTheFileExactlyAsItWas) {
    // This suite does not derive from HttpDownloadTest, so it makes its own directory and client
    // and needs no HTTP server.
    ScratchDir dir;
    RawSocket socket(GetParam().mode);
    auto http = engine::make_curl_http();
    write_text(dir.path("icon.png"), "old");
    std::optional<HttpResponse> answer;
    // The silent socket never answers, so only the timeout ends that case; 0.3 seconds keeps the
    // test short.
    http->download(socket.url("/icon.png"), {}, dir.path("icon.png").string(), 0.3,
                   [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->network_error);
    // All the failures look alike to the caller: no status and no headers, even when the
    // connection broke in the middle of a body.
    EXPECT_EQ(answer->status, 0);
    EXPECT_TRUE(answer->headers.empty());
    EXPECT_EQ(read_text(dir.path("icon.png")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Failures, HttpDownloadFailureTest,
                         testing::Values(FailureCase{"refused_port", RawSocket::Mode::refusing},
                                         FailureCase{"time_out", RawSocket::Mode::silent},
                                         FailureCase{"cut_body", RawSocket::Mode::cutting},
                                         FailureCase{"cut_chunked_body",
                                                     RawSocket::Mode::cutting_chunked}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
