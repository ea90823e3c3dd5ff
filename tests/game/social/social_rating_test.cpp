// The game's rating: the popup every few launches in the free flavour and its two answers, the
// remote switch, the store's page from the top menu and the panel, and the store identifiers
// brought up to date from the configuration document. Remote values come from the studio's
// server on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/lib/local_settings.hpp"
#include "game/scenes/makeup/makeup_run.hpp"
#include "game/social/social_scene.hpp"
#include "game/support/online_support.hpp"

namespace makeover::testing {
namespace {

// Prepares the rating counters and the configuration document, starts a game and asks for the
// popup, then reads the outcome from the platform's alert and rating requests, the event log and
// the `rating` table of the settings. Starting the game adds one session to the stored count, so a
// file holding 2 makes the popup due. The number of showings and the flag that stops the popup
// live in the same table, which is why the order of start, showing and answer decides the expected
// values. The last test follows store identifiers from the document into the records and on to the
// rating request.
constexpr const char* settings_file = "user_info.json";

// A Google build of `version` whose settings file holds `rating`, started against the studio's
// server serving `document`.
struct RatingGame {
    // Both files are written before start(), which reads the settings and counts the session;
    // settle() then lets the exchange with the server finish, so a test body begins with the
    // remote values in place.
    RatingGame(const Table& document, const Table& rating, const std::string& version = "1.0-free")
        : server({store_key()}), game(online_options(server.url(), version)) {
        server.write(store_key().key + "/config.json", document.dump());
        game.temp.write(settings_file, Table{{"rating", rating}}.dump());
        game.app->start();
        settle(game);
    }
    SocialScene& social() { return game.app->social_scene(); }
    LocalSettings& settings() { return game.app->local_settings(); }
    // Null when no alert is open, which is how the tests recognise a popup that was refused.
    const engine::AlertRequest* alert() { return game.platform().open_alert(); }
    // Keeps to the categories that rating can log, so exact comparisons are not upset by events of
    // the online exchange.
    std::vector<Event> events() { return online_events(game, {"rate", "social", "top_nav_menu"}); }

