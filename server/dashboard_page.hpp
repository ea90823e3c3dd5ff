// The dashboard's pages as HTML: the report with its charts, the sign-in form and short
// messages. Self-contained (inline style and SVG, no script, nothing fetched), so they work
// without any network and under a strict Content-Security-Policy.
#pragma once

#include <cstdint>
#include <string>

#include "analytics_report.hpp"
#include "hit_writer.hpp"

namespace studio_server {

struct PageFacts {
    int days = 30;               // the period shown
    int64_t now_s = 0;           // when the page was made
    int64_t retention_days = 0;  // how long hits are kept
    const char* database = "";   // "SQLite" or "PostgreSQL"
    HitCounters counters;        // this instance's since it started
};

std::string dashboard_page(const Report& report, const PageFacts& facts);
// `message` (may be empty) says why the form is shown again.
std::string login_page(const std::string& message);
// A page with a heading, a line and a way back to the dashboard.
std::string message_page(const std::string& heading, const std::string& line);

// "Mar 4" for a day since 1970 (UTC).
std::string short_date(int64_t day);

}  // namespace studio_server
