/*
 * Feeds tables of texts to the static text helpers of HelperLibrary and compares exact results.
 * Trimming and limiting take an optional text and turn an absent one into an empty string, while
 * splitting takes plain strings and can extend a list it is given. The cases share no state, so
 * rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "game/lib/helper_library.hpp"

using makeover::HelperLibrary;

namespace {

struct TrimCase {
    std::optional<std::string> text;
    std::string expected;
};

TEST(TrimString, RemovesWhiteSpaceAtBothEnds) {
    const TrimCase cases[] = {
        {"   ", ""}, {"\tword ", "word"},         {std::nullopt, ""},
        {"", ""},    {" \r\n\v\fa b\t\n", "a b"}, {"inner  space", "inner  space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::trim_string(c.text), c.expected) << c.text.value_or("<none>");
}

struct LimitCase {
    std::optional<std::string> text;
    size_t limit;
    std::optional<std::string> tail;
    std::string expected;
};

TEST(GetLimitedString, CutsLongTextsAndAddsTheTail) {
    const std::string forty(40, 'x');
    const LimitCase cases[] = {
        {forty, 30, "...", std::string(30, 'x') + "..."},
        {std::nullopt, 30, "...", ""},
        {"exactly", 7, "...", "exactly"},
        {"eightchr", 7, std::nullopt, "eightch"},
        {"short", 30, "...", "short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::get_limited_string(c.text, c.limit, c.tail), c.expected);
    // The limit does not count the tail: 30 bytes kept plus 3 for the dots make 33.
    EXPECT_EQ(HelperLibrary::get_limited_string(forty, 30, "...").size(), 33u);
}

TEST(GetLimitedString, CountsBytesNotCharacters) {
    // "é" is two bytes: a limit of 3 keeps "aé".
    EXPECT_EQ(HelperLibrary::get_limited_string("aébc", 3, ""), "a\xc3\xa9");
    // A limit inside "é" cuts before it rather than through it.
    EXPECT_EQ(HelperLibrary::get_limited_string("aébc", 2, "..."), "a...");
    // Two characters of three bytes each: a limit of 4 falls inside the second, so only the first
    // three bytes stay.
    EXPECT_EQ(HelperLibrary::get_limited_string("\xe6\x97\xa5\xe6\x9c\xac", 4, "..."),
              "\xe6\x97\xa5...");
}

struct SplitCase {
    std::string text, separator;
    std::vector<std::string> expected;
};

TEST(Split, KeepsEmptyPiecesInOrder) {
    // A separator at the end leaves a last empty piece, and an empty separator returns the text
    // whole.
    const SplitCase cases[] = {
        {"a/b//c/", "/", {"a", "b", "", "c", ""}},
        {"/lead", "/", {"", "lead"}},
        {"none", "/", {"none"}},
        {"", "/", {""}},
        {"a--b--", "--", {"a", "b", ""}},
        {"whole", "", {"whole"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::split(c.text, c.separator), c.expected) << c.text;
}

TEST(Split, AppendsToTheGivenList) {
    auto list = HelperLibrary::split("b/c", "/", {"a"});
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