    // Must stay declared before `game`: members are built in this order and the game's options
    // need the server's address. Destruction runs in reverse, so the server outlives the game.
    server_test::StudioServer server;
    TestGame game;
};

// Two sessions on file become three when the game starts.
const Table third_launch = Table::parse(R"({"number_game_sessions": 2})");

TEST(RatingPopup, NotNowBringsItBackUntilTheThirdShowing) {
    RatingGame g(Table::object(), third_launch);
    // Something to hold the input focus, so that its release by the answer can be observed.
    auto* held = g.game.engine->stage().add<engine::Rect>(10, 10);
    std::vector<bool> shown;
    for (int showing = 1; showing <= 4; ++showing) {
        shown.push_back(g.social().show_rate_popup_dialog());
        if (!shown.back()) {
            EXPECT_EQ(g.alert(), nullptr);
            continue;
        }
        ASSERT_NE(g.alert(), nullptr);
        EXPECT_EQ(g.alert()->title, "Rate");
        EXPECT_EQ(g.alert()->message, "Do you like our game? We'd love to hear from you!");
        EXPECT_EQ(g.alert()->buttons, (std::vector<std::string>{"Not now", "Rate"}));
        // The count goes up when the popup opens, so a player who leaves without answering has
        // still used up a showing.
        EXPECT_EQ(g.settings().get_number_rate_shown(), showing);  // counted before the answer
        // Set anew in each round because the previous answer cleared it.
        g.game.engine->input().set_focus(held);
        // Answers count from 1 in button order: 1 is "Not now", 2 is "Rate".
        ASSERT_TRUE(g.game.platform().answer_alert(1));
        EXPECT_EQ(g.game.engine->input().focus(), nullptr);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(g.game.platform().rating_popups().empty());
    EXPECT_TRUE(g.events().empty());
    // Suspending writes the settings to disk, so the file read next holds the final counters.
    // Sessions stay at 3, as showing the popup does not count as a launch.
    g.game.engine->dispatch_system({engine::SystemEventType::suspend});
    EXPECT_EQ(HelperLibrary::load_file(g.game.temp.str(), settings_file),
              Table::parse(R"({"rating": {"number_game_sessions": 3, "number_rate_shown": 3,
                                          "rate_dont_show": true}})"));
}

TEST(RatingPopup, RateOpensTheStorePageAndStopsItForGood) {
    RatingGame g(Table::object(), third_launch);
    ASSERT_TRUE(g.social().show_rate_popup_dialog());
    auto* held = g.game.engine->stage().add<engine::Rect>(10, 10);
    g.game.engine->input().set_focus(held);
    // Unlike "Not now", this answer opens a rating request and logs an event.
    ASSERT_TRUE(g.game.platform().answer_alert(2));
    EXPECT_EQ(g.game.engine->input().focus(), nullptr);
    ASSERT_EQ(g.game.platform().rating_popups().size(), 1u);
    const auto& request = g.game.platform().rating_popups()[0];
    EXPECT_EQ(request.store, "google");
    EXPECT_EQ(request.android_stores, (std::vector<std::string>{"google", "amazon", "nook"}));
    EXPECT_EQ(g.events(), (std::vector<Event>{{"rate", "popup_dialog", ""}}));
    // Refused although only one of the three showings was used: the answer "Rate" ends the popup
    // whatever the count.
    EXPECT_FALSE(g.social().show_rate_popup_dialog());
    EXPECT_EQ(g.settings().get_number_rate_shown(), 1);
}

TEST(RatingPopup, OnlyTheRemoteSwitchExactlyOnAllowsItAndOffResetsTheCounters) {
    struct Case {
        Table rating;
        bool popup;
        bool reset;
    };
    // The switch is compared as an exact string. Without it the popup is allowed; "On", "OFF" and
    // the boolean true neither allow the popup nor reset anything, and only "off" resets.
    const std::vector<Case> cases{
        {Table::object(), true, false},
        {{{"enable_popup", "on"}, {"rate_message", "Five stars?"}}, true, false},
        {{{"enable_popup", "On"}}, false, false},
        {{{"enable_popup", "off"}}, false, true},
        {{{"enable_popup", "OFF"}}, false, false},
        {{{"enable_popup", true}}, false, false},
    };
    const Table counters = Table::parse(
        R"({"number_game_sessions": 2, "number_rate_shown": 1, "rate_dont_show": false})");
    for (const auto& c : cases) {
        RatingGame g({{"rating", c.rating}}, counters);
        // The file's 2 sessions become 3 at the start. A reset then removes the session count
        // altogether and sets the showings from 1 to 0; otherwise both stay.
        const Table expected =
            c.reset ? Table::parse(R"({"number_rate_shown": 0, "rate_dont_show": false})")
                    : Table::parse(R"({"number_game_sessions": 3, "number_rate_shown": 1,
                                       "rate_dont_show": false})");
        // Compared before the popup is asked for, since a showing would raise number_rate_shown
        // from 1 to 2.
        EXPECT_EQ(g.settings().settings.at("rating"), expected) << c.rating.dump();
        EXPECT_EQ(g.social().show_rate_popup_dialog(), c.popup) << c.rating.dump();
        const std::string standard = LocalSettings::default_rate_message;
        if (c.popup) {
            // The document's own message replaces the standard one, as with "Five stars?"; without
            // it the standard text is shown.
            EXPECT_EQ(g.alert()->message, c.rating.value("rate_message", standard));
        }
    }
}

TEST(RatingPopup, AtStartUpTheCachedOffDocumentResetsNothing) {
    // The store without a game key reads its cached document and asks the server nothing.
    GameOptions o;
    o.info.version = "1.0-free";
    TestGame game(o);
    game.temp.write("config.json", R"({"rating": {"enable_popup": "off"}})");
    game.temp.write(settings_file, R"({"rating": {"number_game_sessions": 5,
                                                  "number_rate_shown": 1}})");
    game.app->start();
    // Makes sure the cached document was really read; otherwise the untouched counters below would
    // prove nothing.
    ASSERT_TRUE(game.app->dynamic_config().config);
    // The start still counts its session, 5 to 6, and the showings stay at 1, unlike the reset
    // that follows an "off" from the server.
    EXPECT_EQ(game.app->local_settings().settings.at("rating"),
              Table::parse(R"({"number_game_sessions": 6, "number_rate_shown": 1})"));
    EXPECT_FALSE(game.app->social_scene().show_rate_popup_dialog());
}

TEST(RatingPopup, ThePaidFlavourNeverShowsItYetTheRateItemsWork) {
    RatingGame g(Table::object(), third_launch, "1.0-paid");
    // The settings look at the counters and would allow the popup; the refusal for the paid
    // flavour comes from the social scene.
    EXPECT_TRUE(g.settings().can_show_rate_dialog());
    EXPECT_FALSE(g.social().show_rate_popup_dialog());
    EXPECT_EQ(g.alert(), nullptr);
    // Both rate items reach the platform, each with its own event, so the paid flavour loses only
    // the automatic popup.
    g.game.app->top_menu().rate_tap();
    g.social().rate_tap();
    EXPECT_EQ(g.game.platform().rating_popups().size(), 2u);
    EXPECT_EQ(g.events(),
              (std::vector<Event>{{"rate", "top_nav", ""}, {"social", "rate_tapped", ""}}));
}

