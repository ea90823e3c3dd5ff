// Limits that hold while a request is read: a request line, header or body past its limit is
// answered at once and the connection closed, so no request can fill the server's memory.
#include <gtest/gtest.h>

#include "http_parser.hpp"
#include "raw_exchange.hpp"

namespace {

using server_test::exchange;
using server_test::GameKey;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;

class Limits : public testing::Test {
  protected:
    Limits() : server({kGame}) {
        server.write(kGame.key + "/config.json", "{}");
        server.write(kGame.key + "/files/icon.png", std::string(100 * 1024, 'i'));
    }
    StudioServer server;
};

TEST_F(Limits, ALongRequestLineOrHeaderIs431AndTheConnectionCloses) {
    const std::string huge(64 * 1024, 'x');
    const std::pair<const char*, std::string> cases[] = {
        {"request line", "GET /" + huge + " HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"header value", "GET /api/config HTTP/1.1\r\nX-Big: " + huge + "\r\n\r\n"},
        {"request line never ended", "GET /" + huge},
    };
    for (const auto& [what, request] : cases) {
        const auto reply = exchange(server.port(), request);
        EXPECT_EQ(reply.statuses(), std::vector<int>{431}) << what;
        EXPECT_TRUE(reply.closed) << what;
    }
}

TEST_F(Limits, ABodyOverTheLimitIs413AndIsNeverReadAsARequest) {
    // A body shaped like more requests: none of them may be answered.
    std::string body;
    while (body.size() < 200 * 1024)
        body += "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string request =
        "GET /api/config HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    const auto reply = exchange(server.port(), request);
    EXPECT_EQ(reply.statuses(), std::vector<int>{413});
    EXPECT_TRUE(reply.closed);
    // Sent in pieces (chunked), the body is cut off as it passes the limit.
    std::string chunked =
        "GET /api/config HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20; ++i)
        chunked += "4000\r\n" + std::string(0x4000, 'c') + "\r\n";
    EXPECT_EQ(exchange(server.port(), chunked).statuses(), std::vector<int>{413});
}

TEST_F(Limits, ARangeHeaderIsIgnoredAndTheFileComesWhole) {
    // 2,700 ranges of the whole file, which as parts of one answer would take 270 MB.
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 2700; ++i)
        ranges += ",0-";
    httplib::Client client(server.url());
    auto res = client.Get("/files/" + kGame.key + "/icon.png", {{"Range", ranges}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), 100u * 1024);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
}

// A request and the answer it gets: 0 or the status to refuse it with, and whether it is read.
struct ParseCase {
    const char* what;
    std::string bytes;
    int error;
    bool complete;
};

// The parser alone, as the connection feeds it: the answer each request gets, and what it
// leaves for the next one.
TEST(RequestParser, LimitsAndFramingWithoutASocket) {
    studio_server::RequestLimits limits{100, 200, 4, 10};
    const ParseCase cases[] = {
        {"plain", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", 0, true},
        {"half a header", "GET /a HTTP/1.1\r\nHost: x\r\n", 0, false},
        {"line at its limit", "GET /" + std::string(86, 'a') + " HTTP/1.1\r\n\r\n", 0, true},
        {"line past its limit", "GET /" + std::string(87, 'a') + " HTTP/1.1\r\n\r\n", 431, false},
        {"header past its limit", "GET / HTTP/1.1\r\nA: " + std::string(300, 'a') + "\r\n\r\n", 431,
         false},
        {"too many fields", "GET / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n", 431,
         false},
        {"body at its limit", "GET / HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789", 0, true},
        {"body past its limit", "GET / HTTP/1.1\r\nContent-Length: 11\r\n\r\n", 413, false},
        {"chunked past it",
         "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nb\r\n0123456789a\r\n", 413, false},
        {"control character", "GET / HTTP/1.1\r\nA: a\x01z\r\n\r\n", 400, false},
        {"not UTF-8", "GET / HTTP/1.1\r\nA: \xff\r\n\r\n", 400, false},
        {"dot segment", "GET /files/../x HTTP/1.1\r\n\r\n", 400, false},
        {"encoded dot segment", "GET /files/%2e%2e/x HTTP/1.1\r\n\r\n", 400, false},
        {"broken escape", "GET /a%zz HTTP/1.1\r\n\r\n", 400, false},
        {"not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 400, false},
        {"garbage", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 400, false},
    };
    for (const auto& c : cases) {
        const auto parsed = studio_server::parse_request(c.bytes, limits);
        EXPECT_EQ(parsed.error, c.error) << c.what;
        EXPECT_EQ(parsed.complete, c.complete) << c.what;
    }
    // Empty values stay, empty; bytes after a request wait for the next one.
    const std::string two = "GET /a%20b?q=1 HTTP/1.1\r\nreq_game_version: \r\nX: 1\r\n\r\nGET /c";
    const auto parsed = studio_server::parse_request(two, limits);
    ASSERT_TRUE(parsed.complete);
    EXPECT_EQ(parsed.request.path, "/a b");
    EXPECT_EQ(parsed.request.query, "q=1");
    ASSERT_NE(parsed.request.headers.find("req_game_version"), nullptr);
    EXPECT_EQ(*parsed.request.headers.find("REQ_GAME_VERSION"), "");
    EXPECT_EQ(two.substr(parsed.consumed), "GET /c");
}

// The connection hands the parser each read appended to what it left; a request must come to
// the same answer however it is cut. Beast takes whole fields as they arrive and measures its
// own limit in each buffer alone, so these are the ways a request in pieces used to differ.
TEST(RequestParser, ARequestInPiecesIsReadAsItIsWhole) {
    // The head may take 304 bytes, a chunk line or the last chunk with its trailer 201.
    const studio_server::RequestLimits limits{100, 200, 8, 1000};
    const std::string chunked =
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n";
    std::string trickled = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 6; ++i)
        trickled += "A" + std::to_string(i) + ": " + std::string(60, 'a') + "\r\n";
    const ParseCase cases[] = {
        {"fields past the head's limit", trickled + "\r\n", 431, false},
        {"a field longer than a request line may be",
         "GET / HTTP/1.1\r\nA: " + std::string(150, 'a') + "\r\n\r\n", 0, true},
        {"a body line longer than a request line may be",
         "POST / HTTP/1.1\r\nContent-Length: 500\r\n\r\n" + std::string(500, 'b'), 0, true},
        {"a trailer past the header's limit", chunked + "T: " + std::string(220, 't') + "\r\n\r\n",
         400, false},
        {"a trailer within it", chunked + "Trusted: yes\r\n\r\n", 0, true},
    };
    for (const auto& c : cases)
        for (const size_t piece : {c.bytes.size(), size_t(1), size_t(7), size_t(64), size_t(200)}) {
            studio_server::RequestParser parser(limits);
            std::string waiting;
            for (size_t at = 0; at < c.bytes.size() && !parser.done() && !parser.error();
                 at += piece) {
                waiting += c.bytes.substr(at, piece);
                waiting.erase(0, parser.feed(waiting));
            }
            EXPECT_EQ(parser.error(), c.error) << c.what << ", in pieces of " << piece;
            EXPECT_EQ(parser.done(), c.complete) << c.what << ", in pieces of " << piece;
            // A trailer's fields are not the header's: one sent after the body is dropped.
            if (parser.done()) {
                EXPECT_EQ(parser.request().headers.find("Trusted"), nullptr) << c.what;
            }
        }
}

}  // namespace
