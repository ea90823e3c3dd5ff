// Charts for the dashboard, drawn by the server as inline SVG: the page needs no script, no
// library and no network to show them. Every text from the data is escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace studio_server {

// Text for HTML or SVG: & < > " ' escaped.
std::string escape_html(std::string_view text);

struct Series {
    std::string name;
    std::string color;            // "#rrggbb"
    std::vector<int64_t> values;  // one per group
};

// Columns side by side in each group (the funnel: a group per step, a column per model).
std::string grouped_columns(const std::vector<std::string>& groups,
                            const std::vector<Series>& series);

// Columns for `bars` and a line with dots for `line` over the same days, with their labels.
std::string columns_and_line(const std::vector<std::string>& labels, const Series& bars,
                             const Series& line);

struct Bar {
    std::string label;
    int64_t value = 0;
    std::string color;
};

// One row per bar: its label, the bar and the number.
std::string horizontal_bars(const std::vector<Bar>& bars, int width = 460);

// One bar split into the shares of `parts` (nothing is drawn for an empty total).
std::string share_bar(const std::vector<Bar>& parts, int width = 460);

// The top of an axis of four whole steps (1, 2, 3, 4, 5, 6 or 8 times a power of ten) that
// holds `value`.
int64_t nice_ceiling(int64_t value);

}  // namespace studio_server
