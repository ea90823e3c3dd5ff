// The game's analytics end to end: a scripted makeover with the collector set lands in the
// server's database as exactly the hits the game's record lists, in SQLite and in a real
// PostgreSQL.
#include <gtest/gtest.h>

#include "game/support/collector_game.hpp"
#include "game/support/online_support.hpp"
#include "server/postgres_support.hpp"

namespace {

using makeover::testing::SentHit;
using makeover::testing::store_key;
using server_test::StudioServer;

void play_and_compare(StudioServer& server) {
    makeover::testing::ScratchDir folder;
    const auto run = makeover::testing::play_makeover_with_collector(
        MAKEOVER_GAME_BIN, MAKEOVER_SOURCE_DIR, server.url(), server.url("/collect"),
        folder.path());
    ASSERT_EQ(run.status, 0);
    const auto stored = server.stored_hits();
    std::vector<SentHit> arrived;
    size_t starts = 0;
    for (const auto& h : stored) {
        arrived.emplace_back(h.type, h.category, h.action, h.label, h.screen);
        starts += h.session_start;
        EXPECT_EQ(h.property, store_key().property);
        EXPECT_EQ(h.client_id, stored.front().client_id);
        EXPECT_EQ(h.app_version, "1.0.0-free");
    }
    EXPECT_EQ(starts, 1u);
    EXPECT_GT(run.sent.size(), 20u);
    // A scene's hits leave together and may overtake each other on the way: as sets.
    auto sent = run.sent;
    std::sort(sent.begin(), sent.end());
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, sent);
    // What the makeover did is among them.
    for (const SentHit& expected :
         {SentHit{"event", "home", "character_selected", "name=ruby ", ""},
          SentHit{"screenview", "", "", "", "show scene"},
          SentHit{"event", "makeup", "accessory_menu", "item=hair_makeup_3 ", ""},
          SentHit{"event", "dressup", "accessory_menu", "item=dress_makeup_2 ", ""}})
        EXPECT_NE(std::find(arrived.begin(), arrived.end(), expected), arrived.end())
            << std::get<2>(expected) << std::get<4>(expected);
}

TEST(CollectorDriver, AMakeoverLandsInSqliteAsTheGameSentIt) {
    StudioServer server({store_key()});
    play_and_compare(server);
}

TEST(CollectorDriver, AMakeoverLandsInPostgresAsTheGameSentIt) {
    std::string why;
    auto pg = server_test::TemporaryPostgres::start(why);
    if (!pg)
        GTEST_SKIP() << "no PostgreSQL for this test: " << why;
    StudioServer server({store_key()},
                        [&](nlohmann::json& s) { s["analytics"]["postgres"] = pg->connection(); });
    play_and_compare(server);
}

}  // namespace
