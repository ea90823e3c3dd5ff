// Table routines, in the table's own iteration order; a null table counts as none.
#pragma once

#include <string>
#include <vector>

#include "game/lib/table.hpp"

namespace makeover {

std::vector<std::string> get_dictionary_keys(const Table& table);
size_t get_dictionary_length(const Table& table);
// "key=value " per entry, numbers in plain decimal form.
std::string get_concatenated_table(const Table& table);
Table merge_tables(const Table& first, const Table& second);
Table get_value_with_fallback(const Table& table, const std::string& key, Table fallback);

}  // namespace makeover
