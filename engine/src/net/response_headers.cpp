/*
 * Builds a header list one line at a time. Order and repeated names are kept, as each line with a
 * name adds its own entry, and a folded line changes only the latest entry.
 */
#include "response_headers.hpp"

namespace engine::net {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view strip_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

void ResponseHeaders::add_line(std::string_view line) {
    line = strip_line_end(line);
    // The empty line that closes a header block ends up here and is ignored.
    if (line.empty())
        return;
    if (line.starts_with("HTTP/")) {
        headers_.clear();
        return;
    }
    if (is_blank(line.front())) {
        continue_last(trim(line));
        return;
    }
    auto colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos)
        return;
    headers_.emplace_back(std::string(line.substr(0, colon)),
                          std::string(trim(line.substr(colon + 1))));
}

// Obsolete line folding: a line starting with white space extends the previous value.
void ResponseHeaders::continue_last(std::string_view text) {
    if (headers_.empty() || text.empty())
        return;
    auto& value = headers_.back().second;
    // "X: a" followed by "  b" gives the value "a b"; an empty value gets no leading space.
    if (!value.empty())
        value += ' ';
    value += text;
}

}  // namespace engine::net
