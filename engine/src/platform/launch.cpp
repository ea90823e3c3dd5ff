/*
 * Turns command-line arguments into a LaunchOptions value or one error message, and prints the
 * help text. The argc/argv entry point copies the arguments into strings and hands them to the
 * vector overload, which splits each option into name and value and looks the name up first among
 * the flags, then in a table of setters. A setter checks and stores its value and returns false to
 * refuse it. Parsing stops at the first refusal, so a caller gets either complete options or a
 * message, never half-filled options.
 */
#include "engine/launch.hpp"

#include <charconv>
#include <ctime>
#include <functional>
#include <map>

namespace engine {
namespace {

// Accepts only a whole decimal number: signs, spaces, trailing characters and values beyond 64
// bits are refused. For "12x" it returns false although `out` already holds 12, so `out` counts
// only after true.
bool parse_uint(std::string_view text, uint64_t& out) {
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "720x1280" splits at the first x into 720 and 1280; in "1x2x3" the second part is "2x3", which
// parse_uint refuses. Both sides must be 1 to 16384, which also keeps the casts to int in range.
// Width and height are written only once both have passed.
bool parse_screen(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    uint64_t w = 0, h = 0;
    constexpr uint64_t max_side = 16384;
    if (!parse_uint(text.substr(0, x), w) || !parse_uint(text.substr(x + 1), h))
        return false;
    if (w == 0 || h == 0 || w > max_side || h > max_side)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// Looks at characters only, not at how they are arranged. In brackets, as for IPv6, at least one
// character is needed and just hex digits, colons and dots may appear; without brackets a colon is
// refused, so a port must be cut off first.
bool is_host_name(std::string_view host) {
    if (host.empty())
        return false;
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") ==
                   std::string_view::npos;
    return host.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
           std::string_view::npos;
}

using Setter = std::function<bool(LaunchOptions&, const std::string&)>;

// Options that need a value. The setters that test empty() refuse an empty value, so "--script="
// is an error. Each may leave its field changed when it returns false, which does no harm because
// the parser then drops the whole options object.
std::map<std::string, Setter, std::less<>> valued_options() {
    return {
        {"--screen",
         [](LaunchOptions& o, const std::string& v) {
             return parse_screen(v, o.screen_width, o.screen_height);
         }},
        {"--script",
         [](LaunchOptions& o, const std::string& v) { return !(o.script = v).empty(); }},
        {"--monkey",
         [](LaunchOptions& o, const std::string& v) {
             return parse_uint(v, o.monkey_events) && o.monkey_events > 0;
         }},
        {"--resource-dir",
         [](LaunchOptions& o, const std::string& v) { return !(o.resource_dir = v).empty(); }},
        {"--temp-dir",
         [](LaunchOptions& o, const std::string& v) { return !(o.temp_dir = v).empty(); }},
        {"--seed", [](LaunchOptions& o,
                      const std::string& v) { return o.seed_given = parse_uint(v, o.seed); }},
        {"--store", [](LaunchOptions& o, const std::string& v) { return bool(o.store = v); }},
        {"--version", [](LaunchOptions& o, const std::string& v) { return bool(o.version = v); }},
        {"--package", [](LaunchOptions& o, const std::string& v) { return bool(o.package = v); }},
        {"--platform", [](LaunchOptions& o, const std::string& v) { return bool(o.platform = v); }},
        {"--server",
         [](LaunchOptions& o, const std::string& v) {
             return is_server_address(v) && bool(o.server = v);
         }},
        {"--ads",
         [](LaunchOptions& o, const std::string& v) {
             return (v == "fill" || v == "no-fill" || v == "error" || v == "slow") &&
                    bool(o.ads = v);
         }},
    };
}

// A result without options always carries a message; a successful one carries options and an empty
// message.
LaunchParse failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

// Options are applied from left to right, so a repeated one overwrites the earlier value.
// `default_seed` stays in place unless --seed is given.
LaunchParse parse_launch_options(const std::vector<std::string>& args, uint64_t default_seed) {
    LaunchOptions options;
    options.seed = default_seed;
    const auto setters = valued_options();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inline_value = false;
        // Only the first = separates, so "--package=a=b" gives the value "a=b". Short options are
        // not split: "-h=1" stays one name and ends as unknown.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inline_value = true;
        }
        // Flags are tried before the table, since they must not swallow the next argument as a
        // value.
        if (bool* flag = name == "--headless"               ? &options.headless
                         : name == "--draw-frames"          ? &options.draw_frames
                         : name == "--help" || name == "-h" ? &options.help
                                                            : nullptr) {
            if (inline_value)
                return failure("option " + name + " takes no value");
            *flag = true;
            continue;
        }
        const auto it = setters.find(name);
        if (it == setters.end())
            return failure("unknown option: " + args[i]);
        if (!inline_value) {
            if (i + 1 >= args.size())
                return failure("option " + name + " needs a value");
            // The next argument is taken as it stands, even if it begins with "--", and moving `i`
            // keeps it from being read as an option itself.
            value = args[++i];
        }
        if (!it->second(options, value))
            return failure("bad value for " + name + ": \"" + value + "\"");
    }
    return {std::move(options), {}};
}

LaunchParse parse_launch_options(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse_launch_options(args, uint64_t(std::time(nullptr)));
}

std::string launch_usage(std::string_view program) {
    std::string usage = "Usage: " + std::string(program) + " [options]\n";
    usage +=
        "  --headless           run without a window; time moves only as the script says\n"
        "  --draw-frames        headless: draw every frame as a device would, 60 a second;\n"
        "                       frame timings in the dump and on exit\n"
        "  --screen WxH         screen size in device pixels (default 720x1280)\n"
        "  --script FILE        run an automation script; the run ends at its end\n"
        "  --monkey EVENTS      (headless) then play EVENTS seeded random events, checking the\n"
        "                       game's invariants after each\n"
        "  --resource-dir DIR   where the game's pictures, sounds and catalogues are\n"
        "  --temp-dir DIR       the temporary directory (settings, pictures, caches)\n"
        "  --seed N             seed of the random generator (default: the current time)\n"
        "  --store KEY          target store: apple, google, amazon, nook or none\n"
        "  --version TEXT       version string to report\n"
        "  --package NAME       Android package name to report\n"
        "  --platform NAME      platform name to report (\"Android\", \"iOS\", ...)\n"
        "  --server URL         configuration and e-mail server, SCHEME://HOST[:PORT]\n"
        "  --ads BEHAVIOUR      the simulated ad network: fill (default), no-fill, error, slow\n"
        "  --help               this text\n";
    return usage;
}

bool is_server_address(std::string_view address) {
    size_t rest = 0;
    if (address.starts_with("http://"))
        rest = 7;
    else if (address.starts_with("https://"))
        rest = 8;
    else
        return false;
    std::string_view host = address.substr(rest);
    // The port follows the last colon, unless that colon is inside an IPv6 address.
    const size_t colon = host.rfind(':');
    // In "[::1]" a ] follows the last colon, so there is no port; in "[::1]:80" none follows it,
    // so 80 is the port.
    if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        uint64_t port = 0;
        // A colon with nothing after it is refused too, because parse_uint takes no empty text.
        if (!parse_uint(host.substr(colon + 1), port) || port == 0 || port > 65535)
            return false;
        host = host.substr(0, colon);
    }
    return is_host_name(host);
}

}  // namespace engine
