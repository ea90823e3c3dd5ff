// JSON text read the same way by every reader of the engine and the game. A document nested
// deeper than max_json_depth, or holding a raw NUL byte, is refused before it is parsed, so that
// no recursive walk over a parsed document (copying, comparing, writing it out) can overflow the
// stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int max_json_depth = 64;
// Catalogues, settings, emitters and cached documents are far smaller than this.
inline constexpr size_t max_json_file_bytes = size_t(16) << 20;

// Whether no array or object in `text` lies more than `max_depth` levels deep (exact for
// valid JSON; text that is not JSON is left to the parser).
bool json_depth_within(std::string_view text, int max_depth = max_json_depth);

// The parsed document, or nullopt when `text` is not JSON, is nested too deeply or holds a NUL.
template <class Json = nlohmann::json>
std::optional<Json> parse_json(std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !json_depth_within(text))
        return std::nullopt;
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The parsed content of a regular file (see files.hpp); nullopt with the reason in `error`.
std::optional<std::string> read_json_text(const std::string& path, std::string* error);
template <class Json = nlohmann::json>
std::optional<Json> read_json_file(const std::string& path, std::string* error = nullptr) {
    const std::optional<std::string> text = read_json_text(path, error);
    if (!text)
        return std::nullopt;
    std::optional<Json> value = parse_json<Json>(*text);
    if (!value && error)
        *error = "not valid JSON (or nested deeper than " + std::to_string(max_json_depth) +
                 " levels): " + path;
    return value;
}

}  // namespace engine
