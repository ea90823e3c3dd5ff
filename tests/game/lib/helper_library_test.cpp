/*
 * Drives the helper library through small games and checks what it derives, logs, stores and
 * shows. GameOptions says what the device reports, building the game turns that into store, build
 * and version, and the tests then call the library and read the effects from the console lines,
 * the platform object or the stage. Several calls must come in order: the appstore records are
 * there after init_config, and the back key and error handlers are attached before the engine is
 * driven. JSON tables live in a registry keyed by path, apart from the files they were read from.
 */
#include <gtest/gtest.h>

#include "game/support/test_game.hpp"

using makeover::Table;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

// Shortens the setup to the four values that matter here; device id and app name are constants. An
// empty package leaves the store argument to decide the store.
GameOptions with_identity(std::string package, std::string store, std::string version,
                          std::string platform = "Linux") {
    GameOptions o;
    o.info = {std::move(package), std::move(store), std::move(version), "device", platform, "T"};
    return o;
}

TEST(Identity, BannerListsTheBuild) {
    // The package name wins over the store argument: "google" is passed, but the banner shows
    // amazon. Store and build are then joined into amazon_free.
    TestGame game(with_identity("amazon.free.makeover.maker", "google", "1.0-free"));
    const std::string rule(45, '#');
    const std::vector<std::string> expected{rule,
                                            "#  Store:       \tamazon",
                                            "#  Store build: \tamazon_free",
                                            "#  Build:       \tfree",
                                            "#  Version:     \t1.0-free",
                                            rule};
    // The whole console is compared, so the banner must be printed once while the game is built,
    // with no other line before or after it.
    EXPECT_EQ(game.console, expected);
    auto& h = game.app->helper_library();
    EXPECT_EQ(h.device_id, "device");
    EXPECT_EQ(h.platform, "Linux");
}

TEST(Identity, NoSecretReachesTheConsoleOrTheDump) {
    TestGame game(with_identity("", "google", "1.0-free"));
    // Starting the app first brings its startup lines into the console that is searched below.
    game.app->start();
    nlohmann::ordered_json dump;
    game.app->fill_dump(dump);
    const std::string text = dump.dump();
    for (const auto& [store, record] : game.app->game_config().ad_config) {
        // An empty string is found at position 0 of any text, so a record without a secret would
        // fail the search for no reason.
        if (record.secret.empty())
            continue;
        EXPECT_EQ(text.find(record.secret), std::string::npos) << store;
        for (const auto& line : game.console)
            EXPECT_EQ(line.find(record.secret), std::string::npos) << store;
    }
}

TEST(Identity, AppstoreRecordByStoreBuild) {
    TestGame paid(with_identity("", "apple", "2.0-paid"));
    auto& h = paid.app->helper_library();
    EXPECT_EQ(h.get_appstore_config(), nullptr);  // none before init_config
    h.init_config(paid.app->game_config().appstore_config);
    ASSERT_NE(h.get_appstore_config(), nullptr);
    // Addresses are compared, not contents: the library hands out the record inside the game's own
    // configuration, so that map has to outlive the pointer.
    EXPECT_EQ(h.get_appstore_config(), &paid.app->game_config().appstore_config.at("apple_paid"));

    TestGame ftu(with_identity("", "apple", "FTU2.0"));
    auto& f = ftu.app->helper_library();
    f.init_config(ftu.app->game_config().appstore_config);
    EXPECT_EQ(f.store_build, "apple_ftu");
    // The first-time flavour has no record under apple_ftu, so the plain lookup gives null, while
    // the paid lookup goes to apple_paid for the same store.
    EXPECT_EQ(f.get_appstore_config(), nullptr);
    EXPECT_EQ(f.get_paid_appstore_config(),
              &ftu.app->game_config().appstore_config.at("apple_paid"));
}

TEST(Console, SwitchedOffStaysOff) {
    TestGame game;
    // Removes the banner printed during construction, so that an empty console proves the new line
    // was held back.
    game.console.clear();
    game.app->helper_library().disable_console_output();
    game.app->log("hidden");
    EXPECT_TRUE(game.console.empty());
}

TEST(UnhandledErrors, AreLoggedAndMarkedHandled) {
    TestGame game;
    game.app->helper_library().attach_unhandled_exception_handler();
    bool after = false;
    game.engine->guarded([] { throw std::runtime_error("boom"); });
    // A second guarded call shows that the engine goes on working after the error in the first.
    game.engine->guarded([&] { after = true; });
    EXPECT_TRUE(game.logged("Handling the unhandled error\tboom"));
    EXPECT_TRUE(after);
    ASSERT_TRUE(game.engine->on_unhandled_error);
    // Returning true marks the error as handled, and the handler is still attached after it has
    // dealt with one.
    EXPECT_TRUE(game.engine->on_unhandled_error("x"));
}

