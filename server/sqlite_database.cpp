// SQLite: one connection in WAL mode (readers never wait for the writer, a commit appends to the
// log without rewriting the file), with synchronous=NORMAL, under which a commit survives the
// process dying and only a power cut may take back the last ones. Statements are prepared once
// and kept. Parameters $N become SQLite's own ?N.
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <thread>

#include "database.hpp"

namespace studio_server {

namespace {

constexpr int busy_timeout_ms = 5000;

// "$12" outside quotes becomes "?12".
std::string sqlite_parameters(const std::string& sql) {
    // Both markers are one byte, so the text is changed in place: "a = $1 AND b = '$2'" becomes "a
    // = ?1 AND b = '$2'". A doubled quote inside a literal flips `quoted` twice and leaves it as
    // it was.
    std::string out = sql;
    bool quoted = false;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '\'')
            quoted = !quoted;
        else if (!quoted && out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9')
            out[i] = '?';
    }
    return out;
}

// Owns the connection and its cached statements. It takes no lock, and the connection is opened
// with NOMUTEX, so two threads must not be in run() at once.
class Sqlite : public Database {
  public:
    explicit Sqlite(sqlite3* db) : db_(db) {}
    ~Sqlite() override {
        // Statements go before the connection: sqlite3_close answers SQLITE_BUSY while one is
        // unfinalized, and the connection would stay open.
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    const char* kind() const override { return "SQLite"; }

    SqlResult run(const std::string& sql, const std::vector<SqlValue>& parameters) override {
        SqlResult result;
        sqlite3_stmt* statement = prepared(sql, result.error);
        if (!statement)
            return result;
        // A cached statement still holds the values of its last run. The reset comes first because
        // SQLite refuses to bind while a statement is being stepped; after the clearing, a
        // parameter that is not given counts as NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < parameters.size(); ++i)
            bind(statement, int(i + 1), parameters[i]);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            result.rows.push_back(row_of(statement));
        // Resetting at once ends the statement's read, so an idle cached statement does not hold
        // back a WAL checkpoint. The error of a failed step stays readable through sqlite3_errmsg.
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) {
            result.rows.clear();
            result.error = sqlite3_errmsg(db_);
            return result;
        }
        result.changed = sqlite3_changes64(db_);
        result.ok = true;
        return result;
    }

  private:
    sqlite3_stmt* prepared(const std::string& sql, std::string& error) {
        // The key is the caller's text, still with $N, so a hit skips both conversion and parsing.
        // Entries stay until the destructor: values belong in `parameters`, or each new value
        // would add a statement. A failed prepare is not kept.
        if (auto found = statements_.find(sql); found != statements_.end())
            return found->second;
        sqlite3_stmt* statement = nullptr;
        const std::string text = sqlite_parameters(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statements_.emplace(sql, statement).first->second;
    }
    // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the text, so `value` need
    // not outlive the call.
    static void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
        if (const auto* number = std::get_if<int64_t>(&value))
            sqlite3_bind_int64(statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
        else
            sqlite3_bind_null(statement, index);
    }
    static SqlRow row_of(sqlite3_stmt* statement) {
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row.emplace_back(std::monostate{});
                    break;
                // A real number loses its fraction here: 2.7 arrives as 2.
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    row.emplace_back(int64_t(sqlite3_column_int64(statement, c)));
                    break;
                default: {
                    // The text is fetched before its length, because the fetch may convert the
                    // value and sqlite3_column_bytes then measures the converted form.
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(
                        std::string(text ? text : "", size_t(sqlite3_column_bytes(statement, c))));
                }
            }
        }
        return row;
    }

    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// Switching a new file to WAL needs it alone for a moment, and SQLite answers "locked" at once,
// without its busy handler, while another server is doing the same: try again for a while.
SqlResult switch_to_wal(Database& database) {
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms);
    for (;;) {
        auto mode = database.run("PRAGMA journal_mode=WAL");
        const bool wal = mode.ok && !mode.rows.empty() && text_of(mode.rows[0][0]) == "wal";
        if (wal || std::chrono::steady_clock::now() >= give_up)
            return mode;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the analytics database " + file + ": " +
                (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, to carry the message; it must
        // be closed too. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns `db`, so the early return below closes it.
    std::unique_ptr<Database> database = std::make_unique<Sqlite>(db);
    sqlite3_busy_timeout(db, busy_timeout_ms);
    const auto mode = switch_to_wal(*database);
    if (!mode.ok || mode.rows.empty() || text_of(mode.rows[0][0]) != "wal") {
        error = "the analytics database " + file + " cannot be put in WAL mode" +
                (mode.ok ? std::string() : ": " + mode.error);
        return nullptr;
    }
    // This setting belongs to the connection and is not stored in the file, so each opening sets
    // it again.
    database->run("PRAGMA synchronous=NORMAL");
    return database;
}

}  // namespace studio_server
