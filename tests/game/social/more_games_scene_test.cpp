// The more-games dialog through the driver, against the studio's server on loopback.
#include <gtest/gtest.h>

#include "game/social/dialog_run.hpp"

namespace {

using makeover::Table;
using makeover::testing::DialogRun;
using makeover::testing::DialogRunOptions;
using makeover::testing::Event;
using makeover::testing::inside;
using makeover::testing::Json;
using makeover::testing::nodes_keyed;
using makeover::testing::nodes_where;
using makeover::testing::texts_in;
using Scene = makeover::MoreGamesScene;
namespace fs = std::filesystem;

// A document listing `count` games named "Game N", each with its icon served.
Table games_document(DialogRun& run, int count) {
    Table document = run.sample();
    // Has to be a copy, because the next line empties the very member the games are taken from.
    const Table sample_games = document["more_games"];
    Table& games = document["more_games"] = Table::object();
    for (int i = 1; i <= count; ++i) {
        // The sample's four games are reused in turn: for i = 5, (5 - 1) % 4 + 1 = 1, so the fifth
        // game repeats game_1 with its icon and address, and only the title tells them apart.
        Table game = sample_games["game_" + std::to_string((i - 1) % 4 + 1)];
        game["title"] = "Game " + std::to_string(i);
        games["game_" + std::to_string(i)] = game;
    }
    return document;
}

// The list's items (their backgrounds, keyed by the game's member name), frontmost last.
std::vector<Json> items(const Json& dialog) {
    return nodes_where(dialog, [](const Json& n) {
        // The key may be missing or not a string, so its type is tested before it is converted;
        // the order of these conditions matters.
        return n["kind"] == "rounded_rect" && n.value("key", Json()).is_string() &&
               std::string(n["key"]).starts_with("game_");
    });
}

// The icon files the items show, in list order.
std::vector<std::string> icons(const Json& dialog) {
    std::vector<std::string> files;
    for (const auto& image : nodes_where(dialog, [](const Json& n) {
             // The list's icons are told from other pictures by their width, 60 units with less
             // than 1 unit of play either way. The array test comes first because an image without
             // a box cannot be indexed. A change of icon size in the dialog needs a change here
             // too.
             return n["kind"] == "image" && n["bounds"].is_array() &&
                    double(n["bounds"][2]) - double(n["bounds"][0]) > 59 &&
                    double(n["bounds"][2]) - double(n["bounds"][0]) < 61;
         }))
        files.push_back(image["key"]);
    return files;
}

TEST(MoreGamesScene, TheHomeEntryOpensTheCatalogueWithItsGamesAndIcons) {
    // Google shows the rotating button, the other stores the pulsing picture.
    const std::pair<std::string, std::string> entries[] = {
        {"google", "tap-key icon_more_games.png"}, {"apple", "tap-key more_games_zestwick.png"}};
    for (const auto& [store, tap] : entries) {
        // Each store gets its own server and game, so no cached document, open overlay or logged
        // event carries over from the previous round.
        DialogRun run({.store = store});
        run.write_document(run.sample());
        run.start();
        run.run(tap + "\nwait 450");
        EXPECT_EQ(run.dump()["overlay"], "more_games_scene") << store;
        const Json dialog = run.dialog();
        EXPECT_EQ(items(dialog).size(), 4u) << store;
        // The order counts as well as the names: the list must follow game_1 to game_4.
        EXPECT_EQ(icons(dialog),
                  (std::vector<std::string>{"more_game_mermaid.png", "more_game_pony.png",
                                            "more_game_castle.png", "more_game_garden.png"}));
        const auto texts = texts_in(dialog);
        EXPECT_EQ(texts[1], "Mermaid Hair Salon");
        EXPECT_EQ(texts[2],
                  "Wash, curl and braid the mermaids' long hair, then pick shells and "
                  "pearls for the party under the sea.");
        // The dialog slid in from the left and rests centred.
        EXPECT_EQ(dialog["x"], run.game->engine->screen().content_width / 2);
        EXPECT_TRUE(run.events({"more_games"}).empty());  // every icon was there
    }
}

TEST(MoreGamesScene, TheTopMenuOpensTheCatalogueFromItsItemOrItsButton) {
    // Google lists more games among the menu's items; the other stores hang the button below it.
    const std::pair<std::string, std::string> menus[] = {
        {"google", "tap-key images/misc/icon_expand.png\nwait 400\ntap-key icon_more_games.png"},
        {"apple", "tap-key more_game_mermaid.png"}};
    for (const auto& [store, tap] : menus) {
        DialogRun run({.store = store});
        run.write_document(run.sample());
        run.start();
        // The home scene is left first, since the menu belongs to the scene behind the ruby
        // button; the 1500 ms let that scene arrive before the menu is tapped.
        run.run("tap-key button_ruby.png\nwait 1500\n" + tap + "\nwait 450");
        EXPECT_EQ(run.dump()["overlay"], "more_games_scene") << store;
        EXPECT_EQ(items(run.dialog()).size(), 4u) << store;
        // Only the last event is compared, so anything the menu logged before the tap, such as
        // while it was being opened, does not matter.
        EXPECT_EQ(run.events({"top_nav_menu"}).back(),
                  (Event{"top_nav_menu", "more_games_tapped", ""}))
            << store;
    }
}

// Runs the counts on both sides of the limit, 5 and 6, and a clearly longer list of 9. The same
// drags are made each time: the short list must stay where it was, the others must stop at the
// margins at both ends.
TEST(MoreGamesScene, OnlyAListOfSixGamesOrMoreScrollsAndItsLastGameComesFullyIntoView) {
    for (int count : {5, 6, 9}) {
        DialogRun run;
        run.write_document(games_document(run, count));
        run.start();
        run.game->app->more_games_scene().open_dialog();
        run.run("wait 450");
        engine::Group* list = nullptr;
        // The list has no key to search for here, so it is recognised by the MoreGamesList data
        // attached to it. The cast to a group rests on that data being attached to groups only.
        for (auto* o : engine::descendants(*run.game->engine->scenes().overlay_view()))
            if (o->data<makeover::MoreGamesList>())
                list = static_cast<engine::Group*>(o);
        ASSERT_NE(list, nullptr);
        const double rest_y = list->y();
        // A slow drag upwards over the list, then a fast flick near its end.
        run.run("drag 200 400 200 150 1000\nwait 100\ndrag 200 400 200 250 100\nwait 2000");
        const engine::Bounds shown = list->content_bounds();
        const engine::Group* window = run.game->app->more_games_scene().dialog_window.get();
        // The list's bounds are measured from the window's centre, because the scene's limits are
        // offsets from it; this keeps the check independent of the screen's size.
        const double centre = window->y();
        if (count == 5) {
            // Five games do not scroll, so after both drags the list is exactly where it started,
            // and the end positions below do not apply.
            EXPECT_EQ(list->y(), rest_y);
            continue;
        }
        // At its end the list rests 5 units above the lowest line the mask shows.
        EXPECT_NEAR(shown.y_max - centre, Scene::list_visible_bottom - Scene::end_margin, 0.01)
            << count;
        // Dragging down again brings the first game back to rest 5 below the top.
        run.run("drag 200 250 200 690 300\nwait 2000");
        EXPECT_NEAR(list->content_bounds().y_min - centre, Scene::container_top + Scene::end_margin,
                    0.01)
            << count;
    }
}

TEST(MoreGamesScene, AnIconServedSixSecondsLateIsFilledInAtTheThirdRefresh) {
    DialogRun run;
    Table document = run.sample();
    // The document promises a file that the server does not have yet. Both the game's entry and
    // the resource address must name it, or the later reload would have nothing to fetch.
    document["more_games"]["game_2"]["file_name"] = "late.png";
    document["resources"]["late.png"] = run.server.url("/files/" + run.key() + "/late.png");
    run.write_document(document);
    run.start();  // late.png is not on the server yet: 404
    run.game->app->more_games_scene().open_dialog();
    run.run("wait 5100");
    EXPECT_EQ(icons(run.dialog())[1], "social/images/default_icon.png");
    fs::copy_file(run.server.root() / "documents" / run.key() / "files" / "more_game_pony.png",
                  run.server.root() / "documents" / run.key() / "files" / "late.png");
    // 181 seconds on, the reload icon asks again: the unchanged document fetches late.png whole.
    run.later_s = 181;
    // The waits are tuned to the refresh times: 5100 + 883 + 1450 = 7433 ms, and the tap accounts
    // for the rest of the 7450 ms noted below. Changing one of them moves the check to the other
    // side of a refresh.
    run.run("wait 883\ntap-key social/images/icon_reload_games.png\nnetwork-settle 10000");
    EXPECT_TRUE(fs::exists(run.game->temp.path() / "late.png"));
    run.run("wait 1450");  // 7450 ms: two refreshes have passed since the file came
    EXPECT_EQ(icons(run.dialog())[1], "social/images/default_icon.png");
    // The first 100 ms carry the run past the third refresh. The further 10000 ms give a timer
    // that was not cancelled time to log again, which the exact event list below would reveal.
    run.run("wait 100\nwait 10000");
    EXPECT_EQ(icons(run.dialog())[1], "late.png");
    const auto events = run.events({"more_games"});
    // One error although several refreshes found the icon missing, and one cancellation once it
    // was filled in: the dialog reports a missing icon once, not at each refresh.
    EXPECT_EQ(events, (std::vector<Event>{
                          {"more_games_error", "icon_was_null", "file_name=late.png "},
                          {"more_games", "cancelled_ui_reload_timer", "file_name=late.png "}}));
}

TEST(MoreGamesScene, AChangedDocumentRebuildsTheOpenListWithinASecond) {
    DialogRun run;
    run.write_document(games_document(run, 3));
    run.start();
    // Start-up has already asked for the document, so later counts are compared with this number
    // and not with zero.
    const size_t requests = run.server.count_log("/api/config");
    // Within 180 seconds of start-up, opening asks for nothing; 181 seconds on, it asks again.
    run.game->app->more_games_scene().open_dialog();
    run.run("wait 450\ntap-key dialog_close\nwait 450");
    EXPECT_EQ(run.server.count_log("/api/config"), requests);
    // The server's document changes while the dialog is closed, and the clock then passes the
    // 180-second limit, so the next opening has a reason to ask and something new to receive.
    run.write_document(games_document(run, 5));
    run.later_s = 181;
    run.game->app->more_games_scene().open_dialog();
    // The dialog opens at once with the 3 games it already knows; the answer with 5 has not been
    // handled yet, as no script has run since opening.
    EXPECT_EQ(items(run.dialog()).size(), 3u);
    run.run("network-settle 10000\nwait 1000");
    EXPECT_EQ(run.server.count_log("/api/config"), requests + 1);
    EXPECT_EQ(items(run.dialog()).size(), 5u);
    // Shown again without a new document: the whole list again.
    run.run("tap-key dialog_close\nwait 450");
    run.game->app->more_games_scene().open_dialog();
    run.run("wait 450");
    EXPECT_EQ(items(run.dialog()).size(), 5u);
}

TEST(MoreGamesScene, TheCloseCircleRunsTheCallbackFirstThenTheDialogSlidesAway) {
    // The second round passes an empty std::function, so closing must also work when there is
    // nothing to call.
    for (bool with_callback : {true, false}) {
        DialogRun run;
        run.write_document(run.sample());
        run.start();
        auto& scenes = run.game->engine->scenes();
        std::vector<std::string> seen;
        std::function<void()> callback;
        if (with_callback)
            callback = [&] {
                // Still fully in when the callback runs; it may change the scene beneath.
                seen.push_back(scenes.overlay_name() +
                               " x=" + std::to_string(int(scenes.overlay_view()->x())));
                // Changing the scene from within the callback must not take the overlay down: the
                // dialog still slides out over the spa, and the spa is the current scene once it
                // has gone.
                run.game->app->go_to(makeover::scene_names::spa);
            };
        run.game->app->more_games_scene().open_dialog(callback);
        // The 200 ms end in the middle of the slide, so the overlay is still there and can be
        // measured; the 250 ms further down bring the total to 450, when it has been removed.
        run.run("wait 450\ntap-key dialog_close\nwait 200");
        EXPECT_EQ(seen, with_callback ? std::vector<std::string>{"more_games_scene x=0"}
                                      : std::vector<std::string>{});
        EXPECT_GT(scenes.overlay_view()->x(), 0);  // sliding out to the right
        run.run("wait 250");
        EXPECT_EQ(scenes.overlay_name(), "");
        EXPECT_EQ(scenes.current_name(), with_callback ? "spa" : "home");
    }
}

TEST(MoreGamesScene, TheButtonRotatesOverTheGaplessGamesOnly) {
    DialogRun run({.store = "apple"});
    Table document = run.sample();
    // The gap splits the two results below: game_4 still counts towards the number of games, but
    // the rotation turns back after game_2 and does not reach it.
    document["more_games"].erase("game_3");  // game_1, game_2, game_4
    run.write_document(document);
    run.start();
    // The spa's menu draws the button once the document is in.
    run.run("tap-key button_ruby.png\nwait 1500");
    auto shown = [&run] {
        // During a change more than one icon can be in the tree, so fully transparent ones are
        // skipped and the last in drawing order is taken. An empty string means that no game's
        // icon is visible.
        const auto icons = nodes_where(run.dump()["display"], [](const Json& n) {
            return n["kind"] == "image" &&
                   std::string(n.value("key", "")).starts_with("more_game_") &&
                   double(n["alpha"]) > 0;
        });
        return icons.empty() ? std::string() : std::string(icons.back()["key"]);
    };
    std::vector<std::string> seen{shown()};
    // Each wait is a little longer than the 5000 ms between turns, leaving 600 ms for the change
    // of icons. Three waits make 16800 ms and hold three turns: pony, mermaid, pony.
    for (int i = 0; i < 3; ++i) {
        run.run("wait 5600");
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"more_game_mermaid.png", "more_game_pony.png",
                                              "more_game_mermaid.png", "more_game_pony.png"}));
    EXPECT_EQ(run.game->app->more_games_button().get_num_games(), 3u);
}

