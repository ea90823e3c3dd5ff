/*
 * Checks the HelperLibrary functions that list, join, merge and look up entries of JSON tables.
 * Inputs are parsed from literals, and results are compared as text or values, so key order counts
 * wherever a dump or a joined string is compared.
 */
#include <gtest/gtest.h>

#include "game/lib/helper_library.hpp"

using makeover::HelperLibrary;
using makeover::Table;

namespace {

// Keys come back in the order written, not sorted. A default Table counts as empty.
TEST(DictionaryKeys, FollowTheFilesOrder) {
    const Table t = Table::parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    EXPECT_EQ(HelperLibrary::get_dictionary_keys(t),
              (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(HelperLibrary::get_dictionary_length(t), 3u);
    EXPECT_TRUE(HelperLibrary::get_dictionary_keys(Table()).empty());
    EXPECT_EQ(HelperLibrary::get_dictionary_length(Table()), 0u);
}

struct ConcatCase {
    const char* json;
    std::string expected;
};

TEST(ConcatenatedTable, JoinsEntriesInIterationOrder) {
    const ConcatCase cases[] = {
        {R"({"name": "hazel"})", "name=hazel "},
        {R"({"b": 2, "a": "x"})", "b=2 a=x "},
        {R"({"flag": false, "n": 1.5, "whole": 3.0})", "flag=false n=1.5 whole=3 "},
        {R"({})", ""},
        {R"([1, 2])", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::get_concatenated_table(Table::parse(c.json)), c.expected)
            << c.json;
}

TEST(MergeTables, SecondWinsAndInputsStay) {
    const Table first = Table::parse(R"({"a": 1, "b": 2})");
    const Table second = Table::parse(R"({"b": 3, "c": 4})");
    const Table merged = HelperLibrary::merge_tables(first, second);
    // The shared key b takes the second table's value but keeps its place from the first.
    EXPECT_EQ(merged.dump(), R"({"a":1,"b":3,"c":4})");
    EXPECT_EQ(first.dump(), R"({"a":1,"b":2})");
    EXPECT_EQ(second.dump(), R"({"b":3,"c":4})");
    EXPECT_EQ(HelperLibrary::merge_tables(Table(), second).dump(), second.dump());
}

struct FallbackCase {
    const char* json;
    Table expected;
};

// Just a missing key, a null value or a table that is not an object gives the default; false and 0
// are returned as they are.
TEST(ValueWithFallback, FalseIsAValue) {
    const FallbackCase cases[] = {
        {R"({"key": false})", false},   {R"({"key": 0})", 0}, {R"({"key": null})", "default"},
        {R"({"other": 1})", "default"}, {"null", "default"},  {R"([1])", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::get_value_with_fallback(Table::parse(c.json), "key", "default"),
                  c.expected)
            << c.json;
}

}  // namespace
