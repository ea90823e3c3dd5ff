// The settings file and the rating counters: launches counted across starts, the files the game
// meets on disk, the ftu flavour, and the remote rating values from the studio's server.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/lib/local_settings.hpp"
#include "game/support/online_support.hpp"

namespace makeover::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* settings_file = "user_info.json";

// The version text alone selects the flavour; the tests below pass "FTU1.0" for the one that keeps
// no file.
GameOptions flavour(const std::string& version) {
    GameOptions o;
    o.info.version = version;
    return o;
}

std::optional<Table> saved_settings(const TestGame& game) {
    return HelperLibrary::load_file(game.temp.str(), settings_file);
}

// Goes through the engine and not straight to LocalSettings, so the tests also cover the handlers
// the app attaches.
void dispatch(TestGame& game, engine::SystemEventType type) {
    game.engine->dispatch_system(engine::SystemEvent{type});
}

LocalSettings& settings(TestGame& game) {
    return game.app->local_settings();
}

// Returns a copy, and at() throws when there is no rating object. To change a value, go through
// settings(game).settings instead.
Table rating(TestGame& game) {
    return settings(game).settings.at("rating");
}

// Each launch is a new TestGame with a temporary directory of its own, so the file has to be
// carried over by hand from one to the next.
TEST(LocalSettings, EveryThirdLaunchMayOfferThePopup) {
    std::optional<Table> file;
    std::vector<bool> allowed;
    for (int launch = 1; launch <= 9; ++launch) {
        TestGame game;
        // The file must be in place before start(), which reads it and then counts the launch. The
        // first round has none and starts from nothing.
        if (file)
            game.temp.write(settings_file, file->dump());
        game.app->start();
        EXPECT_EQ(rating(game).at("number_game_sessions"), launch);
        allowed.push_back(settings(game).can_show_rate_dialog());
        dispatch(game, engine::SystemEventType::suspend);
        file = saved_settings(game);
        ASSERT_TRUE(file) << "launch " << launch;
    }
    EXPECT_EQ(allowed,
              (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
}

TEST(LocalSettings, TheFileIsWrittenAtSuspendAndExitOnly) {
    for (auto type : {engine::SystemEventType::suspend, engine::SystemEventType::exit}) {
        TestGame game;
        game.app->start();
        // A resume must not write anything, so the file may appear only after the event under
        // test.
        dispatch(game, engine::SystemEventType::resume);
        EXPECT_FALSE(fs::exists(game.temp.path() / settings_file));
        dispatch(game, type);
        EXPECT_EQ(saved_settings(game), Table::parse(R"({"rating":{"number_game_sessions":1}})"));
        // Counts the directory's entries: a helper file left over from writing would make it 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(game.temp.path()), {}), 1)
            << "the settings file alone";
    }
}

TEST(LocalSettings, AnUnusableFileCountsAsAbsentAndIsReplacedWhole) {
    // As many spaces as the largest accepted file has bytes. Added to a valid object they push it
    // over the limit, so the size alone rejects the last row.
    const std::string padding(LocalSettings::max_file_bytes, ' ');
    // One bad field discards the whole file, not just that field. The rows cover broken JSON, a
    // root that is no object, and counts that are text, negative, fractional or too big for 64
    // bits. The row with the zero byte gives its length, 14, because a plain C string would end at
    // that byte.
    const std::vector<std::string> contents{
        "",
        "{\"rating\": {\"number_game_sessions\": 4",
        std::string("{\"rating\":\0{}}", 14),
        "[1, 2]",
        "null",
        R"({"rating": 5})",
        R"({"rating": {"number_game_sessions": "4"}})",
        R"({"rating": {"number_game_sessions": -4}})",
        R"({"rating": {"number_game_sessions": 4.5}})",
        R"({"rating": {"number_game_sessions": 99999999999999999999}})",
        R"({"rating": {"number_rate_shown": [1]}})",
        R"({"rating": {"rate_dont_show": "yes"}})",
        R"({"rating": {"number_game_sessions": 4}})" + padding,
    };
    for (const auto& content : contents) {
        TestGame game;
        game.temp.write(settings_file, content);
        game.app->start();
        game.capture_console();
        // Had the 4 in some of these rows been accepted, the count would now be 5; 1 shows that
        // counting began again.
        EXPECT_EQ(rating(game), Table::parse(R"({"number_game_sessions": 1})")) << content;
        dispatch(game, engine::SystemEventType::suspend);
        EXPECT_EQ(saved_settings(game), Table::parse(R"({"rating":{"number_game_sessions":1}})"))
            << content;
    }
}

// A key the settings code has no use for must survive reading and writing, here "theme".
TEST(LocalSettings, AFileWithoutTheRatingObjectHoldsAnEmptyOne) {
    TestGame game;
    game.temp.write(settings_file, R"({"theme": "pink"})");
    game.app->start();
    dispatch(game, engine::SystemEventType::exit);
    EXPECT_EQ(saved_settings(game),
              Table::parse(R"({"theme": "pink", "rating": {"number_game_sessions": 1}})"));
}

TEST(LocalSettings, AFileThatCannotBeWrittenIsSkippedAndTheCountsStay) {
    TestGame game;
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directories(game.temp.path() / settings_file / "inside");
    game.app->start();
    game.capture_console();
    // The failed write is logged and the game goes on, with its counts still in memory.
    dispatch(game, engine::SystemEventType::suspend);
    EXPECT_TRUE(game.logged("Unable to save the settings: user_info.json"));
    EXPECT_TRUE(fs::is_directory(game.temp.path() / settings_file));
    settings(game).increment_rate_shown();
    fs::remove_all(game.temp.path() / settings_file);
    // With the folder gone the next suspend succeeds. The launch count is still 1, because
    // suspending saves without counting, and the popup counted after the failed write is included.
    dispatch(game, engine::SystemEventType::suspend);
    EXPECT_EQ(saved_settings(game),
              Table::parse(R"({"rating":{"number_game_sessions":1,"number_rate_shown":1}})"));
}

TEST(LocalSettings, TheFtuFlavourTouchesNoFile) {
    for (bool with_file : {false, true}) {
        TestGame game(flavour("FTU1.0"));
        // With 2 on file, a counted launch would make 3 and allow the popup, so the refusal below
        // shows that the file was not used.
        const std::string kept = R"({"rating":{"number_game_sessions":2}})";
        if (with_file)
            game.temp.write(settings_file, kept);
        game.app->start();
        auto& s = settings(game);
        s.increment_rate_shown();
        s.reset_rating_data();
        EXPECT_FALSE(s.can_show_rate_dialog());
        EXPECT_EQ(s.get_number_rate_shown(), 0);
        // The table in memory stays empty as well: the increment and the reset above are ignored,
        // not merely left unsaved.
        EXPECT_EQ(s.settings, Table::parse(R"({"rating":{}})"));
        for (auto type : {engine::SystemEventType::suspend, engine::SystemEventType::exit})
            dispatch(game, type);
        // Compared as text, so even rewriting the same values in another layout would fail.
        if (with_file)
            EXPECT_EQ(server_test::read_file(game.temp.path() / settings_file), kept);
        else
            EXPECT_FALSE(fs::exists(game.temp.path() / settings_file));
    }
}

TEST(LocalSettings, ResettingTheRatingDataWaitsForTheFileAndStartsOver) {
    TestGame game;
    game.temp.write(
        settings_file,
        R"({"rating":{"number_game_sessions":5,"number_rate_shown":2,"rate_dont_show":true}})");
    // The reference is taken before start() and stays in use through it, which lets the test call
    // the reset before the file has been read.
    auto& s = settings(game);
    s.reset_rating_data();  // before the file is read: nothing
    EXPECT_EQ(s.settings, Table::parse(R"({"rating":{}})"));
    game.app->start();
    // The start raised 5 to 6, a multiple of three, so it is not the launch count that refuses the
    // popup here.
    EXPECT_FALSE(s.can_show_rate_dialog());
    s.reset_rating_data();
    // The reset removes number_game_sessions instead of setting it to 0, while the other two
    // values are written out. Three increments then bring the count to 3.
    EXPECT_EQ(rating(game), Table::parse(R"({"number_rate_shown":0,"rate_dont_show":false})"));
    EXPECT_FALSE(s.can_show_rate_dialog());  // no launch counted since
    s.increment_game_sessions();
    s.increment_game_sessions();
    s.increment_game_sessions();
    EXPECT_TRUE(s.can_show_rate_dialog());
    s.set_rate_dont_show();  // choosing to rate still stops it for good
    EXPECT_FALSE(s.can_show_rate_dialog());
}

// A Google build started against the studio's server serving `rating` as the document's
// rating object.
struct RemoteRating {
    // The order matters: the server must exist before the game is given its address, and the
    // document must be in place before start(). settle() then gives the game time to take the
    // values in.
    explicit RemoteRating(const Table& rating_object)
        : server({store_key()}), game(online_options(server.url())) {
        server.write(store_key().key + "/config.json", Table{{"rating", rating_object}}.dump());
        game.app->start();
        settle(game);
    }
    // The server is declared before the game, so it is built first and destroyed last; the game
    // never outlives the server it was pointed at.
    server_test::StudioServer server;
    TestGame game;
};

TEST(LocalSettings, TheRemoteSkipSessionsSetsTheLaunchesThatMayOfferThePopup) {
    struct Case {
        Table rating;
        std::vector<int> launches;
    };
    // A whole number n from 1 up allows each n-th launch, and 4.0 counts as whole. Zero, a
    // negative or a fraction is a number that fits no launch, so the popup never comes. Text is no
    // number at all and falls back to the default of 3.
    const std::vector<Case> cases{
        {Table::object(), {3, 6, 9}},
        {{{"skip_sessions", 2}}, {2, 4, 6, 8}},
        {{{"skip_sessions", 1}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{{"skip_sessions", 0}}, {}},
        {{{"skip_sessions", -3}}, {}},
        {{{"skip_sessions", 2.5}}, {}},
        {{{"skip_sessions", 4.0}}, {4, 8}},
        {{{"skip_sessions", "2"}}, {3, 6, 9}},
    };
    for (const auto& c : cases) {
        RemoteRating remote(c.rating);
        auto& s = settings(remote.game);
        // Makes sure the served value really arrived. Without this, a failed fetch would look the
        // same as the rows that expect the default.
        ASSERT_EQ(remote.game.app->dynamic_config().get_rating_value("skip_sessions", nullptr),
                  c.rating.value("skip_sessions", Table()));
        std::vector<int> allowed;
        for (int launch = 1; launch <= 9; ++launch) {
            // Sets the count directly, which stands for a launch without starting another game.
            s.settings["rating"]["number_game_sessions"] = launch;
            if (s.can_show_rate_dialog())
                allowed.push_back(launch);
        }
        EXPECT_EQ(allowed, c.launches) << c.rating.dump();
    }
}

TEST(LocalSettings, TheRemoteTextAndShowingLimitFallBackToTheirDefaults) {
    struct Case {
        Table rating;
        std::string text;
        int64_t num_times_show;
    };
    const std::string standard = LocalSettings::default_rate_message;
    // Each value falls back by itself when its type is wrong. A fractional num_times_show gives
    // the default 3, unlike a fractional skip_sessions, which stops the popup altogether.
    const std::vector<Case> cases{
        {Table::object(), standard, 3},
        {{{"rate_message", "Five stars?"}, {"num_times_show", 1}}, "Five stars?", 1},
        {{{"rate_message", 5}, {"num_times_show", "2"}}, standard, 3},
        {{{"num_times_show", 2.5}}, standard, 3},
    };
    for (const auto& c : cases) {
        RemoteRating remote(c.rating);
        auto& s = settings(remote.game);
        EXPECT_EQ(s.get_rate_text(), c.text) << c.rating.dump();
        EXPECT_EQ(s.get_num_times_show(), c.num_times_show) << c.rating.dump();
    }
}

}  // namespace
}  // namespace makeover::testing
