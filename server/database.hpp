// A connection to the analytics database, SQLite or PostgreSQL, through one small interface so
// that both run the same statements: parameters are written $1, $2, ... and values are null,
// 64-bit integers or texts. A connection is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace studio_server {

using SqlValue = std::variant<std::monostate, int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

struct SqlResult {
    bool ok = false;
    std::vector<SqlRow> rows;
    int64_t changed = 0;  // rows inserted, updated or deleted
    std::string error;    // when not ok; never holds a password
};

class Database {
  public:
    virtual ~Database() = default;
    virtual SqlResult run(const std::string& sql, const std::vector<SqlValue>& parameters = {}) = 0;
    // "SQLite" or "PostgreSQL", for log lines.
    virtual const char* kind() const = 0;
};

// The integer in a result's cell (0 for null or text).
int64_t integer_of(const SqlValue& value);
// The text in a result's cell ("" for null; an integer in decimal).
std::string text_of(const SqlValue& value);

// A file of SQLite in WAL mode, made when missing; nullptr with `error` set when it cannot be
// opened.
std::unique_ptr<Database> open_sqlite(const std::string& file, std::string& error);
// A PostgreSQL server named by a libpq connection string; nullptr with `error` set when it
// cannot be reached. A connection that breaks is made again at the next statement.
std::unique_ptr<Database> open_postgres(const std::string& connection, std::string& error);

}  // namespace studio_server
