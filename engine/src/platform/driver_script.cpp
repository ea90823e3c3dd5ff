/*
 * Turns the text of a driver script into a list of commands, without running any of them. The
 * table of shapes gives each command's name, the letters for its arguments and its usage text.
 * parse_driver_script cuts the script into lines, parse_line finds the row for the first word, and
 * read_arguments takes the rest apart letter by letter. The helpers answer an error as text, with
 * an empty string for success, and the first error ends the parse.
 */
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/driver.hpp"
#include "engine/json.hpp"

namespace engine {
namespace {

// Argument shapes: n number, d duration (>= 0), i button (whole, >= 1), c count (whole, >= 1),
// w word,
// f the rest of the line without surrounding blanks (non-empty), r the rest verbatim,
// j the rest as one JSON string (so that control characters can be written).
struct CommandShape {
    std::string_view name, args, usage;
};

// One day: 24 x 60 x 60 x 1000 ms. The messages in read_arguments spell out these three limits as
// text, so change both together.
constexpr double max_time_ms = 86'400'000;
constexpr double max_button = 1000;
constexpr double max_count = 1e9;

// Names are compared whole, so "tap" and "tap-key" do not clash in either order. The letters r, j
// and f take the rest of the line and end the reading, so they have to come last in a shape.
constexpr CommandShape shapes[] = {
    {"wait", "d", "wait MS"},
    {"touch", "wnn", "touch PHASE X Y"},
    {"tap", "nn", "tap X Y"},
    {"drag", "nnnnd", "drag X1 Y1 X2 Y2 MS"},
    {"tap-key", "w", "tap-key KEY"},
    {"drag-key", "wnnd", "drag-key KEY X2 Y2 MS"},
    {"goto", "w", "goto SCENE"},
    {"key", "w", "key NAME"},
    {"suspend", "", "suspend"},
    {"resume", "", "resume"},
    {"exit", "", "exit"},
    {"alert", "i", "alert N"},
    {"type", "r", "type TEXT"},
    {"type-json", "j", "type-json \"TEXT\""},
    {"network-settle", "d", "network-settle MS"},
    {"close-ad", "", "close-ad"},
    {"screenshot", "f", "screenshot FILE"},
    {"dump", "f", "dump FILE"},
    {"quit", "", "quit"},
    {"monkey", "c", "monkey EVENTS"},
    {"invariants", "", "invariants"},
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits off the next blank-separated word of `rest`.
std::string_view next_word(std::string_view& rest) {
    while (!rest.empty() && is_blank(rest.front()))
        rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end]))
        ++end;
    // The blank that ended the word stays in rest, which the verbatim argument of "type" relies
    // on.
    auto word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

std::optional<double> to_number(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so "12px" is refused. from_chars also reads "inf" and
    // "nan", which the finite test turns away.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Fills the command's arguments from `rest`; empty on success, else what is wrong.
std::string read_arguments(const CommandShape& shape, std::string_view rest, DriverCommand& out) {
    const std::string usage = "expected \"" + std::string(shape.usage) + "\"";
    for (char kind : shape.args) {
        // For "type  hi" with two blanks, rest starts with both. One is dropped and the other
        // belongs to the text, as do blanks at the end. A bare "type" gives an empty text.
        if (kind == 'r') {
            if (!rest.empty())
                rest.remove_prefix(1);  // the one blank after the command name
            out.word = std::string(rest);
            return {};
        }
        if (kind == 'j') {
            const auto value = parse_json(trim(rest));
            if (!value || !value->is_string())
                return usage + ", the text as one JSON string";
            out.word = value->get<std::string>();
            return {};
        }
        // Blanks inside the name are kept, so a file name may consist of several words.
        if (kind == 'f') {
            out.word = std::string(trim(rest));
            return out.word.empty() ? usage : std::string();
        }
        const auto word = next_word(rest);
        if (word.empty())
            return usage;
        if (kind == 'w') {
            out.word = std::string(word);
            continue;
        }
        const auto number = to_number(word);
        if (!number)
            return "not a number: \"" + std::string(word) + "\" (" + usage + ")";
        if (kind == 'd' && *number < 0)
            return "a time cannot be negative";
        if (kind == 'd' && *number > max_time_ms)
            return "a time is at most a day (86400000 ms)";
        // Comparing with the floor refuses fractions: 2.5 differs from 2, while 3 passes.
        if (kind == 'i' && (*number < 1 || *number > max_button || *number != std::floor(*number)))
            return "a button number is a whole number from 1 to 1000";
        if (kind == 'c' && (*number < 1 || *number > max_count || *number != std::floor(*number)))
            return "a count is a whole number from 1 to 1000000000";
        // Numbers are kept in the order of the shape: "drag 1 2 3 4 500" gives 1, 2, 3, 4, 500.
        out.numbers.push_back(*number);
    }
    // Catches surplus words, such as the 3 in "tap 1 2 3".
    if (!trim(rest).empty())
        return "unexpected \"" + std::string(trim(rest)) + "\" (" + usage + ")";
    return {};
}

// Adds the one test that the argument letters cannot express.
std::string check_phase(const DriverCommand& command) {
    if (command.name != "touch")
        return {};
    for (auto phase : {"began", "moved", "ended", "cancelled"})
        if (command.word == phase)
            return {};
    return "unknown touch phase \"" + command.word + "\" (began, moved, ended or cancelled)";
}

std::string parse_line(std::string_view text, DriverCommand& out) {
    std::string_view rest = text;
    const auto name = next_word(rest);
    for (const auto& shape : shapes) {
        if (shape.name != name)
            continue;
        out.name = std::string(name);
        if (auto error = read_arguments(shape, rest, out); !error.empty())
            return error;
        return check_phase(out);
    }
    return "unknown command \"" + std::string(name) + "\"";
}

}  // namespace

DriverParse parse_driver_script(std::string_view script) {
    DriverParse result;
    int number = 0;
    while (!script.empty()) {
        const auto end = script.find('\n');
        std::string_view line = script.substr(0, end);
        // Drops the line together with its newline. The last line may have none, and then
        // everything left is taken, so the loop still ends.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        // Counted before blank lines and comments are skipped, so that error messages match the
        // line numbers of the script.
        ++number;
        // A carriage return is no blank to trim, so in a file with Windows line ends it would
        // stick to the last argument.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto content = trim(line);
        // A # starts a comment at the head of a line only; after a command it is read as part of
        // the arguments.
        if (content.empty() || content.front() == '#')
            continue;
        DriverCommand command;
        command.line = number;
        command.text = std::string(line);
        // Parses the untrimmed line, because blanks at the end are part of the text for "type".
        if (auto error = parse_line(line, command); !error.empty()) {
            result.error =
                "line " + std::to_string(number) + ": \"" + command.text + "\": " + error;
            // Commands parsed before the faulty line stay in the result, next to the error.
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace engine
