/*
 * Builds the usage report of a period from the `hits` table. `make_report` runs all the queries
 * first and stops at the first failure; only then do the `read_` functions turn the rows into the
 * report's sections. Readers take columns by position and some rely on the row order, so a query
 * and its reader must change together. Details packed into a hit's label as "name=value" words are
 * taken out by `label_value`.
 */
#include "analytics_report.hpp"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace studio_server {

namespace {

// Must equal the divisor written out in `days_sql`, 86400000000, or the day numbers of the rows
// and of `read_days` would not meet.
constexpr int64_t us_per_day = int64_t(86400) * 1000000;

// The screen names of the play scenes, in the funnel's order after home.
constexpr std::array<const char*, 4> play_screens{"spa scene", "makeup scene", "dressup scene",
                                                  "show scene"};

// The period includes its start and excludes its end, so a hit on the border of two adjoining
// reports is counted once. SUM over no rows is NULL, hence the COALESCE; COUNT gives 0 by itself.
const char* const totals_sql =
    "SELECT COUNT(*), COUNT(DISTINCT client_id), COALESCE(SUM(session_start), 0) FROM hits "
    "WHERE received_us >= $1 AND received_us < $2";

// Whole-number division turns a time into a day number. A player seen on two days counts in both
// rows, so the daily players can add up to more than the period's.
const char* const days_sql =
    "SELECT received_us / 86400000000, SUM(session_start), COUNT(DISTINCT client_id) FROM hits "
    "WHERE received_us >= $1 AND received_us < $2 GROUP BY received_us / 86400000000";

// Decides which models the funnel shows: the twelve chosen most, equal counts in label order.
const char* const picks_sql =
    "SELECT label, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND category = 'home' AND action = 'character_selected' "
    "GROUP BY label ORDER BY COUNT(*) DESC, label LIMIT 12";

// Each makeover lasts from a model's choice to the same player's next choice, both moved back by
// $3: the hits of one moment travel side by side and may overtake each other, so the first
// scene may arrive a little before the choice that led to it.
const char* const reached_sql =
    "WITH picks AS ("
    " SELECT client_id, label, received_us AS since,"
    "  LEAD(received_us) OVER (PARTITION BY client_id ORDER BY received_us) AS until"
    " FROM hits WHERE received_us >= $1 AND received_us < $2 AND hit_type = 'event'"
    "  AND category = 'home' AND action = 'character_selected')"
    " SELECT label, screen, COUNT(*) FROM ("
    "  SELECT DISTINCT p.label, p.client_id, p.since, h.screen FROM picks p"
    "  JOIN hits h ON h.client_id = p.client_id AND h.received_us > p.since - $3"
    "   AND (p.until IS NULL OR h.received_us < p.until - $3) AND h.received_us < $2"
    "  WHERE h.hit_type = 'screenview'"
    "   AND h.screen IN ('spa scene', 'makeup scene', 'dressup scene', 'show scene')"
    " ) AS reached GROUP BY label, screen";

// Most used first: `read_items` relies on this order to keep the top items of each category.
const char* const items_sql =
    "SELECT label, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND category IN ('makeup', 'dressup') AND action = 'accessory_menu' "
    "GROUP BY label ORDER BY COUNT(*) DESC, label LIMIT 500";

// A move on (a model chosen, or the next arrow) and the player's next screen: a break when that
// is a play scene.
const char* const breaks_sql =
    "WITH moves AS ("
    " SELECT m.client_id, m.received_us AS moved,"
    "  (SELECT MIN(s.received_us) FROM hits s WHERE s.client_id = m.client_id"
    "   AND s.received_us > m.received_us AND s.hit_type = 'screenview') AS arrived"
    " FROM hits m WHERE m.received_us >= $1 AND m.received_us < $2 AND m.hit_type = 'event'"
    "  AND ((m.category = 'home' AND m.action = 'character_selected')"
    "   OR (m.category = 'top_nav_menu' AND m.action = 'next_tapped'))),"
    " breaks AS ("
    " SELECT moves.client_id, moves.moved, moves.arrived FROM moves"
    " JOIN hits n ON n.client_id = moves.client_id AND n.received_us = moves.arrived"
    "  AND n.hit_type = 'screenview'"
    "  AND n.screen IN ('spa scene', 'makeup scene', 'dressup scene', 'show scene'))"
    " SELECT CASE"
    "  WHEN EXISTS (SELECT 1 FROM hits a WHERE a.client_id = b.client_id"
    "   AND a.received_us > b.moved AND a.received_us < b.arrived"
    "   AND a.category = 'admob' AND a.action = 'showing_interstitial') THEN 'shown'"
    "  WHEN EXISTS (SELECT 1 FROM hits r WHERE r.client_id = b.client_id"
    "   AND r.received_us > b.moved AND r.received_us < b.arrived"
    "   AND r.category = 'rate' AND r.action = 'popup_dialog') THEN 'rating'"
    "  WHEN b.arrived - b.moved >= $3 THEN 'catalogue'"
    "  ELSE 'straight_on' END, COUNT(*)"
    " FROM breaks b GROUP BY 1";

// Grouping gives one row for each category and action, which is why `count_of` can stop at its
// first match.
const char* const events_sql =
    "SELECT category, action, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND (category IN ('rate', 'email', 'emailer', 'emailer_error') "
    " OR (category = 'social' AND action = 'rate_tapped')) "
    "GROUP BY category, action";

const char* const gate_sql =
    "SELECT action, label, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND category = 'parental_gate' AND action = 'failed' "
    "GROUP BY action, label ORDER BY COUNT(*) DESC LIMIT 50";

const char* const relay_sql =
    "SELECT label, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND category = 'emailer' AND action = 'email_sent' "
    "GROUP BY label ORDER BY COUNT(*) DESC LIMIT 50";

// Failures: categories ending in "_error", and the network errors of plain categories.
const char* const errors_sql =
    "SELECT category, action, COUNT(*) FROM hits WHERE received_us >= $1 AND received_us < $2 "
    "AND hit_type = 'event' AND ((LENGTH(category) > 6 "
    " AND SUBSTR(category, LENGTH(category) - 5) = '_error') OR action = 'network_error') "
    "GROUP BY category, action ORDER BY COUNT(*) DESC, category, action LIMIT 100";

// On failure only `error` is written and `rows` stays as it was; on success it is the other way
// round.
bool query(Database& db, const char* sql, const std::vector<SqlValue>& parameters,
           std::vector<SqlRow>& rows, std::string& error) {
    auto r = db.run(sql, parameters);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    rows = std::move(r.rows);
    return true;
}

// Rows of the two queries meet on the whole label, not on the model's name, so two labels with the
// same name stay separate funnel rows.
void read_funnel(const std::vector<SqlRow>& picks, const std::vector<SqlRow>& reached,
                 Report& report) {
    std::map<std::string, size_t> row_of_label;
    for (const auto& pick : picks) {
        FunnelRow row;
        row.model = label_value(text_of(pick[0]), "name");
        // Place 0 holds the number of choices, the figure the later screens are measured against.
        row.reached[0] = integer_of(pick[1]);
        row_of_label[text_of(pick[0])] = report.funnel.size();
        report.funnel.push_back(std::move(row));
    }
    for (const auto& r : reached) {
        const auto found = row_of_label.find(text_of(r[0]));
        if (found == row_of_label.end())
            continue;  // a model past the ones shown
        const std::string screen = text_of(r[1]);
        // Shifted by one because place 0 is taken: "makeup scene", at index 1, goes to
        // `reached[2]`. A screen nobody reached has no row and is not written here.
        for (size_t i = 0; i < play_screens.size(); ++i)
            if (screen == play_screens[i])
                report.funnel[found->second].reached[i + 1] = integer_of(r[2]);
    }
}

// The query returns no row for a day without hits; walking every day number fills these gaps with
// zeros and keeps the days in order.
void read_days(const std::vector<SqlRow>& rows, const ReportOptions& o, Report& report) {
    std::map<int64_t, DayRow> by_day;
    for (const auto& r : rows)
        by_day[integer_of(r[0])] = {integer_of(r[0]), integer_of(r[1]), integer_of(r[2])};
    // The end is excluded, hence the -1: a period from the start of day 3 to the start of day 5
    // gives days 3 and 4. A day covered only in part still gets its row.
    const int64_t first = o.since_us / us_per_day, last = (o.until_us - 1) / us_per_day;
    for (int64_t day = first; day <= last; ++day) {
        const auto found = by_day.find(day);
        report.days.push_back(found != by_day.end() ? found->second : DayRow{day, 0, 0});
    }
}

// "hair_makeup_3" or "gem_accessory_2": category "hair", item 3; the stop items (0) take
// something off and are not counted as chosen.
void read_items(const std::vector<SqlRow>& rows, const ReportOptions& o, Report& report) {
    std::map<std::string, std::vector<Count>> by_category;
    for (const auto& r : rows) {
        const std::string item = label_value(text_of(r[0]), "item");
        size_t cut = item.rfind("_makeup_");
        // `tail` is where the item number starts, past the 8 characters of "_makeup_" or the 11 of
        // "_accessory_". "hair_makeup_3" gives cut 4 and tail 12; "gem_accessory_2" gives cut 3
        // and tail 14.
        size_t tail = cut == std::string::npos ? 0 : cut + 8;
        if (cut == std::string::npos && (cut = item.rfind("_accessory_")) != std::string::npos)
            tail = cut + 11;
        // Drops names with neither marker, names with nothing before it, and the stop items. The
        // whole tail is compared, so item 10 is kept.
        if (cut == std::string::npos || cut == 0 || item.substr(tail) == "0")
            continue;
        auto& items = by_category[item.substr(0, cut)];
        // Rows arrive most used first, so the ones kept are the category's top items and later
        // ones are dropped.
        if (items.size() < o.items_per_category)
            items.push_back({item, integer_of(r[1])});
    }
    // The map puts the categories in alphabetical order, whatever their counts.
    for (auto& [category, items] : by_category)
        report.items.push_back({category, std::move(items)});
}

// The query gives each break one outcome, tested in order: an advert shown, then a rating answer,
// then a long gap. A break with both an advert and a rating answer is therefore "shown". An
// outcome that did not occur has no row.
void read_breaks(const std::vector<SqlRow>& rows, Report& report) {
    for (const auto& r : rows) {
        const std::string outcome = text_of(r[0]);
        const int64_t n = integer_of(r[1]);
        if (outcome == "shown")
            report.breaks.shown = n;
        else if (outcome == "catalogue")
            report.breaks.catalogue = n;
        else if (outcome == "rating")
            report.breaks.rating = n;
        else
            report.breaks.straight_on = n;
    }
}

// A pair that never occurred has no row and counts as 0.
int64_t count_of(const std::vector<SqlRow>& events, const std::string& category,
                 const std::string& action) {
    for (const auto& r : events)
        if (text_of(r[0]) == category && text_of(r[1]) == action)
            return integer_of(r[2]);
    return 0;
}

void read_rating(const std::vector<SqlRow>& events, const std::vector<SqlRow>& gate,
                 Report& report) {
    int64_t refused_at_gate = 0;
    // The gate's label names what was asked for; "rate_popup" is the name the game passes when
    // "Rate" is tapped. Several labels can carry it, so their counts are added up.
    for (const auto& r : gate)
        if (label_value(text_of(r[1]), "action") == "rate_popup")
            refused_at_gate += integer_of(r[2]);
    // The game logs `popup_dialog` only once the gate has let the player through, so the first
    // line leaves out the refused taps.
    report.rating = {{"Rate in the popup", count_of(events, "rate", "popup_dialog")},
                     {"Rate in the popup, stopped by the parental gate", refused_at_gate},
                     {"Rate in the top menu", count_of(events, "rate", "top_nav")},
                     {"Rate in the social panel", count_of(events, "social", "rate_tapped")}};
}

void read_invitations(const std::vector<SqlRow>& events, const std::vector<SqlRow>& relay,
                      Report& report) {
    int64_t accepted = 0;
    std::map<std::string, int64_t> refused;
    for (const auto& r : relay) {
        // With exceptions turned off, text that is not JSON gives a discarded value that is no
        // object; it ends up below as a refusal with "no reason".
        const auto answer =
            nlohmann::json::parse(label_value(text_of(r[0]), "response"), nullptr, false);
        const std::string status =
            answer.is_object() ? answer.value("status", std::string()) : std::string();
        // A refusal without a reason goes under its status: {"status":"rejected"} is counted as
        // "rejected". Answers with the same reason share one line.
        if (status == "sent" || status == "queued")
            accepted += integer_of(r[1]);
        else
            refused[answer.is_object() ? answer.value("reason", status) : std::string()] +=
                integer_of(r[1]);
    }
    auto& out = report.invitations;
    out = {{"Sent from the dialog", count_of(events, "email", "sent")},
           {"Cancelled in the dialog", count_of(events, "email", "send_cancelled")},
           {"Accepted by the relay", accepted}};
    for (const auto& [reason, n] : refused)
        out.push_back({"Refused by the relay: " + (reason.empty() ? "no reason" : reason), n});
    // Adds two separate events, a network error and an empty response, as both mean that no answer
    // came back.
    out.push_back({"Relay not reached", count_of(events, "emailer", "network_error") +
                                            count_of(events, "emailer_error", "response_was_nil")});
}

void read_errors(const std::vector<SqlRow>& rows, Report& report) {
    std::map<std::string, int64_t> by_category;
    for (const auto& r : rows) {
        // One category can fail in several actions: its total adds them up, while `error_actions`
        // keeps each one in the query's order, most frequent first.
        by_category[text_of(r[0])] += integer_of(r[2]);
        report.error_actions.push_back({text_of(r[0]) + " / " + text_of(r[1]), integer_of(r[2])});
    }
    for (const auto& [category, n] : by_category)
        report.errors.push_back({category, n});
    // The map delivers the categories alphabetically and the stable sort keeps that order among
    // equal counts, so the same data always gives the same list.
    std::stable_sort(report.errors.begin(), report.errors.end(),
                     [](const Count& a, const Count& b) { return a.count > b.count; });
}

}  // namespace

