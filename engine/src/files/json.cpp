/*
 * Measures bracket nesting in JSON text without parsing it, and reads JSON files under a fixed
 * size cap.
 */
#include "engine/json.hpp"

#include "engine/files.hpp"

namespace engine {

bool json_depth_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With max_depth 2, "[[[" fails at its third bracket while "[[][]]" passes, since
            // closed brackets give their depth back.
            if (++depth > max_depth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<std::string> read_json_text(const std::string& path, std::string* error) {
    return read_file(path, max_json_file_bytes, error);
}

}  // namespace engine
