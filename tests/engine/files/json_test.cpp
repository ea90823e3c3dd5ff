/*
 * Checks which texts the engine's JSON reader accepts, from strings and from files: the nesting
 * limit, brackets within strings, malformed text and embedded NUL bytes. A refused text gives an
 * empty result, so the tests mostly check whether there is a value at all.
 */
#include "engine/json.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Wraps a single 1 in the given number of levels: nested(2) gives "[[1]]".
std::string nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(Json, DocumentsDeeperThanTheLimitAreRefusedBeforeParsing) {
    EXPECT_TRUE(engine::parse_json(nested(engine::max_json_depth)));
    EXPECT_FALSE(engine::parse_json(nested(engine::max_json_depth + 1)));
    // A hundred thousand levels would overflow any recursive walk of the parsed value.
    EXPECT_FALSE(engine::parse_json<nlohmann::ordered_json>(nested(100000)));
    std::string objects;
    // Objects count towards the depth just as arrays do. The 65 is written out, so this check
    // holds only while max_json_depth is below it.
    for (int i = 0; i < 65; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(65, '}');
    EXPECT_FALSE(engine::parse_json(objects));
}

TEST(Json, BracketsInsideStringsDoNotCount) {
    // An escaped quote does not end the string: the brackets after it are still inside.
    const std::string inner = std::string(70, '[') + "\\\"" + std::string(70, '[');
    const auto value = engine::parse_json("{\"a\": \"" + inner + "\", \"b\": [[1]]}");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["a"].get<std::string>().size(), 141u);
}

TEST(Json, TextThatIsNotJsonOrHoldsANulGivesNothing) {
    // The explicit lengths keep the bytes from the NUL onwards. Without the 9, the fourth text
    // would end after its eight visible characters and be valid JSON.
    for (const std::string& text : {std::string(""), std::string("{"), std::string("[1,]"),
                                    std::string("{\"a\": 1}\0", 9), std::string("nul\0l", 5)})
        EXPECT_FALSE(engine::parse_json(text)) << text;
    EXPECT_EQ(engine::parse_json(" {\"a\": [1, 2]} ")->at("a").size(), 2u);
}

TEST(Json, FilesAreReadThroughTheSameRules) {
    const auto dir = std::filesystem::path(::testing::TempDir());
    std::ofstream(dir / "deep.json") << nested(200);
    std::ofstream(dir / "fine.json") << R"({"b": 2, "a": 1})";
    std::string error;
    EXPECT_FALSE(engine::read_json_file((dir / "deep.json").string(), &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    const auto fine = engine::read_json_file<nlohmann::ordered_json>((dir / "fine.json").string());
    ASSERT_TRUE(fine);
    // ordered_json keeps the order of the file, so "b" comes first; the default JSON type sorts
    // its keys and would give "a".
    EXPECT_EQ(fine->begin().key(), "b");
    EXPECT_FALSE(engine::read_json_file(dir.string(), &error));
}

}  // namespace
