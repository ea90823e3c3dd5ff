// Checks of text that arrives from the network: UTF-8 validity, control characters, plain file
// names and store names.
#pragma once

#include <string>
#include <string_view>

namespace studio_server {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);
// Any byte below 0x20 other than a tab, or DEL.
bool has_control_character(std::string_view text);
// One path component that stays where it is put: not empty, not "." or "..", no "/" or "\\",
// no control character, at most 255 bytes.
bool is_plain_file_name(std::string_view name);
// A request path that stays where it is put: no "." or ".." segment and no "\\".
bool is_plain_path(std::string_view path);
// A store key as the game sends it: 1 to 64 of a-z, 0-9, "_" and "-".
bool is_store_name(std::string_view name);
// Only decimal digits, 1 to 18 of them (fits a 64-bit number).
bool is_decimal(std::string_view text);
// The value of a hexadecimal digit, either case; -1 for any other character.
int hex_digit(char c);
// Non-printable bytes written as \xNN, so that a log line stays one line.
std::string printable(std::string_view text);

}  // namespace studio_server