TEST(MoreGamesScene, TapsOpenWebPagesOrTheNookPopupAndNothingElse) {
    DialogRun run;
    Table document = run.sample();
    // Each game tests one case: game_1 keeps its web address, game_2 and game_3 get schemes that
    // must not open, and game_4 has a refused icon name but a good address, so it still opens.
    document["more_games"]["game_2"]["url"] = "javascript:alert(1)";
    document["more_games"]["game_3"]["url"] = "mailto:kids@example.com";
    document["more_games"]["game_4"]["file_name"] = "../config.json";
    run.write_document(document);
    run.start();
    run.game->app->more_games_scene().open_dialog();
    run.run("wait 450");
    for (const char* game : {"game_1", "game_2", "game_3", "game_4"})
        run.run(std::string("tap-key ") + game + "\nwait 100");
    const Json dump = run.dump();
    EXPECT_EQ(dump["opened_urls"], Json::parse(R"(["https://example.com/games/mermaid-hair-salon",
                                                   "https://example.com/games/fairy-garden"])"));
    EXPECT_EQ(dump["overlay"], "more_games_scene");  // the dialog stays open
    EXPECT_EQ(icons(run.dialog())[3], "social/images/default_icon.png");
    // The icon error comes first because it is logged when the list is built, before any tap. The
    // two refused addresses leave no game_clicked event, so an event stands for a page that was
    // really opened.
    EXPECT_EQ(
        run.events({"more_games"}),
        (std::vector<Event>{{"more_games_error", "icon_was_null", "file_name=../config.json "},
                            {"more_games", "game_clicked",
                             "game_name=Mermaid Hair Salon "
                             "url=https://example.com/games/mermaid-hair-salon store=google "},
                            {"more_games", "game_clicked",
                             "game_name=Fairy Garden url=https://example.com/games/fairy-garden "
                             "store=google "}}));
}

