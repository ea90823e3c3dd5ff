/*
 * Checks how driver script text becomes a list of commands, without starting an engine. Each test
 * hands text to parse_driver_script and reads back either the commands, with their name, numbers,
 * word, source text and line number, or one error message. Good lines go through only_command one
 * at a time, while bad ones sit inside an otherwise good script so that the reported line number
 * is checked too.
 */
#include <gtest/gtest.h>

#include "engine/driver.hpp"

namespace engine {
namespace {

// Uses EXPECT because ASSERT cannot appear in a function that returns a value. The test therefore
// goes on after a failure, and an empty result has to give a default command, or commands[0] would
// read past the end.
DriverCommand only_command(const std::string& line) {
    auto parsed = parse_driver_script(line);
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.commands.size(), 1u) << line;
    return parsed.commands.empty() ? DriverCommand{} : parsed.commands[0];
}

TEST(DriverParse, EveryCommandWithItsArguments) {
    struct Case {
        std::string line, name;
        std::vector<double> numbers;
        std::string word;
    };
    // How blanks are treated depends on the command. After type, one space separates and the rest
    // is text, so two spaces leave one in front and the trailing ones stay. dump drops the spaces
    // around its file name, screenshot keeps the one inside, and type-json decodes JSON escapes
    // and allows a blank after the closing quote.
    const std::vector<Case> cases{
        {"wait 250", "wait", {250}, ""},
        {"touch began 10.5 -3", "touch", {10.5, -3}, "began"},
        {"touch cancelled 0 0", "touch", {0, 0}, "cancelled"},
        {"tap 200 300", "tap", {200, 300}, ""},
        {"drag 1 2 3 4 500", "drag", {1, 2, 3, 4, 500}, ""},
        {"tap-key home_button", "tap-key", {}, "home_button"},
        {"drag-key brush_1 20 30 400", "drag-key", {20, 30, 400}, "brush_1"},
        {"goto makeup", "goto", {}, "makeup"},
        {"key back", "key", {}, "back"},
        {"suspend", "suspend", {}, ""},
        {"resume", "resume", {}, ""},
        {"exit", "exit", {}, ""},
        {"alert 2", "alert", {2}, ""},
        {"type  friend@example.com  ", "type", {}, " friend@example.com  "},
        {"type", "type", {}, ""},
        {"type-json \"a@b.c\\r\\nBcc: x\\u0001\" ", "type-json", {}, "a@b.c\r\nBcc: x\x01"},
        {"network-settle 3000", "network-settle", {3000}, ""},
        {"close-ad", "close-ad", {}, ""},
        {"screenshot out/shot one.png", "screenshot", {}, "out/shot one.png"},
        {"dump  state.json ", "dump", {}, "state.json"},
        {"quit", "quit", {}, ""},
        {"  \twait\t5  ", "wait", {5}, ""},
    };
    for (const auto& c : cases) {
        const auto command = only_command(c.line);
        EXPECT_EQ(command.name, c.name) << c.line;
        EXPECT_EQ(command.numbers, c.numbers) << c.line;
        EXPECT_EQ(command.word, c.word) << c.line;
        // The text is the source line as written, with surrounding blanks, as the tabbed wait case
        // shows.
        EXPECT_EQ(command.text, c.line);
        EXPECT_EQ(command.line, 1);
    }
}

TEST(DriverParse, SkipsBlankAndCommentLinesKeepingLineNumbers) {
    const auto parsed =
        parse_driver_script("# start\n\n   \n  # indented comment\r\nwait 1\r\ntap 1 2\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 5);
    EXPECT_EQ(parsed.commands[0].text, "wait 1");
    EXPECT_EQ(parsed.commands[1].line, 6);
    EXPECT_TRUE(parse_driver_script("").commands.empty());
}

TEST(DriverParse, BadLinesNameTheLineAndTheirText) {
    // Each reason is only a piece of the expected message. A day is 24 * 60 * 60 * 1000 = 86400000
    // ms, so 86400001 is one above the limit.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"jump 1", "unknown command \"jump\""},
        {"wait", "expected \"wait MS\""},
        {"wait ten", "not a number: \"ten\""},
        {"wait -5", "cannot be negative"},
        {"wait nan", "not a number"},
        {"wait inf", "not a number"},
        {"wait 5 6", "unexpected \"6\""},
        {"tap 1", "expected \"tap X Y\""},
        {"touch pressed 1 2", "unknown touch phase \"pressed\""},
        {"drag 1 2 3 4", "expected \"drag X1 Y1 X2 Y2 MS\""},
        {"drag-key k 1 2 -1", "cannot be negative"},
        {"tap-key", "expected \"tap-key KEY\""},
        {"alert 0", "whole number from 1"},
        {"alert 1e300", "whole number from 1"},
        {"wait 1e300", "at most a day"},
        {"network-settle 86400001", "at most a day"},
        {"alert 1.5", "whole number from 1"},
        {"screenshot", "expected \"screenshot FILE\""},
        {"dump   ", "expected \"dump FILE\""},
        {"quit now", "unexpected \"now\""},
        {"close-ad now", "unexpected \"now\""},
        {"goto a b", "unexpected \"b\""},
        {"type-json a@b.c", "the text as one JSON string"},
        {"type-json \"a\" \"b\"", "the text as one JSON string"},
        {"type-json 5", "the text as one JSON string"},
    };
    for (const auto& [line, reason] : cases) {
        // The bad line comes third, after a command and a comment, so a parser that numbered
        // commands instead of lines would report 2.
        const auto parsed = parse_driver_script("wait 1\n# fine\n" + line + "\nquit\n");
        // The message quotes the line unchanged, so "dump   " must appear with its trailing
        // spaces.
        EXPECT_NE(parsed.error.find("line 3: \"" + line + "\": "), std::string::npos)
            << parsed.error;
        EXPECT_NE(parsed.error.find(reason), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace engine
