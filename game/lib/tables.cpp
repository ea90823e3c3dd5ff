#include <charconv>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/lib/tables.hpp"

namespace makeover {

namespace {

// Plain decimal form, never an exponent: 1e20 is "100000000000000000000", 1e-7 "0.0000001",
// 3.0 "3", 0.1 "0.1": the shortest fraction that reads back as the same number.
std::string plain_decimal(double d) {
    if (!std::isfinite(d))
        return std::isnan(d) ? "nan" : d < 0 ? "-inf" : "inf";
    char buffer[400];  // the longest fixed form of a double has 309 integral digits
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
    return {buffer, written.ptr};
}

// Compact JSON whose numbers are written in plain decimal form (an object or a list from a
// server's answer); depth is bounded by the JSON reader.
void append_json(std::string& out, const Table& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto& [key, member] : value.items()) {
            if (!std::exchange(first, false))
                out += ',';
            out += Table(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
            append_json(out, member);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!std::exchange(first, false))
                out += ',';
            append_json(out, element);
        }
        out += ']';
    } else if (value.is_number_float()) {
        out += plain_decimal(value.get<double>());
    } else {
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

void append_value(std::string& out, const Table& value) {
    if (value.is_string())
        out += value.get_ref<const std::string&>();
    else
        append_json(out, value);
}

}  // namespace

std::vector<std::string> get_dictionary_keys(const Table& table) {
    std::vector<std::string> keys;
    if (table.is_object())
        for (auto& [key, value] : table.items())
            keys.push_back(key);
    return keys;
}

size_t get_dictionary_length(const Table& table) {
    return table.is_object() || table.is_array() ? table.size() : 0;
}

std::string get_concatenated_table(const Table& table) {
    std::string out;
    if (!table.is_object())
        return out;
    for (auto& [key, value] : table.items()) {
        out += key + "=";
        append_value(out, value);
        out += ' ';
    }
    return out;
}

Table merge_tables(const Table& first, const Table& second) {
    Table merged = Table::object();
    for (const Table* part : {&first, &second})
        if (part->is_object())
            for (auto& [key, value] : part->items())
                merged[key] = value;
    return merged;
}

Table get_value_with_fallback(const Table& table, const std::string& key, Table fallback) {
    if (!table.is_object())
        return fallback;
    auto it = table.find(key);
    if (it == table.end() || it->is_null())
        return fallback;
    return *it;
}

}  // namespace makeover
