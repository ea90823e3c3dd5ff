/*
 * Reads cells of a result through std::get_if, so a cell of another type yields a default instead
 * of an exception.
 */
#include "database.hpp"

namespace studio_server {

int64_t integer_of(const SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value))
        return *number;
    return 0;
}

std::string text_of(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<int64_t>(&value))
        return std::to_string(*number);
    return {};
}

}  // namespace studio_server
