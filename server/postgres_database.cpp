// PostgreSQL through libpq: one connection, made again when it broke. Parameters are sent apart
// from the statement, typed (bigint or text), so no value is ever read as SQL.
#include <libpq-fe.h>

#include <cstdlib>

#include "database.hpp"

namespace studio_server {

namespace {

constexpr unsigned int int8_oid = 20, int2_oid = 21, int4_oid = 23, text_oid = 25,
                       numeric_oid = 1700;

class Postgres : public Database {
  public:
    explicit Postgres(PGconn* connection) : connection_(connection) { quiet(); }
    ~Postgres() override { PQfinish(connection_); }
    const char* kind() const override { return "PostgreSQL"; }

    SqlResult run(const std::string& sql, const std::vector<SqlValue>& parameters) override {
        SqlResult result;
        if (PQstatus(connection_) != CONNECTION_OK) {
            PQreset(connection_);
            quiet();
            if (PQstatus(connection_) != CONNECTION_OK) {
                result.error = error_text();
                return result;
            }
        }
        std::vector<unsigned int> types;
        std::vector<std::string> texts;
        std::vector<const char*> values;
        texts.reserve(parameters.size());
        for (const auto& p : parameters) {
            const bool null = std::holds_alternative<std::monostate>(p);
            types.push_back(null ? 0 : std::holds_alternative<int64_t>(p) ? int8_oid : text_oid);
            texts.push_back(text_of(p));
            values.push_back(null ? nullptr : texts.back().c_str());
        }
        PGresult* answer = PQexecParams(connection_, sql.c_str(), int(parameters.size()),
                                        types.data(), values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(answer);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            result.ok = true;
            read_rows(answer, result.rows);
            const char* changed = PQcmdTuples(answer);
            result.changed = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        } else {
            result.error = error_text();
        }
        PQclear(answer);
        return result;
    }

  private:
    // Notices ("already exists, skipping") are not the log's business.
    void quiet() {
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }
    std::string error_text() const {
        std::string text = PQerrorMessage(connection_);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }
    static void read_rows(PGresult* answer, std::vector<SqlRow>& rows) {
        const int columns = PQnfields(answer);
        for (int r = 0; r < PQntuples(answer); ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(answer, r, c)) {
                    row.emplace_back(std::monostate{});
                    continue;
                }
                const char* text = PQgetvalue(answer, r, c);
                const unsigned int type = PQftype(answer, c);
                if (type == int8_oid || type == int4_oid || type == int2_oid || type == numeric_oid)
                    row.emplace_back(int64_t(std::strtoll(text, nullptr, 10)));
                else
                    row.emplace_back(std::string(text, size_t(PQgetlength(answer, r, c))));
            }
            rows.push_back(std::move(row));
        }
    }

    PGconn* connection_;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& connection, std::string& error) {
    // Later keywords win: the connection string's own time-out, if it names one, holds.
    const char* keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"5", connection.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (!conn) {
        error = "cannot reach the analytics database (PostgreSQL): out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        error = "cannot reach the analytics database (PostgreSQL): " + why;
        PQfinish(conn);
        return nullptr;
    }
    return std::make_unique<Postgres>(conn);
}

}  // namespace studio_server
