/*
 * Stateless routines that work on bytes, not characters; an absent text is treated as an empty
 * one.
 */
#include "game/lib/text.hpp"

#include <algorithm>

#include "engine/utf8.hpp"

namespace makeover {

namespace {
constexpr std::string_view white_space = " \t\n\r\v\f";
}

std::string trim_string(const std::optional<std::string>& text) {
    if (!text)
        return {};
    const size_t first = text->find_first_not_of(white_space);
    if (first == std::string::npos)
        return {};
    const size_t last = text->find_last_not_of(white_space);
    // Both positions are inclusive, hence the + 1: " ab " gives first 1, last 2 and a length of 2.
    return text->substr(first, last - first + 1);
}

std::string get_limited_string(const std::optional<std::string>& text, size_t limit,
                               const std::optional<std::string>& tail) {
    const std::string whole = text.value_or("");
    // The limit covers the text alone, with the tail added on top: "abcdefgh" with limit 5 and
    // tail "..." comes back as 8 bytes.
    if (whole.size() <= limit)
        return whole;
    // A character cut in half would be no text at all: the cut falls before it.
    return std::string(engine::utf8::whole_characters(whole, limit)) + tail.value_or("");
}

bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::vector<std::string> split(std::string_view text, std::string_view separator,
                               std::vector<std::string> list) {
    if (separator.empty()) {
        // No place to cut: the text is one piece.
        list.emplace_back(text);
        return list;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        list.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The remainder is added even when empty: "a,,b," split at "," gives "a", "", "b" and "".
    list.emplace_back(text.substr(start));
    return list;
}

}  // namespace makeover
