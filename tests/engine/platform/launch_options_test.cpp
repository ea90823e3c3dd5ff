/*
 * Checks how parse_launch_options turns an argument list into LaunchOptions, or into an error
 * message when an argument is unknown, lacks its value or has a bad one. Tests of valid arguments
 * go through parsed(), which fails the test if no options come back; the table of wrong arguments
 * calls the parser directly and looks for the expected message. The parser's second argument is
 * the seed that applies when the command line gives none.
 */
#include <gtest/gtest.h>

#include "engine/launch.hpp"

namespace engine {
namespace {

// Uses EXPECT because ASSERT cannot return from a function that has a result. Falling back to
// default options keeps a failed parse from reading an empty optional, so the caller's checks
// still run and report. The 77 is what the defaults test expects as its seed.
LaunchOptions parsed(std::vector<std::string> args) {
    auto result = parse_launch_options(args, 77);
    EXPECT_TRUE(result.options) << result.error;
    return result.options.value_or(LaunchOptions{});
}

TEST(LaunchOptions, DefaultsWithoutArguments) {
    const auto o = parsed({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.draw_frames);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.screen_width, 720);
    EXPECT_EQ(o.screen_height, 1280);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_FALSE(o.seed_given);
    EXPECT_TRUE(o.script.empty());
    // These test whether a value is present, not what it is: without an argument each override
    // stays unset.
    EXPECT_FALSE(o.store || o.version || o.package || o.platform || o.server || o.ads);
}

TEST(LaunchOptions, EveryOptionInBothSpellings) {
    // The first round passes name and value as two arguments, the second joins them as name=value.
    // Both must give the same options.
    for (bool inline_values : {false, true}) {
        std::vector<std::string> args{"--headless", "--draw-frames"};
        auto add = [&](std::string name, std::string value) {
            if (inline_values) {
                args.push_back(name + "=" + value);
            } else {
                args.push_back(name);
                args.push_back(value);
            }
        };
        add("--screen", "1080x1920");
        add("--script", "run.txt");
        add("--resource-dir", "/res");
        add("--temp-dir", "/tmp/t");
        // Larger than 4294967295, so a seed cut down to 32 bits would fail the check below.
        add("--seed", "12345678901");
        add("--store", "google");
        // The trailing space is part of the value and must survive parsing.
        add("--version", "ftu1.0 ");
        add("--package", "amazon.free.makeover.maker");
        add("--platform", "Android");
        add("--server", "http://127.0.0.1:8470");
        add("--ads", "no-fill");
        const auto o = parsed(args);
        EXPECT_TRUE(o.headless);
        EXPECT_TRUE(o.draw_frames);
        EXPECT_EQ(o.screen_width, 1080);
        EXPECT_EQ(o.screen_height, 1920);
        EXPECT_EQ(o.script, "run.txt");
        EXPECT_EQ(o.resource_dir, "/res");
        EXPECT_EQ(o.temp_dir, "/tmp/t");
        EXPECT_EQ(o.seed, 12345678901u);
        EXPECT_TRUE(o.seed_given);
        EXPECT_EQ(o.store, "google");
        EXPECT_EQ(o.version, "ftu1.0 ");
        EXPECT_EQ(o.package, "amazon.free.makeover.maker");
        EXPECT_EQ(o.platform, "Android");
        EXPECT_EQ(o.server, "http://127.0.0.1:8470");
        EXPECT_EQ(o.ads, "no-fill");
    }
}

TEST(LaunchOptions, EveryAdNetworkBehaviour) {
    for (auto behaviour : {"fill", "no-fill", "error", "slow"})
        EXPECT_EQ(parsed({"--ads", behaviour}).ads, behaviour);
}

TEST(LaunchOptions, ServerAddressesWithAndWithoutPort) {
    // IPv6 hosts stand in brackets, which keeps their colons apart from the one before the port.
    // 65535 is the highest port accepted.
    for (auto address : {"https://config.example.com", "http://127.0.0.1:8470", "http://[::1]:80",
                         "https://[2001:db8::1]", "http://localhost:65535"})
        EXPECT_EQ(parsed({"--server", address}).server, address);
}

TEST(LaunchOptions, EmptyOverrideIsStillAnOverride) {
    // An empty package differs from no package at all: the optional is set and holds an empty
    // string. By contrast, --script and --ads refuse an empty value.
    const auto o = parsed({"--package", ""});
    ASSERT_TRUE(o.package);
    EXPECT_EQ(*o.package, "");
}

TEST(LaunchOptions, HelpIsRecognised) {
    EXPECT_TRUE(parsed({"--help"}).help);
    const auto usage = launch_usage("makeover");
    for (auto option : {"--headless", "--draw-frames", "--screen", "--script", "--resource-dir",
                        "--temp-dir", "--seed", "--store", "--version", "--package", "--platform",
                        "--server", "--ads", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(LaunchOptions, WrongArgumentsAreReported) {
    // A missing value and a bad one give different messages: --ads alone needs a value, while
    // --ads with an empty string has a bad one. 0x100 is refused as a width of 0, not read as a
    // hexadecimal number. Ports 0 and 65536 lie just outside the range 1 to 65535, and "Fill"
    // fails because behaviours are matched by case.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--bogus"}, "unknown option: --bogus"},
        {{"extra"}, "unknown option: extra"},
        {{"--screen"}, "option --screen needs a value"},
        {{"--screen", "720"}, "bad value for --screen"},
        {{"--screen", "0x100"}, "bad value for --screen"},
        {{"--screen", "-5x100"}, "bad value for --screen"},
        {{"--screen", "100x99999"}, "bad value for --screen"},
        {{"--seed", "abc"}, "bad value for --seed"},
        {{"--seed", "-1"}, "bad value for --seed"},
        {{"--seed=12x"}, "bad value for --seed"},
        {{"--script", ""}, "bad value for --script"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--draw-frames=1"}, "option --draw-frames takes no value"},
        {{"--server", "ftp://host"}, "bad value for --server"},
        {{"--server", "http://"}, "bad value for --server"},
        {{"--server", "http://host/api"}, "bad value for --server"},
        {{"--server", "http://host:0"}, "bad value for --server"},
        {{"--server", "http://host:65536"}, "bad value for --server"},
        {{"--server", "http://user@host"}, "bad value for --server"},
        {{"--server", "http://[::1"}, "bad value for --server"},
        {{"--ads", "Fill"}, "bad value for --ads"},
        {{"--ads", ""}, "bad value for --ads"},
        {{"--ads"}, "option --ads needs a value"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = parse_launch_options(args, 1);
        EXPECT_FALSE(result.options) << args[0];
        // Searches within the error, so the parser may put more text around the expected message.
        EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace engine
