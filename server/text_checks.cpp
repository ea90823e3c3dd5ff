/*
 * Decides whether text has an allowed form by scanning its bytes, without locale or shared state.
 * The checks only answer yes or no and do not change the text; printable instead returns a
 * rewritten copy. Each function stands alone, so a caller combines the ones it needs.
 */
#include "text_checks.hpp"

#include <cstdint>
#include <cstdio>

namespace studio_server {

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        // `min` is the smallest code that needs this length; a smaller one is an overlong form. E2
        // 82 AC gives 0x20AC, above 0x800, and passes; C0 80 gives 0, below 0x80, and fails.
        uint32_t code = 0, min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2, code = c & 0x1f, min = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, code = c & 0x0f, min = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, code = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

bool has_control_character(std::string_view text) {
    // Unsigned, because bytes of UTF-8 characters could be negative as plain char and would then
    // count as below 0x20.
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return true;
    return false;
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

bool is_plain_path(std::string_view path) {
    if (path.find('\\') != std::string_view::npos)
        return false;
    // "<=" lets the part after the last slash be checked too. Whole segments are compared:
    // "a/../b" fails, "a/..b" passes, and empty segments are accepted.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool is_store_name(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_decimal(std::string_view text) {
    if (text.empty() || text.size() > 18)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped as well, so a real newline, \x0a, differs from those four
        // characters in the input, which come out as \x5cx0a.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            // Four characters and the closing zero; `c` is unsigned, so it has two digits at most.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out;
}

}  // namespace studio_server
