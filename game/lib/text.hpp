// Text routines: trimming, cutting at a byte limit on a character boundary, splitting, and the
// control-character check applied to text from outside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace makeover {

std::string trim_string(const std::optional<std::string>& text);
std::string get_limited_string(const std::optional<std::string>& text, size_t limit,
                               const std::optional<std::string>& tail);
std::vector<std::string> split(std::string_view text, std::string_view separator,
                               std::vector<std::string> list = {});
// Whether the text holds a byte below 0x20 or DEL (CR and LF among them).
bool has_control_character(std::string_view text);

}  // namespace makeover