// Returns the text after "name=" up to the next space, or to the label's end; a missing name gives
// empty text, the same as an empty value.
std::string label_value(const std::string& label, const std::string& name) {
    const std::string key = name + "=";
    size_t at = 0;
    // A match counts only at the start of a word. Looking for "name" in "rename=x name=y", the
    // match at 2 follows an "e" and is passed over; the one at 9 follows a space, so the value is
    // "y".
    while ((at = label.find(key, at)) != std::string::npos && at > 0 && label[at - 1] != ' ')
        at += key.size();
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    const size_t end = label.find(' ', start);
    return label.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool make_report(Database& db, const ReportOptions& o, Report& report, std::string& error) {
    // The readers append to the report's lists, so anything left from an earlier run would be
    // mixed in.
    report = {};
    report.since_us = o.since_us;
    report.until_us = o.until_us;
    const std::vector<SqlValue> period{o.since_us, o.until_us};
    std::vector<SqlRow> totals, days, picks, reached, items, breaks, events, gate, relay, errors;
    // The chain stops at the first query that fails, so `error` describes that one and the report
    // holds nothing but its period. Two queries take a third parameter: `reached_sql` how far hits
    // may overtake each other, `breaks_sql` the shortest gap counted as the catalogue.
    if (!query(db, totals_sql, period, totals, error) ||
        !query(db, days_sql, period, days, error) || !query(db, picks_sql, period, picks, error) ||
        !query(db, reached_sql, {o.since_us, o.until_us, o.overtaking_us}, reached, error) ||
        !query(db, items_sql, period, items, error) ||
        !query(db, breaks_sql, {o.since_us, o.until_us, o.catalogue_us}, breaks, error) ||
        !query(db, events_sql, period, events, error) ||
        !query(db, gate_sql, period, gate, error) || !query(db, relay_sql, period, relay, error) ||
        !query(db, errors_sql, period, errors, error))
        return false;
    if (!totals.empty()) {
        report.hits = integer_of(totals[0][0]);
        report.players = integer_of(totals[0][1]);
        report.sessions = integer_of(totals[0][2]);
    }
    read_funnel(picks, reached, report);
    read_days(days, o, report);
    read_items(items, o, report);
    read_breaks(breaks, report);
    read_rating(events, gate, report);
    read_invitations(events, relay, report);
    read_errors(errors, report);
    return true;
}

}  // namespace studio_server
