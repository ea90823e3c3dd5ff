// The analytics database, SQLite and a real PostgreSQL with the same schema and statements:
// migrations, writes in batches, retention, one client's export and delete, and the report the
// dashboard draws, checked on both with the same hits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "analytics_report.hpp"
#include "hit_store.hpp"
#include "hit_writer.hpp"
#include "postgres_support.hpp"
#include "server_fixture.hpp"

namespace {

using namespace studio_server;
namespace fs = std::filesystem;

// Passes a fixed set of hits through the store and the report, then tests the background writer
// that fills the store from a queue. What must hold on either database sits in check_store and
// check_migrations, and the SQLite and PostgreSQL tests supply the settings to open one. The
// expected numbers are all counted from played(), so moving or adding a hit there can change the
// funnel, breaks, day and purge figures together. The writer tests flush or stop before they
// count, since offered hits are written later.
constexpr int64_t s = 1000000;  // a second in microseconds
constexpr int64_t day = 86400 * s;
// Day 20000 since the epoch at 01:00. The hour matters to the day counts: base - day and base +
// day fall at 01:00 on the neighbouring days, well clear of midnight.
constexpr int64_t base = 20000 * day + 3600 * s;  // an hour into a day

// A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded here
// and a null pointer returned; the caller has to stop on it.
std::unique_ptr<HitStore> open_store(const AnalyticsSettings& settings) {
    std::string error;
    auto store = open_hit_store(settings, error);
    EXPECT_TRUE(store) << error;
    return store;
}

AnalyticsSettings sqlite_at(const fs::path& folder) {
    AnalyticsSettings a;
    a.database = folder / "analytics.sqlite3";
    return a;
}

// The fields are filled by position, so their order must follow Hit. The false is the session
// start mark, which only screen() can set, and the empty string after the label is the screen
// name.
Hit event(const std::string& client, int64_t at, const std::string& category,
          const std::string& action, const std::string& label = "") {
    return {at, "UA-51234876-3",     client,    false, "event", category, action, label,
            "", "Princess Makeover", "1.0-free"};
}

Hit screen(const std::string& client, int64_t at, const std::string& name, bool start = false) {
    return {at,   "UA-51234876-3",     client,    start, "screenview", "", "", "",
            name, "Princess Makeover", "1.0-free"};
}

const std::string a = "aaaaaaaa-0000-4000-8000-000000000001";
const std::string b = "bbbbbbbb-0000-4000-8000-000000000002";
const std::string c = "cccccccc-0000-4000-8000-000000000003";

// Two makeovers of one player (ruby to the show, then ivy to the spa), one of another player
// the next day, and a third player's invitations, ratings and failures.
std::vector<Hit> played() {
    // The list is not in time order: b's hits lie a day later yet stand before c's, and b's spa
    // scene is 50 ms earlier than the choice listed above it. The 7 microseconds on c's times keep
    // them off a's whole seconds, so no two hits share a time and sorting has one result.
    const int64_t t = base;
    return {
        screen(a, t, "home scene", true),
        event(a, t + 1 * s, "home", "character_selected", "name=ruby "),
        screen(a, t + 1 * s + 300000, "spa scene"),  // straight on
        event(a, t + 2 * s, "top_nav_menu", "next_tapped"),
        event(a, t + 2 * s + 100000, "ads", "show_interstitial", "total_number=2 "),
        event(a, t + 2 * s + 200000, "admob", "showing_interstitial"),
        screen(a, t + 2 * s + 800000, "makeup scene"),  // an interstitial
        event(a, t + 3 * s, "makeup", "accessory_menu", "item=hair_makeup_3 "),
        event(a, t + 3 * s + 500000, "makeup", "accessory_menu", "item=hair_makeup_3 "),
        event(a, t + 3 * s + 600000, "makeup", "accessory_menu", "item=hair_makeup_0 "),
        event(a, t + 3 * s + 700000, "makeup", "accessory_menu", "item=gem_accessory_2 "),
        event(a, t + 4 * s, "top_nav_menu", "next_tapped"),
        event(a, t + 4 * s + 500000, "rate", "popup_dialog"),
        screen(a, t + 9 * s, "dressup scene"),  // through the rating popup
        event(a, t + 10 * s, "dressup", "accessory_menu", "item=dress_makeup_2 "),
        event(a, t + 11 * s, "top_nav_menu", "next_tapped"),
        screen(a, t + 15 * s, "show scene"),    // the catalogue, closed after four seconds
        screen(a, t + 16 * s, "makeup scene"),  // back, then home: no step of a new makeover
        screen(a, t + 17 * s, "home scene"),
        event(a, t + 18 * s, "home", "character_selected", "name=ivy "),
        screen(a, t + 18 * s + 300000, "spa scene"),
        screen(b, t + day, "home scene", true),
        event(b, t + day + 1 * s, "home", "character_selected", "name=ruby "),
        screen(b, t + day + 1 * s - 50000, "spa scene"),  // overtook the choice on the way
        screen(c, t + 5 * s + 7, "home scene", true),
        event(c, t + 6 * s + 7, "dynamic_config_error", "network_error"),
        event(c, t + 7 * s + 7, "dynamic_config_error", "network_error"),
        event(c, t + 8 * s + 7, "downloader", "network_error"),
        event(c, t + 9 * s + 7, "email", "sent"),
        event(c, t + 9 * s + 8, "emailer", "send_email", "game_key=k ticks=1 "),
        event(c, t + 10 * s + 7, "emailer", "email_sent", R"(response={"status":"queued"} )"),
        event(c, t + 11 * s + 7, "email", "sent"),
        event(c, t + 12 * s + 7, "emailer", "email_sent",
              R"(response={"reason":"rate_limited","status":"refused"} )"),
        event(c, t + 13 * s + 7, "email", "sent"),
        event(c, t + 14 * s + 7, "emailer", "network_error"),
        event(c, t + 15 * s + 7, "email", "send_cancelled"),
        event(c, t + 16 * s + 7, "parental_gate", "failed", "action=rate_popup "),
        event(c, t + 17 * s + 7, "rate", "top_nav"),
        event(c, t + 18 * s + 7, "social", "rate_tapped"),
    };
}

// An unknown model gives an empty list, so a missing funnel row shows up as a failed comparison
// with the steps printed.
std::vector<int64_t> steps(const Report& r, const std::string& model) {
    for (const auto& row : r.funnel)
        if (row.model == model)
            return {row.reached.begin(), row.reached.end()};
    return {};
}

// Everything the store does, the same on either database.
void check_store(HitStore& store) {
    std::string error;
    EXPECT_EQ(store.schema_version(), HitStore::latest_version());
    const auto hits = played();
    ASSERT_TRUE(store.insert(hits, error)) << error;
    // The store must give hits back by time received, whatever the order they were inserted in.
    auto sorted = hits;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Hit& x, const Hit& y) { return x.received_us < y.received_us; });
    EXPECT_EQ(store.all_hits(error), sorted);

    Report r;
    // From 01:00 on day 19999 to 02:00 on day 20001, so three calendar days are touched and the
    // first of them is empty.
    ASSERT_TRUE(make_report(store.database(), {base - day, base + day + 3600 * s}, r, error))
        << error;
    EXPECT_EQ(r.hits, int64_t(hits.size()));
    EXPECT_EQ(r.players, 3);
    EXPECT_EQ(r.sessions, 3);
    ASSERT_EQ(r.funnel.size(), 2u);
    EXPECT_EQ(r.funnel[0].model, "ruby");
    // The steps run from the choice through spa, makeup and dressup to the show. Ruby was chosen
    // by a and by b; both reached the spa, but only a went on, which gives 2, 2, 1, 1, 1. Going
    // back from the show to makeup adds nothing.
    EXPECT_EQ(steps(r, "ruby"), (std::vector<int64_t>{2, 2, 1, 1, 1}));
    EXPECT_EQ(steps(r, "ivy"), (std::vector<int64_t>{1, 1, 0, 0, 0}));
    ASSERT_EQ(r.days.size(), 3u);
    // A day without hits still gets its row, with zeros, so the chart has no gap.
    EXPECT_EQ(r.days[0].sessions + r.days[0].players, 0);
    EXPECT_EQ(r.days[1].sessions, 2);
    EXPECT_EQ(r.days[1].players, 2);
    EXPECT_EQ(r.days[2].sessions, 1);
    ASSERT_EQ(r.items.size(), 3u);
    EXPECT_EQ(r.items[0].category, "dress");
    EXPECT_EQ(r.items[1].category, "gem");
    EXPECT_EQ(r.items[2].category, "hair");
    // Three hair taps were sent, but hair_makeup_0 is not counted as an item, which leaves
    // hair_makeup_3 with its two.
    EXPECT_EQ(r.items[2].items, (std::vector<Count>{{"hair_makeup_3", 2}}));
    // Each break is judged by what lies between a tap and the next scene: an ad hit before makeup,
    // four quiet seconds before the show, 0.3 seconds before each of a's two spa scenes, and the
    // rating popup before dressup.
    EXPECT_EQ(r.breaks.shown, 1);
    EXPECT_EQ(r.breaks.catalogue, 1);
    EXPECT_EQ(r.breaks.straight_on, 2);  // the second player's spa came before her choice
    EXPECT_EQ(r.breaks.rating, 1);
    for (const auto& rating : r.rating)
        EXPECT_EQ(rating.count, 1) << rating.name;
    // Three invitations left the dialog and each met a different end: the relay's reply said
    // queued, its reply said refused with a reason, or the relay could not be reached. The reason
    // is taken from the JSON in the label and becomes part of the row's name.
    EXPECT_EQ(r.invitations, (std::vector<Count>{{"Sent from the dialog", 3},
                                                 {"Cancelled in the dialog", 1},
                                                 {"Accepted by the relay", 1},
                                                 {"Refused by the relay: rate_limited", 1},
                                                 {"Relay not reached", 1}}));
    // The emailer's network_error counts here as well as under the invitations. Rows go by falling
    // count, and the two with one each stand in name order.
    EXPECT_EQ(r.errors,
              (std::vector<Count>{{"dynamic_config_error", 2}, {"downloader", 1}, {"emailer", 1}}));
    // A period that holds only the second day.
    ASSERT_TRUE(
        make_report(store.database(), {base + day - 3600 * s, base + day + 3600 * s}, r, error));
    EXPECT_EQ(r.players, 1);
    // The period runs from midnight to 02:00 on day 20001, so a's choice of ruby is outside it and
    // b's alone remains.
    EXPECT_EQ(steps(r, "ruby"), (std::vector<int64_t>{1, 1, 0, 0, 0}));

    // A parent's request: one client's hits, then none of them.
    const auto of_b = store.client_hits(b, 100, error);
    ASSERT_EQ(of_b.size(), 3u);
    // Hits come by time, so the choice is last, after the spa scene that overtook it. Its label
    // keeps the trailing space it was sent with.
    EXPECT_EQ(of_b[2].label, "name=ruby ");
    // The second argument caps the number of hits; a has 21.
    EXPECT_EQ(store.client_hits(a, 2, error).size(), 2u);
    EXPECT_EQ(store.delete_client(b, error), 3);
    EXPECT_TRUE(store.client_hits(b, 100, error).empty());
    EXPECT_EQ(store.all_hits(error).size(), hits.size() - 3);

    // Retention: what came before the cut goes, the rest stays.
    EXPECT_EQ(store.purge(base + 10 * s, error), 20);
    for (const auto& h : store.all_hits(error))
        EXPECT_GE(h.received_us, base + 10 * s);
    EXPECT_TRUE(error.empty()) << error;
}

