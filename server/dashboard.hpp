// The studio's dashboard behind its password:
//   GET  /dashboard[?days=N]         the report of the last N days (sign-in form without a session)
//   POST /dashboard/login            password=…: a session cookie, or the form again
//   POST /dashboard/logout
//   GET  /dashboard/export?client_id one device's hits as a JSON file (a parent's request)
//   POST /dashboard/delete           client_id=…: deletes them
// Without a valid session every one of them answers 401 with the sign-in form and nothing else.
// Sign-in attempts are limited per caller's address and in all. The routes wait on the
// database, so they run on the blocking pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "dashboard_session.hpp"
#include "hit_writer.hpp"
#include "http_message.hpp"
#include "rate_limiter.hpp"
#include "settings.hpp"

namespace studio_server {

class Dashboard {
  public:
    using Clock = std::function<int64_t()>;  // seconds since 1970
    using Log = std::function<void(const std::string&)>;

    Dashboard(const Settings& settings, HitWriter::Opener opener, HitWriter& writer, Clock clock,
              Log log);
    // Off without a password in the settings: every route answers 404.
    bool enabled() const { return sessions_.has_value(); }

    Response page(const Request& request);
    Response login(const Request& request);
    Response logout(const Request& request);
    Response export_hits(const Request& request);
    Response delete_hits(const Request& request);

  private:
    bool signed_in(const Request& request) const;
    std::optional<Response> refusal(const Request& request) const;
    bool login_allowed(const std::string& client, int64_t now);
    // The reading connection, opened when first needed; nullptr with `error` set.
    HitStore* store(std::string& error);
    Response unavailable(const std::string& error);

    AnalyticsSettings settings_;
    std::string password_hash_;
    std::optional<DashboardSessions> sessions_;
    HitWriter::Opener opener_;
    HitWriter& writer_;
    Clock clock_;
    Log log_;
    MemoryCounters logins_;
    std::mutex store_mutex_;
    std::unique_ptr<HitStore> store_;
};

}  // namespace studio_server