struct KeyCase {
    const char* platform;
    const char* key;
    bool handled;
};

TEST(BackKey, OnlyTheAndroidBackKeyAsksToExit) {
    const KeyCase cases[] = {
        {"Android", "back", true},
        {"iOS", "back", false},
        {"Android", "volumeUp", false},
        {"Linux", "back", false},
    };
    for (const auto& c : cases) {
        TestGame game(with_identity("", "google", "1.0", c.platform));
        game.app->helper_library().handle_default_keys_press();
        // The return value tells the engine whether the key was dealt with. It must agree with the
        // alert: true with one open, false with none.
        EXPECT_EQ(game.engine->on_key(engine::KeyEvent{c.key, true}), c.handled)
            << c.platform << " " << c.key;
        EXPECT_EQ(game.platform().alert_open(), c.handled) << c.platform << " " << c.key;
    }
}

TEST(BackKey, NoGoesOnAndYesExits) {
    // Answers count the buttons from 1, so 1 is "No" and 2 is "Yes".
    for (int answer : {1, 2}) {
        TestGame game(with_identity("", "google", "1.0", "Android"));
        game.app->helper_library().handle_default_keys_press();
        game.engine->on_key(engine::KeyEvent{"back", true});
        // A real press sends a down and an up event. If the release asked as well, a second alert
        // would still be open after the first is answered.
        game.engine->on_key(engine::KeyEvent{"back", false});
        const auto* alert = game.platform().open_alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "Exit game");
        EXPECT_EQ(alert->message, "Do you want to exit the game?");
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"No", "Yes"}));
        ASSERT_TRUE(game.platform().answer_alert(answer));
        EXPECT_FALSE(game.platform().alert_open());  // one alert for the press
        EXPECT_EQ(game.platform().exit_requested(), answer == 2);
    }
}

TEST(Registry, MissingCatalogueIsAbsentWithAConsoleLine) {
    TestGame game;
    auto& h = game.app->helper_library();
    // The short scene name stands for json/home.json, the path under which the table is registered
    // and reported.
    h.preload_json("home");
    EXPECT_EQ(h.get_scene_table("home"), nullptr);
    EXPECT_TRUE(game.logged("Unable to load json table: json/home.json"));
}

TEST(Registry, FirstTableStaysAndCommitWritesIt) {
    TestGame game;
    // b.png stands before a.png on purpose: a container that sorts its keys would turn them round,
    // and the key lists below would not match.
    game.resources.write("json/home.json", R"({"b.png": {"img_width_px": 1}, "a.png": {}})");
    auto& h = game.app->helper_library();
    h.preload_json("home");
    ASSERT_NE(h.get_scene_table("home"), nullptr);
    EXPECT_EQ(h.get_dictionary_keys(*h.get_scene_table("home")),
              (std::vector<std::string>{"b.png", "a.png"}));

    // The file changes on disk, but neither a second preload nor create_json_table may replace a
    // table already registered under that path.
    game.resources.write("json/home.json", R"({"other.png": {}})");
    h.preload_json("home");
    h.create_json_table(game.resources.str(), "json/home.json", Table::object());
    EXPECT_TRUE(h.get_scene_table("home")->contains("b.png"));

    h.set_json_value("json/home.json", "c.png", Table{{"img_width_px", 3}});
    ASSERT_TRUE(h.commit_json_table("json/home.json"));
    // load_file reads the disk instead of the registry, so this proves that the commit overwrote
    // other.png with the registered table and put the new key last.
    auto saved = h.load_file(game.resources.str(), "json/home.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(h.get_dictionary_keys(*saved), (std::vector<std::string>{"b.png", "a.png", "c.png"}));
    EXPECT_FALSE(h.commit_json_table("json/absent.json"));
}

TEST(Registry, JsonTestSuiteFilesNeverCrashAndOnlyObjectsRegister) {
    TestGame game;
    const std::string suite = std::string(MAKEOVER_TEST_DATA_DIR) + "/json-test-suite/test_parsing";
    auto& h = game.app->helper_library();
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        h.preload_json_table(suite, name);
        const Table* t = h.get_json_table(name);
        // In this suite the n_ files must be rejected. The others may hold arrays or bare values,
        // which are valid JSON but are not registered, so null is accepted for them.
        if (name.starts_with("n_")) {
            EXPECT_EQ(t, nullptr) << name;
        }
        if (t) {
            EXPECT_TRUE(t->is_object()) << name;
        }
    }
    // Without this check a loader that registered nothing at all would pass the loop.
    EXPECT_NE(h.get_json_table("y_object_basic.json"), nullptr);
}