TEST(MoreGamesScene, OnTheNookStoreATapOpensTheStorePopupWithTheEan) {
    // The Nook build has no key at the server: its document is the one cached earlier.
    DialogRun run({.store = "nook"});
    // For this store the url member holds an EAN and not an address. game_1 has digits only and is
    // accepted; game_2 mixes in a path and must lead to no popup.
    Table document{
        {"more_games",
         {{"game_1", {{"title", "Pony"}, {"url", "2940151234566"}, {"file_name", "p.png"}}},
          {"game_2", {{"title", "Bad"}, {"url", "29401/../x"}, {"file_name", "b.png"}}}}}};
    run.cache("config.json", document.dump());
    // Both files must be handed over before start(), which writes them to the game's temporary
    // directory ahead of the app's own start-up.
    run.cache("config_metadata.json", R"({"config_hash": "cached", "resource_etags": {}})");
    run.start();
    run.game->app->more_games_scene().open_dialog();
    run.run("wait 450\ntap-key game_1\nwait 100\ntap-key game_2\nwait 100");
    const Json dump = run.dump();
    EXPECT_EQ(dump["opened_urls"], Json::array());
    // Exactly one popup for two taps shows that the malformed number was dropped, and the empty
    // list of opened addresses that it was not tried as a web page instead.
    ASSERT_EQ(dump["store_popups"].size(), 1u);
    EXPECT_EQ(dump["store_popups"][0]["nook_ean"], "2940151234566");
    EXPECT_EQ(dump["store_popups"][0]["android_stores"], Json::parse(R"(["nook"])"));
}

TEST(MoreGamesScene, WithoutAnyDocumentTheDialogIsEmptyAndQuiet) {
    for (const char* version : {"1.0.0-paid", "FTU1.0"}) {
        DialogRun run({.version = version});  // no document at the server: 404
        run.start();
        run.game->app->more_games_scene().open_dialog();
        // Waiting well beyond the opening slide gives the dialog time to log an error about
        // missing games or icons, so the empty event list means something.
        run.run("wait 3000");
        EXPECT_TRUE(items(run.dialog()).empty()) << version;
        EXPECT_TRUE(run.events({"more_games"}).empty()) << version;
    }
}

}  // namespace
