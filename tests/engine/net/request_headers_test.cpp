/*
 * Runs check_request_headers over a table of header lists, where an empty result means accepted.
 * Line breaks or NUL in a value are refused, as are names that are empty or contain a colon or
 * space, and one bad header refuses the whole list.
 */
#include "../../../engine/src/net/request_headers.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    // Also becomes the test's name, so it must be unique and use just letters, digits and
    // underscores.
    const char* name;
    engine::HttpHeaders headers;
    bool accepted;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RequestHeadersTest : public testing::TestWithParam<Case> {};

TEST_P(RequestHeadersTest, RefusesHeadersThatCouldForgeOthers) {
    EXPECT_EQ(engine::net::check_request_headers(GetParam().headers).empty(), GetParam().accepted);
}

// The NUL case gives its length, 3, because a string built from the plain literal would end at the
// NUL and hold just "a".
INSTANTIATE_TEST_SUITE_P(
    Headers, RequestHeadersTest,
    testing::Values(Case{"none", {}, true},
                    Case{"underscore_names_and_utf8_value",
                         {{"req_email_address", "zo\xC3\xAB@example.com"},
                          {"If-None-Match", "\"v1\""}},
                         true},
                    Case{"empty_value", {{"X-Empty", ""}}, true},
                    Case{"carriage_return_in_value", {{"X-A", "a\rX-B: b"}}, false},
                    Case{"line_feed_in_value", {{"X-A", "a\nX-B: b"}}, false},
                    Case{"nul_in_value", {{"X-A", std::string("a\0b", 3)}}, false},
                    Case{"empty_name", {{"", "v"}}, false},
                    Case{"colon_in_name", {{"X-A: b\r\nX-C", "v"}}, false},
                    Case{"space_in_name", {{"X A", "v"}}, false},
                    Case{"bad_one_among_good", {{"X-A", "1"}, {"X-B", "2\r\n"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
