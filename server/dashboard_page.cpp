/*
 * Builds whole HTML pages as strings and returns them. dashboard_page() turns a Report and
 * PageFacts into a header, a row of totals and a grid of cards: each section function shapes its
 * part of the report into Bar or Series values, hands them to the functions of svg_charts.hpp and
 * wraps the result with card(). The sign-in and message pages share only head() and the style with
 * it. No state is kept between calls; the only shared data are constants.
 */
#include "dashboard_page.hpp"

#include <ctime>

#include "svg_charts.hpp"

namespace studio_server {

namespace {

// head() puts this text into each page as it is. The class names are those the functions below
// write, so a rename has to be made in both places. A .card takes 4 of the 12 grid columns unless
// w7 or w5 widens it, so 7 + 5 or 4 + 4 + 4 fill a row.
const char* const style = R"css(
:root { --ink: #2d2540; --muted: #7a7190; --line: #ece8f3; --bg: #f6f3fb; --accent: #7b5cd6; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--bg); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif; }
header.top { display: flex; align-items: center; gap: 24px; padding: 14px 32px;
  background: linear-gradient(90deg, #7b5cd6, #c2549b); color: #fff; }
header.top h1 { font-size: 19px; margin: 0; font-weight: 700; letter-spacing: .2px; }
header.top .sub { opacity: .85; font-weight: 500; }
header.top .brand { display: flex; align-items: baseline; gap: 10px; }
header.top .crown { font-size: 20px; }
nav.period { display: flex; gap: 6px; margin-left: auto; }
nav.period a { color: #fff; text-decoration: none; padding: 5px 12px; border-radius: 999px;
  background: rgba(255, 255, 255, .16); font-weight: 600; font-size: 13px; }
nav.period a.on { background: #fff; color: #7b5cd6; }
header.top form { margin: 0; }
button, .button { font: inherit; font-weight: 600; border: 0; border-radius: 8px; cursor: pointer;
  padding: 7px 14px; background: var(--accent); color: #fff; }
header.top button { background: rgba(255, 255, 255, .2); }
main { padding: 22px 32px 40px; }
.tiles { display: grid; grid-template-columns: repeat(5, 1fr); gap: 16px; margin-bottom: 18px; }
.tile { background: #fff; border-radius: 14px; padding: 14px 18px;
  box-shadow: 0 1px 2px rgba(45, 37, 64, .06), 0 4px 14px rgba(45, 37, 64, .05); }
.tile .value { font-size: 26px; font-weight: 700; }
.tile .name { color: var(--muted); font-size: 12px; font-weight: 600; text-transform: uppercase;
  letter-spacing: .5px; }
.grid { display: grid; grid-template-columns: repeat(12, 1fr); gap: 18px; }
.card { background: #fff; border-radius: 14px; padding: 16px 20px 18px; grid-column: span 4;
  box-shadow: 0 1px 2px rgba(45, 37, 64, .06), 0 4px 14px rgba(45, 37, 64, .05); min-width: 0; }
.card.w7 { grid-column: span 7; } .card.w5 { grid-column: span 5; }
.card h2 { font-size: 15px; margin: 0 0 2px; }
.card .hint { color: var(--muted); font-size: 12px; margin: 0 0 10px; }
.empty { color: var(--muted); font-style: italic; padding: 18px 0; }
table { border-collapse: collapse; width: 100%; margin-top: 8px; font-size: 13px; }
th, td { padding: 5px 8px; text-align: right; border-bottom: 1px solid var(--line); }
th:first-child, td:first-child { text-align: left; }
th { color: var(--muted); font-weight: 600; font-size: 12px; }
.items { display: grid; grid-template-columns: repeat(2, 1fr); gap: 4px 22px; }
.items h3 { font-size: 12px; margin: 8px 0 0; color: var(--muted); text-transform: uppercase;
  letter-spacing: .5px; }
.request { display: flex; gap: 8px; margin: 8px 0; }
.request input { flex: 1; font: inherit; padding: 7px 10px; border: 1px solid #d8d1e6;
  border-radius: 8px; min-width: 0; }
.request .danger { background: #d64561; }
.facts { color: var(--muted); font-size: 12px; margin-top: 10px; }
)css";

// The first three repeat the fixed colours of ruby, ivy and hazel; the last three are for models
// of other names.
const char* const model_colours[] = {"#d6336c", "#2f9e6b", "#a86f3d",
                                     "#7b5cd6", "#f2a33a", "#3b82c4"};

// Three models have their colour by name and keep it whatever their place in the funnel; for
// others the row index decides.
std::string colour_of_model(const std::string& model, size_t index) {
    if (model == "ruby")
        return "#d6336c";
    if (model == "ivy")
        return "#2f9e6b";
    if (model == "hazel")
        return "#a86f3d";
    // Index 4 gives entry 3 + 4 % 3 = 4, "#f2a33a". Only entries 3 to 5 can come out, so no other
    // model takes a fixed colour; two such rows whose indexes differ by 3 share one.
    return model_colours[3 + index % 3];
}

// Makes a column title from a step's key: "dressup" needs a hyphen and is spelt out, the others
// only get a capital.
std::string step_title(const std::string& step) {
    if (step == "dressup")
        return "Dress-up";
    std::string title = step;
    // Plain ASCII arithmetic, 'm' - 'a' + 'A' = 'M', so a key has to begin with a lower-case
    // letter from a to z.
    if (!title.empty())
        title[0] = char(title[0] - 'a' + 'A');
    return title;
}

// For reading only: the thin spaces make the text unfit for parsing, which is why the tiles and
// the funnel cells also carry the bare number in data-value.
std::string grouped_number(int64_t v) {
    std::string digits = std::to_string(v);
    // Works from right to left, so an insertion never moves a position still to come: 1234567 is
    // split at 4, then at 1, giving 1 234 567. The test at > 0 keeps a number of three digits from
    // getting a leading space.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), "\u2009");
    return digits;
}

// Leaves the body open: the caller adds the content and the closing body and html tags. The title
// is escaped here, so it must come in as plain text.
std::string head(const std::string& title) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           escape_html(title) + "</title><style>" + style + "</style></head><body>";
}

// The id goes into the attribute unescaped, so it has to be a fixed word like those
// dashboard_page() passes.
std::string tile(const std::string& name, int64_t value, const std::string& id) {
    return "<div class=\"tile\"><div class=\"name\">" + escape_html(name) +
           "</div><div class=\"value\" id=\"" + id + "\" data-value=\"" + std::to_string(value) +
           "\">" + grouped_number(value) + "</div></div>";
}

// Title and hint are escaped here, but body is taken as finished markup, so a section must escape
// report text before putting it there. An empty width leaves the 4-column default, and an empty
// hint leaves out its paragraph.
std::string card(const std::string& id, const std::string& width, const std::string& title,
                 const std::string& hint, const std::string& body) {
    return "<section class=\"card " + width + "\" id=\"" + id + "\"><h2>" + escape_html(title) +
           "</h2>" + (hint.empty() ? "" : "<p class=\"hint\">" + escape_html(hint) + "</p>") +
           body + "</section>";
}

std::string empty(const std::string& line) {
    return "<div class=\"empty\">" + escape_html(line) + "</div>";
}

// Feeds the same rows to the chart and to the table under it, so both rest on the same numbers.
// reached[s] belongs to funnel_steps[s]: the two must keep the same order, with a count for each
// step.
std::string funnel_section(const Report& r) {
    // Returns before the table is begun, so a period without makeovers gets a sentence instead of
    // bare headings.
    if (r.funnel.empty())
        return card("funnel", "w7", "Makeover funnel", "",
                    empty("No makeover was begun in this period."));
    std::vector<std::string> steps;
    for (const char* s : funnel_steps)
        steps.push_back(step_title(s));
    std::vector<Series> series;
    std::string table = "<table><tr><th>Model</th>";
    // The titles come from the constant funnel_steps and go in unescaped, unlike the model names
    // below, which are report data.
    for (const auto& s : steps)
        table += "<th>" + s + "</th>";
    table += "<th>Finished</th></tr>";
    for (size_t i = 0; i < r.funnel.size(); ++i) {
        const FunnelRow& row = r.funnel[i];
        series.push_back({row.model, colour_of_model(row.model, i),
                          std::vector<int64_t>(row.reached.begin(), row.reached.end())});
        table += "<tr><td>" + escape_html(row.model) + "</td>";
        for (size_t s = 0; s < funnel_steps.size(); ++s)
            table += "<td data-funnel=\"" + escape_html(row.model) + "/" + funnel_steps[s] +
                     "\" data-value=\"" + std::to_string(row.reached[s]) + "\">" +
                     grouped_number(row.reached[s]) + "</td>";
        // The share of begun makeovers that reached the fifth step, rounded down: 5 of 7 gives 500
        // / 7 = 71. A row with none begun shows 0 instead of dividing by zero.
        const int64_t finished = row.reached[0] ? 100 * row.reached[4] / row.reached[0] : 0;
        table += "<td>" + std::to_string(finished) + "%</td></tr>";
    }
    table += "</table>";
    return card("funnel", "w7", "Makeover funnel",
                "Makeovers begun per model (chosen on the home screen) and how many reached "
                "each scene before the next choice.",
                grouped_columns(steps, series) + table);
}

// Labels and both series grow by one entry per day in the same loop, so position i means the same
// day in all three. Keep it so, as nothing else ties a value to its date.
std::string days_section(const Report& r) {
    std::vector<std::string> labels;
    Series sessions{"Sessions", "#7b5cd6", {}}, players{"Players", "#e0529c", {}};
    for (const auto& d : r.days) {
        labels.push_back(short_date(d.day));
        sessions.values.push_back(d.sessions);
        players.values.push_back(d.players);
    }
    return card("sessions", "w5", "Sessions per day",
                "A session begins with a start of the game or after 15 quiet minutes; players "
                "are the different devices of each day (UTC).",
                columns_and_line(labels, sessions, players));
}

// Each category gets its own vector of bars and so a chart of its own under its heading, with the
// items passed on in the report's order.
std::string items_section(const Report& r) {
    if (r.items.empty())
        return card("items", "w7", "Most chosen items", "", empty("No item was chosen."));
    std::string body = "<div class=\"items\">";
    for (const auto& category : r.items) {
        std::vector<Bar> bars;
        for (const auto& item : category.items)
            bars.push_back({item.name, item.count, "#9a7fe3"});
        body += "<div><h3>" + escape_html(category.category) + "</h3>" +
                horizontal_bars(bars, 340) + "</div>";
    }
    return card("items", "w7", "Most chosen items",
                "From the side menus of makeup and dress-up (taking an item off is not counted).",
                body + "</div>");
}

// Splits the moves between scenes into three outcomes for one bar and counts the rating popup
// apart from them.
std::string breaks_section(const Report& r) {
    const AdBreaks& b = r.breaks;
    std::vector<Bar> parts{{"Interstitial shown", b.shown, "#7b5cd6"},
                           {"More-games catalogue", b.catalogue, "#e0529c"},
                           {"Straight on", b.straight_on, "#c9c2d6"}};
    // The sum decides, since parts holds its three entries even when all of them are 0.
    std::string body = b.shown + b.catalogue + b.straight_on == 0
                           ? empty("No ad break in this period.")
                           : share_bar(parts);
    // Independent of the test above: with no ad break and 4 rating popups the card shows both the
    // empty line and this sentence.
    if (b.rating)
        body += "<p class=\"facts\">" + grouped_number(b.rating) +
                " moves went through the rating popup instead.</p>";
    return card("breaks", "w5", "Ad breaks",
                "Each move on to the next scene. Catalogue: no interstitial and the next scene "
                "came two seconds or more later (the child closed the more-games dialog); the "
                "paid edition always goes straight on.",
                body);
}

// Shared by the rating, invitation and error cards, which differ only in id, texts, colour and
// counts. The empty width gives them 4 columns each, so the three fill one row.
std::string counts_section(const std::string& id, const std::string& title, const std::string& hint,
                           const std::vector<Count>& counts, const std::string& colour,
                           const std::string& none) {
    int64_t total = 0;
    std::vector<Bar> bars;
    for (const auto& c : counts) {
        bars.push_back({c.name, c.count, colour});
        total += c.count;
    }
    // The total is tested, not the length of the list: counts of 0 and 0 give the text in none,
    // while 0 and 3 pass both bars on to the chart.
    return card(id, "", title, hint, total == 0 ? empty(none) : horizontal_bars(bars));
}

// Export is a GET as it only reads, while deletion is a POST, which a plain link does not send.
// The pattern makes the browser check for 36 hex digits or hyphens, not where the hyphens stand.
// The counters run since the server started and do not follow the period chosen. The database name
// goes in unescaped and must not be null.
std::string request_section(const PageFacts& f) {
    const HitCounters& c = f.counters;
    return card(
        "request", "", "A parent's request",
        "Every hit of one device, by its client id: exported as a file, or deleted for good.",
        "<form class=\"request\" method=\"get\" action=\"/dashboard/export\">"
        "<input name=\"client_id\" placeholder=\"client id (8-4-4-4-12)\" required "
        "pattern=\"[0-9a-fA-F-]{36}\"><button>Export</button></form>"
        "<form class=\"request\" method=\"post\" action=\"/dashboard/delete\">"
        "<input name=\"client_id\" placeholder=\"client id (8-4-4-4-12)\" required "
        "pattern=\"[0-9a-fA-F-]{36}\"><button class=\"danger\">Delete</button></form>"
        "<p class=\"facts\">Hits are kept " +
            std::to_string(f.retention_days) + " days in " + f.database +
            ". This server since it started: " + grouped_number(int64_t(c.accepted)) +
            " hits taken, " + grouped_number(int64_t(c.written)) + " written, " +
            grouped_number(int64_t(c.shed)) + " shed while busy, " +
            grouped_number(int64_t(c.queued)) + " waiting.</p>");
}

}  // namespace

// Day 62 is 62 * 86400 = 5356800 seconds, which is midnight UTC at the start of March 4, 1970.
std::string short_date(int64_t day) {
    const std::time_t t = std::time_t(day * 86400);
    std::tm tm{};
    // gmtime_r fills the caller's own tm, where gmtime may share one between threads; pages are
    // made on a pool of them.
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%b %e", &tm);
    std::string s = text;
    // %e pads a one-digit day with a blank, so the 4th comes as "Mar" and two blanks, of which one
    // goes. A two-digit day has a single blank and stays as it is.
    if (const size_t double_blank = s.find("  "); double_blank != std::string::npos)
        s.erase(double_blank, 1);
    return s;
}

// The order of the sections makes the layout: cards of 7 + 5 columns, again 7 + 5, then 4 + 4 + 4,
// and the request card begins the last row. A card moved or widened alone leaves gaps.
std::string dashboard_page(const Report& r, const PageFacts& f) {
    // The link of the period shown is marked; when f.days is none of 1, 7, 30 and 90, no link is.
    std::string nav = "<nav class=\"period\">";
    for (const int days : {1, 7, 30, 90})
        nav += "<a href=\"/dashboard?days=" + std::to_string(days) + "\"" +
               (days == f.days ? " class=\"on\"" : "") + ">" +
               (days == 1 ? std::string("Today") : std::to_string(days) + " days") + "</a>";
    nav += "</nav>";
    // Totals over the models, from the same rows as the funnel card, so tiles and table agree.
    // reached[0] counts makeovers begun and reached[4] those that came to the fifth step. Without
    // rows both stay 0.
    int64_t begun = 0, shows = 0;
    for (const auto& row : r.funnel) {
        begun += row.reached[0];
        shows += row.reached[4];
    }
    std::string out = head("Analytics · Princess Makeover");
    out +=
        "<header class=\"top\"><div class=\"brand\"><span class=\"crown\">\u265B</span>"
        "<h1>Princess Makeover</h1><span class=\"sub\">Analytics</span></div>" +
        nav +
        "<form method=\"post\" action=\"/dashboard/logout\"><button>Sign out</button>"
        "</form></header><main>";
    out += "<section class=\"tiles\">" + tile("Players", r.players, "players") +
           tile("Sessions", r.sessions, "sessions-total") +
           tile("Makeovers begun", begun, "makeovers") + tile("Shows reached", shows, "shows") +
           tile("Hits", r.hits, "hits") + "</section>";
    out += "<div class=\"grid\">" + funnel_section(r) + days_section(r) + items_section(r) +
           breaks_section(r);
    out +=
        counts_section("rating", "Rating",
                       "How the game was rated (\u201cNot now\u201d in the popup is not reported).",
                       r.rating, "#f2a33a", "Nobody asked to rate the game.");
    out += counts_section("invitations", "Invitations",
                          "Friends invited from the e-mail dialog, and the relay's answers.",
                          r.invitations, "#22a39a", "No invitation in this period.");
    out += counts_section("errors", "Online errors", "Failures the game reported, by category.",
                          r.errors, "#d64561", "No online error in this period.");
    out += request_section(f) + "</div>";
    // The text takes 20 characters, well within the buffer. The time comes in with f and not from
    // the system clock, so equal input gives an equal page.
    char updated[64];
    const std::time_t now = std::time_t(f.now_s);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(updated, sizeof updated, "%Y-%m-%d %H:%M UTC", &tm);
    out += "<p class=\"facts\">Made " + std::string(updated) + " from the hits of the last " +
           std::to_string(f.days) + (f.days == 1 ? " day" : " days") + ".</p>";
    return out + "</main></body></html>";
}

// Takes no Report, so the form cannot show figures to a caller without a session. The message is
// escaped here, and an empty one leaves out its paragraph.
std::string login_page(const std::string& message) {
    return head("Sign in · Princess Makeover analytics") +
           "<main style=\"max-width: 380px; margin: 12vh auto;\"><section class=\"card\">"
           "<h2>Princess Makeover analytics</h2><p class=\"hint\">The studio's password, "
           "please.</p>" +
           (message.empty() ? "" : "<p style=\"color:#d64561\">" + escape_html(message) + "</p>") +
           "<form class=\"request\" method=\"post\" action=\"/dashboard/login\">"
           "<input type=\"password\" name=\"password\" autocomplete=\"current-password\" "
           "autofocus required><button>Sign in</button></form></section></main></body></html>";
}

// Both texts are escaped here, and the heading also in head() for the title, so callers pass plain
// text.
std::string message_page(const std::string& heading, const std::string& line) {
    return head(heading) +
           "<main style=\"max-width: 520px; margin: 12vh auto;\">"
           "<section class=\"card\"><h2>" +
           escape_html(heading) + "</h2><p>" + escape_html(line) +
           "</p><p><a class=\"button\" href=\"/dashboard\" style=\"text-decoration:none\">"
           "Back to the dashboard</a></p></section></main></body></html>";
}

}  // namespace studio_server