// Several servers may start on one database at once; each finds the schema whole.
void check_migrations(const AnalyticsSettings& settings) {
    // Counted from four threads at once, hence atomic. Each thread also has its own error string,
    // as a shared one would be a data race.
    std::atomic<int> ready{0};
    std::vector<std::thread> starting;
    for (int i = 0; i < 4; ++i)
        starting.emplace_back([&] {
            std::string error;
            if (open_hit_store(settings, error))
                ++ready;
            else
                ADD_FAILURE() << error;
        });
    for (auto& t : starting)
        t.join();
    EXPECT_EQ(ready, 4);
    auto store = open_store(settings);
    ASSERT_TRUE(store);
    const auto rows = store->database().run("SELECT version FROM schema_migrations");
    ASSERT_TRUE(rows.ok);
    // One row for each version: a migration recorded twice by racing servers would make the count
    // too high.
    EXPECT_EQ(rows.rows.size(), size_t(HitStore::latest_version()));
    // A database a newer server made is left alone.
    ASSERT_TRUE(store->database()
                    .run("INSERT INTO schema_migrations (version, applied_at) VALUES (99, 0)")
                    .ok);
    std::string error;
    // This has to come last, because the row with version 99 makes the database unusable for later
    // opens.
    EXPECT_FALSE(open_hit_store(settings, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(HitStore, SqliteKeepsTheSchemaReportsAndForgets) {
    server_test::ScratchFolder dir{"hit-store"};
    auto store = open_store(sqlite_at(dir.path));
    ASSERT_TRUE(store);
    const auto mode = store->database().run("PRAGMA journal_mode");
    ASSERT_TRUE(mode.ok);
    // The journal mode is asked of the open connection, so this shows that opening the store
    // switched it to WAL.
    EXPECT_EQ(text_of(mode.rows.at(0).at(0)), "wal");
    check_store(*store);
    server_test::ScratchFolder other{"hit-store"};
    check_migrations(sqlite_at(other.path));
}

TEST(HitStore, PostgresKeepsTheSameSchemaAndReports) {
    std::string why;
    auto pg = server_test::TemporaryPostgres::start(why);
    if (!pg)
        GTEST_SKIP() << "no PostgreSQL for this test: " << why;
    AnalyticsSettings settings;
    settings.postgres = pg->connection();
    {
        auto store = open_store(settings);
        ASSERT_TRUE(store);
        check_store(*store);
        // Both tables go, so that check_migrations starts from nothing on the same PostgreSQL. The
        // block ends the store's life before the four threads open theirs.
        ASSERT_TRUE(store->database().run("DROP TABLE hits").ok);
        ASSERT_TRUE(store->database().run("DROP TABLE schema_migrations").ok);
    }
    check_migrations(settings);
}

TEST(HitWriter, WritesInBatchesAndWaitsOutADatabaseThatIsDown) {
    server_test::ScratchFolder dir{"hit-store"};
    const AnalyticsSettings settings = sqlite_at(dir.path);
    std::atomic<int> refusals{3};  // the database answers from the fourth try on
    auto opener = [&](std::string& error) -> std::unique_ptr<HitStore> {
        // The value before the decrement is tested: 3, 2 and 1 refuse, 0 lets the fourth call
        // through.
        if (refusals-- > 0) {
            error = "not yet";
            return nullptr;
        }
        return open_hit_store(settings, error);
    };
    std::vector<std::string> log;
    HitWriter writer(opener, {100, std::chrono::milliseconds(20), 500, 180},
                     [&](const std::string& line) { log.push_back(line); });
    std::string error;
    EXPECT_FALSE(writer.open(error));
    writer.start();
    size_t taken = 0;
    // The loop offers faster than a closed database can take, so the queue fills. If the writer
    // already holds a batch of 100, 600 are taken and 200 shed; if not, 500 and 300.
    for (int i = 0; i < 800; ++i)
        taken += writer.offer(event(a, base + i, "paint", "stroke", std::to_string(i)));
    // The queue's 500, and perhaps a batch the writer holds while it waits: the rest shed.
    EXPECT_GE(taken, 500u);
    EXPECT_LE(taken, 600u);
    EXPECT_TRUE(writer.flush(std::chrono::seconds(20)));
    const HitCounters counted = writer.counters();
    EXPECT_EQ(counted.written, taken);
    EXPECT_EQ(counted.shed, 800u - taken);
    EXPECT_LE(counted.batches, 10u);
    // Two full batches and a half: the last 50 do not fill one, and stop() must still write them.
    for (int i = 0; i < 250; ++i)
        writer.offer(event(b, base + 1000 + i, "paint", "stroke"));
    writer.stop();  // writes what it took
    EXPECT_EQ(writer.counters().written, taken + 250);
    EXPECT_EQ(writer.counters().lost, 0u);
    auto store = open_store(settings);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->all_hits(error).size(), taken + 250);
    // Read only after stop(), when the writer no longer calls the log function.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("trying again"), std::string::npos) << log.front();
}

TEST(HitWriter, PurgesWhatIsPastItsRetentionWhenItStarts) {
    server_test::ScratchFolder dir{"hit-store"};
    const AnalyticsSettings settings = sqlite_at(dir.path);
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    {
        // The block closes this store before the writer opens the same file.
        auto store = open_store(settings);
        ASSERT_TRUE(store);
        std::string error;
        ASSERT_TRUE(store->insert({event(a, now - 3 * day, "home", "old"),
                                   event(a, now - 2 * 3600 * s, "home", "recent")},
                                  error))
            << error;
    }
    // The last setting is the retention in days: with 2, the hit three days old goes and the one
    // two hours old stays.
    HitWriter writer([&](std::string& error) { return open_hit_store(settings, error); },
                     {100, std::chrono::milliseconds(20), 500, 2}, nullptr);
    writer.start();
    ASSERT_TRUE(writer.offer(event(b, now, "home", "new")));
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.counters().purged, 1u);
    writer.stop();
    std::string error;
    std::vector<std::string> kept;
    for (const auto& h : open_store(settings)->all_hits(error))
        kept.push_back(h.action);
    EXPECT_EQ(kept, (std::vector<std::string>{"recent", "new"}));
}

}  // namespace
