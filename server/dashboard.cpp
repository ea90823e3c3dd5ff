/*
 * Serves the studio's password-protected view of the analytics hits: signing in and out, the
 * report of a period, and one client's hits, downloaded as JSON or deleted. Report, export and
 * deletion each pass refusal() first, then flush the hit writer so that queued hits can reach the
 * database, then use the database under store_mutex_. They share one store, opened at first need
 * and dropped by unavailable() when it fails, so that a later request opens a new one. Sign-ins
 * are counted per caller and over all callers before the password is checked.
 */
#include "dashboard.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "analytics_report.hpp"
#include "dashboard_page.hpp"
#include "digest.hpp"
#include "form_encoding.hpp"
#include "measurement_hit.hpp"
#include "password_hash.hpp"

namespace studio_server {

namespace {

constexpr int64_t us_per_day = int64_t(86400) * 1000000;
constexpr int default_days = 30;

Response html(int status, std::string body) {
    Response res;
    res.status = status;
    res.headers.set("Cache-Control", "no-store");
    // Nothing but the page's own style and drawings: no script, no frame, no other site.
    res.headers.set("Content-Security-Policy",
                    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; "
                    "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    res.headers.set("X-Content-Type-Options", "nosniff");
    res.headers.set("Referrer-Policy", "no-referrer");
    res.set_content(std::move(body), "text/html; charset=utf-8");
    return res;
}

// After a 303 the browser fetches /dashboard with GET, so reloading the page does not send the
// form again.
Response see_other(const std::string& cookie) {
    Response res = html(303, "");
    res.headers.set("Location", "/dashboard");
    res.headers.set("Set-Cookie", cookie);
    return res;
}

Response not_found() {
    Response res;
    res.status = 404;
    res.set_content("{\"error\":404}", "application/json");
    return res;
}

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// For times from 1970 on: 1500000 gives "1970-01-01T00:00:01.500000Z".
std::string iso_time(int64_t us) {
    const std::time_t t = std::time_t(us / 1000000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%06lldZ", static_cast<long long>(us % 1000000));
    return text + std::string(fraction);
}

// The period asked for in "days=N": 1 to the retention, 30 by default.
int days_asked(const std::string& query, int64_t retention_days) {
    int days = default_days;
    // A value that is missing, not all digits or longer than 4 characters leaves the default; the
    // length limit also keeps std::stoi in range. The result is clamped in each case: with a
    // retention of 90 days, "days=0" gives 1 and "days=9999" gives 90, and with a retention of 7
    // even the default becomes 7.
    if (const auto form = read_form(query))
        if (const auto found = form->find("days");
            found != form->end() && !found->second.empty() && found->second.size() <= 4 &&
            found->second.find_first_not_of("0123456789") == std::string::npos)
            days = std::stoi(found->second);
    return int(std::clamp<int64_t>(days, 1, std::max<int64_t>(1, retention_days)));
}

// An empty result stands for a malformed form, a missing field and an invalid id alike; the
// callers answer each with 400.
std::string client_id_in(const std::string& form_text) {
    const auto form = read_form(form_text);
    if (!form)
        return {};
    const auto found = form->find("client_id");
    return found != form->end() && is_client_id(found->second) ? found->second : std::string();
}

}  // namespace

Dashboard::Dashboard(const Settings& settings, HitWriter::Opener opener, HitWriter& writer,
                     Clock clock, Log log)
    : settings_(settings.analytics),
      opener_(std::move(opener)),
      writer_(writer),
      clock_(std::move(clock)),
      log_(std::move(log)),
      logins_(settings.limits.max_tracked) {
    // Without a password there are no session objects, so signed_in() is false for everyone.
    if (!settings_.dashboard_password.empty())
        sessions_.emplace(settings_.dashboard_password, settings_.session_hours * 3600,
                          settings.public_url.starts_with("https://"));
}

bool Dashboard::signed_in(const Request& request) const {
    return sessions_ && sessions_->signed_in(request.headers.joined("Cookie"), clock_());
}

// An empty optional means the request may go on. A dashboard that is off answers 404 before any
// cookie is looked at; a caller not signed in gets the login form.
std::optional<Response> Dashboard::refusal(const Request& request) const {
    if (!enabled())
        return not_found();
    if (!signed_in(request))
        return html(401, login_page(""));
    return std::nullopt;
}

// Call with store_mutex_ held, and keep it while using the result. Null, with `error` set by the
// opener, when the database cannot be opened; the next call tries again.
HitStore* Dashboard::store(std::string& error) {
    if (!store_)
        store_ = opener_(error);
    return store_.get();
}

// Also needs store_mutex_ held. It destroys the store, so a HitStore pointer got before this call
// must not be used after it.
Response Dashboard::unavailable(const std::string& error) {
    if (log_)
        log_("dashboard: the analytics database cannot be read: " + error);
    store_.reset();  // opened again for the next page
    return html(503, message_page("The analytics database does not answer",
                                  "Try again in a moment; the server's log says why."));
}

Response Dashboard::page(const Request& request) {
    if (auto refused = refusal(request))
        return *refused;
    const int days = days_asked(request.query, settings_.retention_days);
    writer_.flush(std::chrono::seconds(1));  // a hit that just came is on the page
    const int64_t now = now_us();
    ReportOptions options;
    // Starts at midnight UTC and counts today as one of the days: on day 20000 with days 30, the
    // period begins with day 19971.
    options.since_us = (now / us_per_day - days + 1) * us_per_day;
    options.until_us = now + 1;
    Report report;
    std::string error;
    std::lock_guard lock(store_mutex_);
    HitStore* hits = store(error);
    if (!hits || !make_report(hits->database(), options, report, error))
        return unavailable(error);
    PageFacts facts{days, now / 1000000, settings_.retention_days, hits->database().kind(),
                    writer_.counters()};
    return html(200, dashboard_page(report, facts));
}

bool Dashboard::login_allowed(const std::string& client, int64_t now) {
    const int64_t window = now / settings_.login_window_s;
    const int64_t ends = (window + 1) * settings_.login_window_s;
    const std::string w = ":" + std::to_string(window);
    // Two limits in one call: this caller's tries and those of all callers together, which also
    // bounds guessing spread over many addresses. With a window of 300 s and now 1000, the window
    // is 3 and both counters end at 1200.
    return logins_.try_count(
               {{"l:" + sha256_hex(client).substr(0, 32) + w, settings_.logins_per_peer, ends},
                {"l:all" + w, settings_.logins_total, ends}},
               now) == Verdict::allowed;
}

Response Dashboard::login(const Request& request) {
    if (!enabled())
        return not_found();
    const int64_t now = clock_();
    // Each try is counted before the form is read, so a right password uses up a try as well.
    if (!login_allowed(request.client, now))
        return html(429, login_page("Too many tries: wait a few minutes, then sign in again."));
    bool right = false;
    if (const auto form = read_form(request.body)) {
        const auto password = form->find("password");
        right = password != form->end() &&
                verify_password(password->second, settings_.dashboard_password);
    }
    if (right)
        return see_other(sessions_->new_cookie(now));
    if (log_)
        log_("dashboard: a sign-in with a wrong password");
    return html(401, login_page("That is not the password."));
}

// Needs no valid session: a caller whose session has already ended gets the same redirect.
Response Dashboard::logout(const Request&) {
    if (!enabled())
        return not_found();
    return see_other(sessions_->ended_cookie());
}

Response Dashboard::export_hits(const Request& request) {
    if (auto refused = refusal(request))
        return *refused;
    const std::string client = client_id_in(request.query);
    if (client.empty())
        return html(400, message_page("No client id", "A client id has the form 8-4-4-4-12."));
    writer_.flush();  // the hits on their way to the database are part of it
    std::string error;
    std::lock_guard lock(store_mutex_);
    HitStore* hits = store(error);
    std::vector<Hit> found;
    if (hits)
        found = hits->client_hits(client, settings_.max_export_hits + 1, error);
    // A client without hits gives an empty list too, so only `error` tells a failed read from
    // that.
    if (!hits || !error.empty())
        return unavailable(error);
    // One hit more than the limit was asked for, only to learn whether there are more: with a
    // limit of 1000, finding 1001 sets "truncated" and the extra one is removed.
    const bool truncated = found.size() > settings_.max_export_hits;
    if (truncated)
        found.pop_back();
    nlohmann::ordered_json out{{"client_id", client},
                               {"exported_at", iso_time(now_us())},
                               {"truncated", truncated},
                               {"hits", nlohmann::ordered_json::array()}};
    for (const auto& h : found)
        out["hits"].push_back({{"received", iso_time(h.received_us)},
                               {"property", h.property},
                               {"type", h.type},
                               {"session_start", h.session_start},
                               {"category", h.category},
                               {"action", h.action},
                               {"label", h.label},
                               {"screen", h.screen},
                               {"app_name", h.app_name},
                               {"app_version", h.app_version}});
    // Starts from html() for its no-store and security headers, then puts the JSON and its content
    // type in place of the empty page.
    Response res = html(200, "");
    res.set_content(out.dump(2), "application/json");
    // The id can stand in a header and a file name because client_id_in() lets through only what
    // is_client_id() accepts.
    res.headers.set("Content-Disposition",
                    "attachment; filename=\"analytics-" + client + ".json\"");
    return res;
}

Response Dashboard::delete_hits(const Request& request) {
    if (auto refused = refusal(request))
        return *refused;
    const std::string client = client_id_in(request.body);
    if (client.empty())
        return html(400, message_page("No client id", "A client id has the form 8-4-4-4-12."));
    writer_.flush();  // none of its hits may arrive after the delete
    std::string error;
    std::lock_guard lock(store_mutex_);
    HitStore* hits = store(error);
    // -1 covers both a store that did not open and a failed delete. 0 is a success: a client
    // without hits gets the "Deleted" page with a count of 0.
    const int64_t deleted = hits ? hits->delete_client(client, error) : -1;
    if (deleted < 0)
        return unavailable(error);
    // The log gets the count but not the client's id.
    if (log_)
        log_("dashboard: " + std::to_string(deleted) + " hits of one client deleted");
    return html(200, message_page("Deleted", std::to_string(deleted) + " hits of the client " +
                                                 client + " are gone."));
}

}  // namespace studio_server