TEST(RatingPopup, WithoutTheStoreBuildsRecordRatingOpensNothing) {
    GameOptions o;
    o.info.version = "1.0-free";  // "none_free": the store none has its paid record only
    TestGame game(o);
    // Called directly, past the popup's own conditions: a missing record is logged under its store
    // and flavour, and no request is made.
    game.app->social_scene().handle_rate_game();
    EXPECT_TRUE(game.platform().rating_popups().empty());
    EXPECT_TRUE(game.logged("No app-store record to rate the game with: none_free"));
}

// The makeup scene's next arrow with the launch count of `launch`: the popup, when due, takes
// the place of the ad break on the way to the dress-up scene.
TEST(RatingPopup, TheMakeupSceneSkipsTheAdBreakWhenThePopupComes) {
    // Launch 3 is due and launch 4 is not, so the same path is walked once with the popup and once
    // with the ad break.
    for (int launch : {3, 4}) {
        GameOptions o = makeup_content_options();
        o.info.version = "1.0-free";
        MakeupRun run(o, false);
        // Without ads switched on the break would be missing in both rounds, and its absence at
        // launch 3 would say nothing about the popup.
        run.game.app->ads_library().enable_ads();
        // Written straight into the loaded settings, before the script enters the scene, so that
        // the arrow finds this launch count.
        run.game.app->local_settings().settings["rating"]["number_game_sessions"] = launch;
        run.run(MakeupRun::enter_script);
        run.run("tap-key icon_next_scene.png\nwait 600\n");
        const bool due = launch == 3;
        EXPECT_EQ(run.game.engine->scenes().current_name(), "dressup");
        EXPECT_EQ(run.game.platform().alert_open(), due) << launch;
        // The ads scene notes the scene it was called from; an empty name means that the break did
        // not happen.
        EXPECT_EQ(run.game.app->ads_scene().ad_scene_name, due ? "" : "makeup") << launch;
        EXPECT_EQ(run.game.app->local_settings().get_number_rate_shown(), due ? 1 : 0);
    }
}

// A store, the document's `platform` object, and the identifiers the records end with.
struct StoreIds {
    std::string store;
    Table platform;
    std::string free_id, paid_id;  // IOS_AppID of apple_free and apple_paid, or nook_EAN
};

TEST(StoreIdentifiers, AreTakenFromTheDocumentOnlyWhenComplete) {
    const std::string built_free = "1047382915", built_paid = "1047383061";
    const std::string built_ean = "2940151234566";
    // Apple needs both identifiers, neither of them empty, or both built-in ones stay: "111" alone
    // changes nothing. Numbers are accepted and become text, 333 giving "333". Nook needs only
    // id_paid, as its free column is not used.
    const std::vector<StoreIds> cases{
        {"apple", {{"id_free", "111"}, {"id_paid", "222"}}, "111", "222"},
        {"apple", {{"id_free", 333}, {"id_paid", 444}}, "333", "444"},
        {"apple", {{"id_free", "111"}}, built_free, built_paid},
        {"apple", {{"id_free", ""}, {"id_paid", ""}}, built_free, built_paid},
        {"nook", {{"id_paid", "2940000000001"}}, "", "2940000000001"},
        {"nook", {{"id_free", "2940000000001"}}, "", built_ean},
    };
    // Apple builds ask the server; the Nook build has no game key and reads its cached copy.
    for (const auto& c : cases) {
        const Table document{{"platform", c.platform}};
        server_test::StudioServer server({store_key(c.store == "apple" ? "apple" : "google")});
        server.write(store_key("apple").key + "/config.json", document.dump());
        GameOptions o = online_options(server.url());
        o.info.target_store = c.store;
        TestGame game(o);
        if (c.store == "nook")
            game.temp.write("config.json", document.dump());
        // The cached copy for Nook has to be in place by now, because the start reads it.
        game.app->start();
        settle(game);
        // Read only after settling, when the document's identifiers have been taken over or turned
        // down.
        const auto& records = game.app->game_config().appstore_config;
        if (c.store == "apple") {
            EXPECT_EQ(records.at("apple_free").IOS_AppID, c.free_id) << document.dump();
            EXPECT_EQ(records.at("apple_paid").IOS_AppID, c.paid_id) << document.dump();
        } else {
            EXPECT_EQ(records.at("nook_paid").nook_EAN, c.paid_id) << document.dump();
        }
        // The top menu's rate item hands the current record's identifiers over.
        game.app->top_menu().rate_tap();
        ASSERT_EQ(game.platform().rating_popups().size(), 1u);
        const auto& request = game.platform().rating_popups()[0];
        // The request carries the identifier the paid record ended with, so the Apple case with
        // 333 and 444 hands over "444", and an incomplete document hands over the built-in one.
        EXPECT_EQ(c.store == "apple" ? request.apple_id : request.nook_ean, c.paid_id);
        EXPECT_EQ(request.store, c.store);
    }
}

}  // namespace
}  // namespace makeover::testing
