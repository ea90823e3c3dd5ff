// Form encoding (application/x-www-form-urlencoded), as in a query or a posted form: fields
// "name=value" joined by "&", with "%XX" for a byte and "+" for a blank.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace studio_server {

// Nothing for a broken escape.
std::optional<std::string> form_decode(std::string_view text);
// Every byte but letters, digits and "-_.~" escaped.
std::string form_encode(std::string_view text);
// The fields of a small form (a login, a client id); nothing when it is malformed, holds more
// than `max_fields` fields or a name twice.
std::optional<std::map<std::string, std::string>> read_form(std::string_view text,
                                                            size_t max_fields = 8);

}  // namespace studio_server
