/*
 * Feeds raw header lines one by one to a ResponseHeaders collector and compares what it holds at
 * the end. The collector carries state between lines: a status line starts a new response, and an
 * indented line continues the header before it. The order of lines in a case therefore matters.
 */
#include "../../../engine/src/net/response_headers.hpp"

#include <gtest/gtest.h>

namespace {

using engine::HttpHeaders;

struct Case {
    const char* name;
    // Lines as they arrive, with their line ends, since stripping those is part of what is tested.
    std::vector<std::string> lines;
    HttpHeaders expected;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ResponseHeadersTest : public testing::TestWithParam<Case> {};

TEST_P(ResponseHeadersTest, KeepsTheFinalResponsesHeadersByExactName) {
    // A fresh collector for each case, so no header carries over from another.
    engine::net::ResponseHeaders collected;
    for (auto& line : GetParam().lines)
        collected.add_line(line);
    EXPECT_EQ(collected.headers(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResponseHeadersTest,
    testing::Values(Case{"names_kept_as_sent",
                         {"HTTP/1.1 200 OK\r\n", "resp_ticks: 17\r\n", "ETag: \"v1\"\r\n", "\r\n"},
                         {{"resp_ticks", "17"}, {"ETag", "\"v1\""}}},
                    Case{"value_trimmed_inner_space_kept",
                         {"HTTP/1.1 200 OK\r\n", "X-A: \t two  words \t\r\n"},
                         {{"X-A", "two  words"}}},
                    Case{"empty_value", {"HTTP/1.1 200 OK\r\n", "X-Empty:\r\n"}, {{"X-Empty", ""}}},
                    Case{"colon_inside_value",
                         {"HTTP/1.1 200 OK\r\n", "Location: http://h:1/p\r\n"},
                         {{"Location", "http://h:1/p"}}},
                    Case{"repeated_names_all_kept",
                         {"HTTP/1.1 200 OK\r\n", "Set-Cookie: a=1\r\n", "Set-Cookie: b=2\r\n"},
                         {{"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}},
                    Case{"redirect_headers_dropped",
                         {"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", "\r\n",
                          "HTTP/1.1 200 OK\r\n", "X-Final: yes\r\n", "\r\n"},
                         {{"X-Final", "yes"}}},
                    Case{"interim_answer_dropped",
                         {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/2 200\r\n", "x-h2: 1\r\n"},
                         {{"x-h2", "1"}}},
                    Case{"folded_line_joins_previous",
                         {"HTTP/1.1 200 OK\r\n", "X-Long: first\r\n", "   second\r\n"},
                         {{"X-Long", "first second"}}},
                    Case{"bare_line_feed", {"HTTP/1.1 200 OK\n", "X-A: 1\n"}, {{"X-A", "1"}}},
                    Case{"malformed_lines_ignored",
                         {"HTTP/1.1 200 OK\r\n", "no colon here\r\n", ": no name\r\n",
                          "  orphan fold\r\n"},
                         {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
