/*
 * Stores hits in one table, with the same SQL and numbered parameters for both kinds of database.
 * open_hit_store picks the database and has migrate bring its schema up to date before handing out
 * the store. insert writes in one transaction per call, and the two readers share read_hits. The
 * column list, insert_statement, add_values and hit_of depend on one column order and must change
 * together.
 */
#include "hit_store.hpp"

#include <chrono>
#include <thread>

namespace studio_server {

namespace {

// Each version's statements, in order. Never change a version once released: add one.
const std::vector<std::vector<std::string>>& migrations() {
    // Version v is entry v - 1 of the list, so the length of the list is the latest version.
    static const std::vector<std::vector<std::string>> list{
        {
            "CREATE TABLE hits ("
            " received_us BIGINT NOT NULL,"
            " property TEXT NOT NULL,"
            " client_id TEXT NOT NULL,"
            " session_start INTEGER NOT NULL,"
            " hit_type TEXT NOT NULL,"
            " category TEXT NOT NULL,"
            " action TEXT NOT NULL,"
            " label TEXT NOT NULL,"
            " screen TEXT NOT NULL,"
            " app_name TEXT NOT NULL,"
            " app_version TEXT NOT NULL)",
            "CREATE INDEX hits_by_time ON hits (received_us)",
            "CREATE INDEX hits_by_client ON hits (client_id, received_us)",
            "CREATE INDEX hits_by_event ON hits (category, action, received_us)",
        },
    };
    return list;
}

constexpr const char* hit_columns =
    "received_us, property, client_id, session_start, hit_type, category, action, label, "
    "screen, app_name, app_version";
// Has to equal the number of names in hit_columns and of values add_values appends, or the
// placeholders no longer fit the values.
constexpr size_t hit_column_count = 11;
// Rows per INSERT statement: fewer round trips, well under either database's parameter limit.
constexpr size_t rows_per_statement = 100;

int64_t now_s() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// For two rows the placeholders run ($1,...,$11),($12,...,$22): the numbering goes on across rows,
// as add_values appends their values one after another.
std::string insert_statement(size_t rows) {
    std::string sql = std::string("INSERT INTO hits (") + hit_columns + ") VALUES ";
    size_t parameter = 1;
    for (size_t r = 0; r < rows; ++r) {
        sql += r ? ",(" : "(";
        for (size_t c = 0; c < hit_column_count; ++c)
            sql += (c ? ",$" : "$") + std::to_string(parameter++);
        sql += ')';
    }
    return sql;
}

void add_values(const Hit& h, std::vector<SqlValue>& values) {
    values.emplace_back(h.received_us);
    values.emplace_back(h.property);
    values.emplace_back(h.client_id);
    values.emplace_back(int64_t(h.session_start));
    values.emplace_back(h.type);
    values.emplace_back(h.category);
    values.emplace_back(h.action);
    values.emplace_back(h.label);
    values.emplace_back(h.screen);
    values.emplace_back(h.app_name);
    values.emplace_back(h.app_version);
}

Hit hit_of(const SqlRow& row) {
    Hit h;
    h.received_us = integer_of(row[0]);
    h.property = text_of(row[1]);
    h.client_id = text_of(row[2]);
    h.session_start = integer_of(row[3]) != 0;
    h.type = text_of(row[4]);
    h.category = text_of(row[5]);
    h.action = text_of(row[6]);
    h.label = text_of(row[7]);
    h.screen = text_of(row[8]);
    h.app_name = text_of(row[9]);
    h.app_version = text_of(row[10]);
    return h;
}

}  // namespace

HitStore::HitStore(std::unique_ptr<Database> database) : database_(std::move(database)) {}

int HitStore::latest_version() {
    return int(migrations().size());
}

// Needs the schema_migrations table, which migrate creates first. A failed query gives 0, so
// migrate then starts from version 1.
int HitStore::schema_version() {
    const auto r = database_->run("SELECT MAX(version) FROM schema_migrations");
    return r.ok && !r.rows.empty() ? int(integer_of(r.rows[0][0])) : 0;
}

// The version row is written in the same transaction as the statements, so a version is recorded
// only together with its tables. As version is the primary key, only one of two servers applying
// it at once can record it.
bool HitStore::apply(int version, std::string& error) {
    if (const auto begun = database_->run("BEGIN"); !begun.ok) {
        error = begun.error;
        return false;
    }
    bool ok = true;
    for (const auto& statement : migrations()[size_t(version - 1)]) {
        const auto r = database_->run(statement);
        if (!r.ok) {
            error = r.error;
            ok = false;
            break;
        }
    }
    if (ok) {
        const auto r =
            database_->run("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                           {int64_t(version), now_s()});
        ok = r.ok && database_->run("COMMIT").ok;
        if (!r.ok)
            error = r.error;
    }
    if (!ok)
        database_->run("ROLLBACK");
    return ok;
}

bool HitStore::migrate(std::string& error) {
    // Another server starting beside this one may be making the tables at this moment: a failed
    // step is tried again once that one is done.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Waits of 200, 400, 600 and 800 ms come before the second to fifth attempts, 2 seconds in
        // all.
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
        const auto made = database_->run(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
            "applied_at BIGINT NOT NULL)");
        if (!made.ok) {
            error = made.error;
            continue;
        }
        // Read anew on each attempt, so versions another server has applied meanwhile are skipped.
        // A newer schema ends the loop at once, since waiting cannot change it.
        const int current = schema_version();
        if (current > latest_version()) {
            error = "the analytics database has schema version " + std::to_string(current) +
                    ", newer than this server's " + std::to_string(latest_version());
            return false;
        }
        bool ok = true;
        for (int v = current + 1; ok && v <= latest_version(); ++v)
            ok = apply(v, error);
        if (ok)
            return true;
    }
    error = "cannot prepare the analytics database: " + error;
    return false;
}

bool HitStore::insert(const std::vector<Hit>& hits, std::string& error) {
    if (hits.empty())
        return true;
    if (const auto begun = database_->run("BEGIN"); !begun.ok) {
        error = begun.error;
        return false;
    }
    std::vector<SqlValue> values;
    // 250 hits go out as statements of 100, 100 and 50 rows, the first with 1100 parameters. A
    // failure in the last still undoes the first two, as they share the transaction.
    for (size_t at = 0; at < hits.size(); at += rows_per_statement) {
        const size_t rows = std::min(rows_per_statement, hits.size() - at);
        values.clear();
        for (size_t i = at; i < at + rows; ++i)
            add_values(hits[i], values);
        const auto r = database_->run(insert_statement(rows), values);
        if (!r.ok) {
            error = r.error;
            database_->run("ROLLBACK");
            return false;
        }
    }
    const auto committed = database_->run("COMMIT");
    if (!committed.ok) {
        error = committed.error;
        database_->run("ROLLBACK");
    }
    return committed.ok;
}

// The bound is exclusive: a hit received exactly at before_us stays. A result of 0 means nothing
// was old enough, unlike -1 for a failed statement.
int64_t HitStore::purge(int64_t before_us, std::string& error) {
    const auto r = database_->run("DELETE FROM hits WHERE received_us < $1", {before_us});
    if (!r.ok)
        error = r.error;
    return r.ok ? r.changed : -1;
}

// The where text is pasted into the statement as it stands, so it must be fixed text, with values
// passed as parameters. An empty result can mean no match or a failure; error is written only on
// failure, so pass in an empty one to tell them apart.
std::vector<Hit> HitStore::read_hits(const std::string& where,
                                     const std::vector<SqlValue>& parameters, std::string& error) {
    const auto r =
        database_->run(std::string("SELECT ") + hit_columns + " FROM hits " + where, parameters);
    std::vector<Hit> hits;
    if (!r.ok) {
        error = r.error;
        return hits;
    }
    hits.reserve(r.rows.size());
    for (const auto& row : r.rows)
        hits.push_back(hit_of(row));
    return hits;
}

// Hits with the same received_us come in no fixed order, and when the limit cuts, the newest are
// left out.
std::vector<Hit> HitStore::client_hits(const std::string& client_id, size_t limit,
                                       std::string& error) {
    return read_hits("WHERE client_id = $1 ORDER BY received_us LIMIT $2",
                     {client_id, int64_t(limit)}, error);
}

// Holds the whole table in memory at once.
std::vector<Hit> HitStore::all_hits(std::string& error) {
    return read_hits("ORDER BY received_us", {}, error);
}

int64_t HitStore::delete_client(const std::string& client_id, std::string& error) {
    const auto r = database_->run("DELETE FROM hits WHERE client_id = $1", {client_id});
    if (!r.ok)
        error = r.error;
    return r.ok ? r.changed : -1;
}

std::unique_ptr<HitStore> open_hit_store(const AnalyticsSettings& settings, std::string& error) {
    auto database = settings.postgres.empty() ? open_sqlite(settings.database.string(), error)
                                              : open_postgres(settings.postgres, error);
    if (!database)
        return nullptr;
    auto store = std::make_unique<HitStore>(std::move(database));
    // On failure the store is destroyed together with its database object, so the caller never
    // gets one whose schema is not ready.
    if (!store->migrate(error))
        return nullptr;
    return store;
}

}  // namespace studio_server