class FakePlugin : public makeover::Plugin {};

TEST(Modules, OnlyCompiledInPluginsLoad) {
    TestGame game;
    auto& h = game.app->helper_library();
    EXPECT_FALSE(h.is_module_loaded("absent"));
    EXPECT_EQ(h.load_module("absent"), nullptr);
    int made = 0;
    h.plugins().add("fake", [&made](const makeover::PluginContext&) {
        ++made;
        return std::make_unique<FakePlugin>();
    });
    // True before load_module has been called: the question is whether a factory is registered,
    // not whether an instance exists.
    EXPECT_TRUE(h.is_module_loaded("fake"));
    auto* first = h.load_module("fake");
    ASSERT_NE(first, nullptr);
    // The first instance is kept and handed out again, so the factory runs once.
    EXPECT_EQ(h.load_module("fake"), first);
    EXPECT_EQ(made, 1);
}

TEST(RandomAction, RunsOnlyOnTheTarget) {
    TestGame game;
    auto& h = game.app->helper_library();
    int hits = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i)
        h.execute_random_action(1, 6, 3, [&] { ++hits; });
    // One draw in six should hit, 1000 of 6000. The standard deviation is about 29, so the margin
    // of 150 is over five of them and a chance failure is very unlikely.
    EXPECT_GT(hits, draws / 6 - 150);
    EXPECT_LT(hits, draws / 6 + 150);
    int never = 0;
    for (int i = 0; i < 100; ++i)
        h.execute_random_action(1, 6, 7, [&] { ++never; });
    EXPECT_EQ(never, 0);
}

struct PlaceCase {
    const char *horizontal, *vertical;
    double x, y;
};

TEST(PrivacyPolicy, PlacedAtTheEdgesAndOpensThePage) {
    TestGame game;  // 400 x 712
    // Opposite edges mirror each other: 352 is 400 - 48 and 704 is 712 - 8.
    const PlaceCase cases[] = {
        {"left", "top", 48, 8},
        {"right", "bottom", 352, 704},
        {"right", "top", 352, 8},
    };
    for (const auto& c : cases) {
        auto button = game.app->helper_library().show_privacy_policy(c.horizontal, c.vertical);
        EXPECT_DOUBLE_EQ(button->x(), c.x) << c.horizontal << " " << c.vertical;
        EXPECT_DOUBLE_EQ(button->y(), c.y) << c.horizontal << " " << c.vertical;
    }
    int taps = 0;
    // The stage takes the button over here; the ones in the loop above were not inserted and went
    // away with their pointers.
    game.engine->stage().insert(
        game.app->helper_library().show_privacy_policy("left", "top", [&] { ++taps; }));
    game.tap(48, 8);
    EXPECT_EQ(taps, 1);
    // The caller's callback runs in addition to opening the page, not in its place.
    EXPECT_EQ(game.platform().opened_urls(),
              std::vector<std::string>{game.app->build_config().privacy_url});
}

// "Privacy Policy" at size 14 fits its 100 x 20 button (a condensed face), so nothing spills over
// the rectangle or past the screen's edge, wherever the button stands.
TEST(PrivacyPolicy, TheWordsFitInsideTheButton) {
    TestGame game;  // 400 x 712
    const engine::Bounds screen = engine::Bounds::of(0, 0, 400, 712);
    for (const auto& [horizontal, vertical] : {std::pair{"left", "top"}, {"right", "bottom"}}) {
        auto* button = game.engine->stage().insert(
            game.app->helper_library().show_privacy_policy(horizontal, vertical));
        // The parts hang on the button as attached data. The pointers are asserted first because
        // the lines below dereference them.
        const auto* parts = button->data<makeover::PrivacyPolicyButton>();
        ASSERT_TRUE(parts && parts->background && parts->privacy_policy_text);
        EXPECT_EQ(parts->privacy_policy_text->style().size, 14);
        EXPECT_EQ(parts->background->width(), 100);
        EXPECT_EQ(parts->background->height(), 20);
        const engine::Bounds text = parts->privacy_policy_text->content_bounds();
        const engine::Bounds box = parts->background->content_bounds();
        EXPECT_GE(text.x_min, box.x_min) << horizontal;
        EXPECT_LE(text.x_max, box.x_max) << horizontal;
        EXPECT_GE(text.x_min, screen.x_min) << horizontal;
        EXPECT_LE(text.x_max, screen.x_max) << horizontal;
    }
}

}  // namespace
