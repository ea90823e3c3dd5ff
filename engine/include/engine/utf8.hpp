// Character boundaries of UTF-8 text, so that cutting, caret moves and erasing keep every
// character whole.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

// A byte that continues a multi-byte character (10xxxxxx).
inline bool continues_character(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The start of the character holding byte `at` (the text's end stays the end).
inline size_t character_start(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    while (at > 0 && continues_character(text[at]))
        --at;
    return at;
}

// The boundary after the character that starts at or holds `at`.
inline size_t next_boundary(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    for (++at; at < text.size() && continues_character(text[at]);)
        ++at;
    return at;
}

// The boundary before `at`: the start of the character that ends there.
inline size_t previous_boundary(std::string_view text, size_t at) {
    if (at > text.size())
        at = text.size();
    if (at == 0)
        return 0;
    for (--at; at > 0 && continues_character(text[at]);)
        --at;
    return at;
}

// The longest start of `text` of at most `bytes` bytes that ends on a boundary.
inline std::string_view whole_characters(std::string_view text, size_t bytes) {
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && continues_character(text[bytes]))
        --bytes;
    return text.substr(0, bytes);
}

}  // namespace engine::utf8
