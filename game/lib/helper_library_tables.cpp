/*
 * Reads and combines JSON tables without changing its inputs. Values of the wrong kind are treated
 * as empty rather than as errors, so callers need not check the type first.
 */
#include <cmath>
#include <cstdio>

#include "game/lib/helper_library.hpp"

namespace makeover {

namespace {

// Strings come without quotes, and whole floats without a fraction: 3.0 gives "3", 2.5 gives
// "2.5". The 1e15 bound keeps the "%.0f" form to 15 digits, well within the buffer.
std::string value_text(const Table& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        char buffer[32];
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            std::snprintf(buffer, sizeof buffer, "%.0f", d);
        else
            std::snprintf(buffer, sizeof buffer, "%.14g", d);
        return buffer;
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<std::string> HelperLibrary::get_dictionary_keys(const Table& table) {
    std::vector<std::string> keys;
    if (table.is_object())
        for (auto& [key, value] : table.items())
            keys.push_back(key);
    return keys;
}

size_t HelperLibrary::get_dictionary_length(const Table& table) {
    return table.is_object() || table.is_array() ? table.size() : 0;
}

// Each pair ends in a space, the last one too: {"a": 1.0, "b": "x"} gives "a=1 b=x ".
std::string HelperLibrary::get_concatenated_table(const Table& table) {
    std::string out;
    if (!table.is_object())
        return out;
    for (auto& [key, value] : table.items())
        out += key + "=" + value_text(value) + " ";
    return out;
}

// The second table wins on a shared key, which keeps its place from the first: {a:1, b:2} with
// {b:3, c:4} gives {a:1, b:3, c:4}.
Table HelperLibrary::merge_tables(const Table& first, const Table& second) {
    Table merged = Table::object();
    for (const Table* part : {&first, &second})
        if (part->is_object())
            for (auto& [key, value] : part->items())
                merged[key] = value;
    return merged;
}

Table HelperLibrary::get_value_with_fallback(const Table& table, const std::string& key,
                                             Table fallback) {
    if (!table.is_object())
        return fallback;
    auto it = table.find(key);
    // A stored null counts as missing, while false, 0 and empty strings are returned as they are.
    if (it == table.end() || it->is_null())
        return fallback;
    return *it;
}

}  // namespace makeover
