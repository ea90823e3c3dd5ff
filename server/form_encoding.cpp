/*
 * Converts between text and form encoding and splits a form into its fields. read_form cuts the
 * raw text at its separators first and only then decodes each name and value, so an encoded & or =
 * inside a value stays data.
 */
#include "form_encoding.hpp"

#include <cstdio>

#include "text_checks.hpp"

namespace studio_server {

std::optional<std::string> form_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must be present: in %4 the second would lie past the end, while %41
            // gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string form_encode(std::string_view text) {
    std::string out;
    char escape[4];
    // Taken as unsigned: a negative char would print as FFFFFFC3 and be cut to fit escape, where
    // the byte 0xC3 has to give %C3.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

std::optional<std::map<std::string, std::string>> read_form(std::string_view text,
                                                            size_t max_fields) {
    std::map<std::string, std::string> fields;
    if (text.empty())
        return fields;
    size_t start = 0;
    // start equals the size only after a trailing &, as in a=1&; the empty pair there has no = and
    // is refused.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos || fields.size() >= max_fields)
            return std::nullopt;
        auto name = form_decode(pair.substr(0, equals));
        auto value = form_decode(pair.substr(equals + 1));
        // Names are compared decoded, so a=1&%61=2 counts as a repeat.
        if (!name || !value || !fields.emplace(std::move(*name), std::move(*value)).second)
            return std::nullopt;
    }
    return fields;
}

}  // namespace studio_server
