// The analytics hits in a database, SQLite or PostgreSQL with the same schema and statements:
// one table of hits, and a table of the schema migrations applied (one row per version), so
// that a newer server brings an older database up to date and an older one leaves a newer
// database alone. No caller's address is kept: only the hit's own fields and when it came.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database.hpp"
#include "measurement_hit.hpp"
#include "settings.hpp"

namespace studio_server {

class HitStore {
  public:
    explicit HitStore(std::unique_ptr<Database> database);

    // Applies the migrations the database lacks; false, with `error` set, when the database is
    // newer than this server or a migration fails. Several servers may start at once.
    bool migrate(std::string& error);
    int schema_version();
    static int latest_version();

    // All of them in one transaction, or none.
    bool insert(const std::vector<Hit>& hits, std::string& error);
    // Deletes the hits received before `before_us`; the number deleted, or -1.
    int64_t purge(int64_t before_us, std::string& error);
    // One client's hits, oldest first, at most `limit` of them.
    std::vector<Hit> client_hits(const std::string& client_id, size_t limit, std::string& error);
    // Deletes one client's hits; the number deleted, or -1.
    int64_t delete_client(const std::string& client_id, std::string& error);
    // Every hit, oldest first (for tests and small exports).
    std::vector<Hit> all_hits(std::string& error);

    Database& database() { return *database_; }

  private:
    bool apply(int version, std::string& error);
    std::vector<Hit> read_hits(const std::string& where, const std::vector<SqlValue>& parameters,
                               std::string& error);
    std::unique_ptr<Database> database_;
};

// The database the settings name (PostgreSQL when they give a connection, else the SQLite file),
// its schema brought up to date; nullptr with `error` set when that fails.
std::unique_ptr<HitStore> open_hit_store(const AnalyticsSettings& settings, std::string& error);

}  // namespace studio_server
