/*
 * Runs the curl-backed HTTP client against servers started inside the tests and checks what
 * reaches the server and what comes back to the caller. A test registers its routes, starts the
 * server, issues a GET, then polls the client until the callback has stored an answer. Two
 * outcomes are kept apart throughout: an answer with a status, even 404 or an unfollowed redirect,
 * and a network error, which carries a reason instead. Tests of limits swap in a client built with
 * small ones before they issue the request concerned. The parameterised cases at the end put
 * sockets that misbehave and unusable addresses through one shared set of checks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "engine/http_curl.hpp"
#include "net_test_support.hpp"

namespace {

using engine::HttpHeaders;
using engine::HttpResponse;
using net_test::RawSocket;
using net_test::TestServer;

// Googletest builds a new fixture for each test, so routes, client and limits set in one test
// don't reach the next. The client is declared after the server and is therefore destroyed first,
// while the server still exists.
class HttpGetTest : public testing::Test {
  protected:
    // Issues one GET and waits for its answer.
    HttpResponse fetch(const std::string& url, const HttpHeaders& headers = {},
                       double timeout_s = 5) {
        // Empty means "no callback yet", which a default HttpResponse could not express. If
        // polling gives up, the expectation fails and the caller gets a blank response rather than
        // an access to an empty optional.
        std::optional<HttpResponse> answer;
        http->get(url, headers, timeout_s, [&](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }

    TestServer server;
    std::unique_ptr<engine::Http> http = engine::make_curl_http();
};

// Whole name and value pairs are compared, so a changed letter case, a trimmed value or a
// re-encoded UTF-8 byte in the address would fail. Headers the client adds by itself are
// tolerated, since only the presence of those given is checked.
TEST_F(HttpGetTest, SendsRequestHeadersExactlyAsGiven) {
    HttpHeaders received;
    server.routes().Get("/api/config", [&](const httplib::Request& req, httplib::Response& res) {
        for (auto& [name, value] : req.headers)
            received.emplace_back(name, value);
        res.set_content("{}", "application/json");
    });
    server.start();
    HttpHeaders sent = {{"req_game_key", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                        {"req_email_address", "zo\xC3\xAB@exemple.fr"},
                        {"Cache-Control", "no-cache, no-store, must-revalidate"},
                        {"Expires", "Sat, 12 Oct 2005 05:00:00 GMT"}};
    auto answer = fetch(server.url("/api/config"), sent);
    ASSERT_FALSE(answer.network_error) << answer.error;
    for (auto& header : sent)
        EXPECT_NE(std::find(received.begin(), received.end(), header), received.end())
            << header.first << " of " << testing::PrintToString(received);
}

// The header list keeps names as the server spelled them, while header() ignores case. It gives
// null for a name that did not arrive, hence the null checks ahead of the first dereferences.
TEST_F(HttpGetTest, AnswersStatusBodyAndHeadersNamedAsSentAndFoundInAnyCase) {
    server.routes().Get("/api/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("resp_config_hash", "abc123");
        res.set_header("resp_ticks", "1700000000");
        res.set_header("X-Mixed-Case", "Value Kept");
        res.set_content("{\"ads\":{}}", "application/json");
    });
    server.start();
    auto answer = fetch(server.url("/api/config"));
    ASSERT_FALSE(answer.network_error) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "{\"ads\":{}}");
    ASSERT_NE(answer.header("resp_config_hash"), nullptr);
    EXPECT_EQ(*answer.header("resp_config_hash"), "abc123");
    EXPECT_EQ(*answer.header("resp_ticks"), "1700000000");
    EXPECT_EQ(*answer.header("X-Mixed-Case"), "Value Kept");
    // Header names are case-insensitive: an HTTP/2 proxy sends them all in lower case.
    ASSERT_NE(answer.header("x-mixed-case"), nullptr);
    EXPECT_EQ(*answer.header("x-mixed-case"), "Value Kept");
    EXPECT_EQ(*answer.header("RESP_TICKS"), "1700000000");
    EXPECT_NE(std::find(answer.headers.begin(), answer.headers.end(),
                        engine::HttpHeaders::value_type{"X-Mixed-Case", "Value Kept"}),
              answer.headers.end());
    EXPECT_EQ(answer.header("resp_security_hash"), nullptr);
}

TEST_F(HttpGetTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
    server.routes().Get(R"(/item/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Item", req.matches[1].str());
        res.set_content("body " + req.matches[1].str(), "text/plain");
    });
    server.start();
    constexpr int kCount = 16;
    // Sized up front because callbacks write by index and may finish in any order; the index is
    // captured by value so that a late callback still fills its own slot.
    std::vector<std::string> answers(kCount);
    for (int i = 0; i < kCount; ++i)
        http->get(server.url("/item/" + std::to_string(i)), {}, 5, [&answers, i](auto& r) {
            // The header and the body both carry the number from the path, so item 3 must yield
            // "body 3 3". Any error text is put in front and would break the match, as would
            // "none" for a missing header.
            auto* item = r.header("X-Item");
            answers[i] = r.error + r.body + " " + (item ? *item : "none");
        });
    // Nothing has been polled yet, so all 16 requests must still count as under way.
    EXPECT_EQ(http->in_flight(), size_t{kCount});
    ASSERT_TRUE(net_test::poll_until_idle(*http));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(answers[i], "body " + std::to_string(i) + " " + std::to_string(i));
}

TEST_F(HttpGetTest, ErrorStatusIsAnAnswerNotANetworkError) {
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    server.start();
    auto answer = fetch(server.url("/missing"));
    EXPECT_FALSE(answer.network_error);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, "no such thing");
}

// Headers of the intermediate hop must not leak into the final response, and on the same server
// the request's own headers go along. Comparing the whole list also shows that the target was
// asked just once.
TEST_F(HttpGetTest, FollowsRedirectsAndReportsTheFinalResponse) {
    HttpHeaders seen_at_target;
    server.routes().Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    server.routes().Get("/new", [&](const httplib::Request& req, httplib::Response& res) {
        seen_at_target.emplace_back("req_ticks", req.get_header_value("req_ticks"));
        res.set_header("X-Final", "yes");
        res.set_content("moved here", "text/plain");
    });
    server.start();
    auto answer = fetch(server.url("/old"), {{"req_ticks", "42"}});
    ASSERT_FALSE(answer.network_error) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "moved here");
    EXPECT_NE(answer.header("X-Final"), nullptr);
    EXPECT_EQ(answer.header("X-Hop"), nullptr);
    EXPECT_EQ(seen_at_target, (HttpHeaders{{"req_ticks", "42"}}));
}

TEST_F(HttpGetTest, RequestHeadersDoNotFollowARedirectToAnotherServer) {
    TestServer other;
    // The starting text tells "never reached" from "reached without the header": httplib returns
    // an empty string for a header that is absent, so only a handler that ran can leave this
    // empty.
    std::string seen = "not asked";
    other.routes().Get("/elsewhere", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.get_header_value("req_security_hash");
        res.set_content("other", "text/plain");
    });
    other.start();
    server.routes().Get("/old", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.url("/elsewhere"));
    });
    server.start();
    auto answer = fetch(server.url("/old"), {{"req_security_hash", "SECRETPROOF"}});
    EXPECT_EQ(answer.body, "other");
    EXPECT_EQ(seen, "");
}

// The client follows redirects by itself, so the scheme has to be checked on the target too, not
// just on the address the caller gave. The empty body shows that no file content came through.
TEST_F(HttpGetTest, RedirectToAnotherSchemeIsRefused) {
    server.routes().Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    server.start();
    auto answer = fetch(server.url("/old"));
    EXPECT_TRUE(answer.network_error);
    EXPECT_EQ(answer.body, "");
}

TEST_F(HttpGetTest, EndlessRedirectsEndWithTheLastRedirectAnswer) {
    std::atomic<int> hops = 0;
    server.routes().Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
        ++hops;
        res.set_redirect("/loop");
    });
    server.start();
    http = engine::make_curl_http({.max_redirects = 3});
    auto answer = fetch(server.url("/loop"));
    EXPECT_FALSE(answer.network_error);
    EXPECT_EQ(answer.status, 302);
    // The first request plus three followed redirects make four hits; the fourth 302 is not
    // followed but handed over as the answer.
    EXPECT_EQ(hops, 4);
}

// A line break inside a value would start a second header line on the wire. The request as a whole
// fails before anything is sent, rather than going out with that header dropped or cut.
TEST_F(HttpGetTest, ForgedHeaderIsNeverSent) {
    std::atomic<int> requests = 0;
    server.routes().Get("/api/emailer", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("{}", "application/json");
    });
    server.start();
    auto answer =
        fetch(server.url("/api/emailer"), {{"req_email_address", "a@b.c\r\nreq_store: forged"}});
    EXPECT_TRUE(answer.network_error);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(requests, 0);
}

// A body over the limit is not handed over truncated: the caller gets an error and an empty body,
// so it can't mistake a part for the whole.
TEST_F(HttpGetTest, OverlongBodyIsANetworkError) {
    http = engine::make_curl_http({.max_body_bytes = 100});
    server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "text/plain");
    });
    server.start();
    auto answer = fetch(server.url("/big"));
    EXPECT_TRUE(answer.network_error);
    EXPECT_EQ(answer.body, "");
}

TEST_F(HttpGetTest, RequestLimitBoundsTheBodyBelowTheClientsOwn) {
    server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "text/plain");
    });
    server.start();
    std::vector<HttpResponse> answers;
    // Against a body of 1000 bytes, 999 is one too few, 1000 just fits since the limit is
    // inclusive, and 0 sets no limit for this request. One failure is therefore expected; it is
    // counted, not looked up by position, because the answers may arrive in any order.
    for (size_t limit : {size_t{999}, size_t{1000}, size_t{0}})
        http->get(
            server.url("/big"), {}, 5, [&](const HttpResponse& r) { answers.push_back(r); }, limit);
    ASSERT_TRUE(net_test::poll_until(*http, [&] { return answers.size() == 3; }));
    size_t too_long = 0;
    for (const auto& answer : answers)
        too_long += answer.network_error;
    EXPECT_EQ(too_long, 1u);

    http = engine::make_curl_http({.max_body_bytes = 100});
    std::optional<HttpResponse> answer;
    http->get(
        server.url("/big"), {}, 5, [&](const HttpResponse& r) { answer = r; }, 5000);
    ASSERT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->network_error);  // a larger request limit never lifts the client's
}

// A caller that needs only the status keeps only what it asks for, however long the answer:
// even past the client's limit on bodies, since the rest is never kept.
TEST_F(HttpGetTest, BodiesAreKeptOnlyAsFarAsTheCallerReads) {
    http = engine::make_curl_http({.max_body_bytes = 100});
    server.routes().Get("/collect", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1 << 20, 'x'), "image/gif");
    });
    server.start();
    // Both values are far below the 1 MiB sent, and keeping 0 bytes still has to deliver the
    // status. Unlike a body limit, the amount to keep shortens the body without turning the answer
    // into an error.
    for (size_t keep : {size_t(0), size_t(10)}) {
        std::optional<HttpResponse> answer;
        http->get_keeping(server.url("/collect"), {}, 5, keep,
                          [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
        EXPECT_FALSE(answer->network_error) << answer->error;
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, std::string(keep, 'x'));
    }
}

struct FailureCase {
    const char* name;
    std::optional<RawSocket::Mode> socket;  // else the URL is used as given
    // A path to append to the socket's address when a socket mode is set, otherwise the complete
    // address, which may be malformed or empty on purpose.
    std::string url;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase; failure messages then show the case's name.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpGetFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(HttpGetFailureTest, NetworkFailureHasNoStatus) {
    auto http = engine::make_curl_http();
    // Declared outside the branch so that the socket outlives the polling below; inside, it would
    // be gone before the request had run its course.
    std::optional<RawSocket> socket;
    std::string url = GetParam().url;
    if (GetParam().socket) {
        socket.emplace(*GetParam().socket);
        url = socket->url(url);
    }
    std::optional<HttpResponse> answer;
    // The short time-out lets the silent socket's case end quickly. An address that can't be
    // requested at all must report through the callback as well, or the wait below would fail.
    http->get(url, {}, 0.3, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(net_test::poll_until(*http, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->network_error);
    EXPECT_FALSE(answer->error.empty());
    // These hold for the cut bodies too: once a transfer fails, no status, header or partial body
    // is passed on, so callers need only look at network_error.
    EXPECT_EQ(answer->status, 0);
    EXPECT_TRUE(answer->headers.empty());
    EXPECT_EQ(answer->body, "");
}

// The last argument names the tests after their cases instead of by index; googletest requires
// such names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, HttpGetFailureTest,
    testing::Values(FailureCase{"refused_port", RawSocket::Mode::refusing, "/"},
                    FailureCase{"time_out", RawSocket::Mode::silent, "/"},
                    FailureCase{"cut_body", RawSocket::Mode::cutting, "/"},
                    FailureCase{"cut_chunked_body", RawSocket::Mode::cutting_chunked, "/"},
                    FailureCase{"malformed_address", std::nullopt, "http://[127.0.0.1/"},
                    FailureCase{"empty_address", std::nullopt, ""},
                    FailureCase{"local_file_scheme", std::nullopt, "file:///etc/hostname"},
                    FailureCase{"other_scheme", std::nullopt, "ftp://127.0.0.1:9/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
