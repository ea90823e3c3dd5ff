/*
 * Builds each chart as one SVG string: a chart function finds its largest value or total, scales
 * the data into a fixed drawing area and appends shapes from the small helpers, back to front,
 * since later elements cover earlier ones. The two column charts take their scale from
 * nice_ceiling and pass the same top to y_axis, so that columns and grid lines agree. Coordinates
 * are viewBox units with y growing downwards, and the picture stretches to the width of its
 * container. No state is kept between calls.
 */
#include "svg_charts.hpp"

#include <algorithm>
#include <cstdio>

namespace studio_server {

namespace {

constexpr const char* ink = "#2d2540";
constexpr const char* muted = "#7a7190";
constexpr const char* grid = "#ece8f3";
constexpr const char* font = "font-family=\"system-ui, -apple-system, 'Segoe UI', sans-serif\"";

// Coordinates and percentages with at most one decimal, to keep the markup short: 12.34 gives
// "12.3" and 12.0 gives "12".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.ends_with(".0"))
        s.resize(s.size() - 2);
    return s;
}

// Thousands with a thin space: 12 345.
std::string grouped(int64_t v) {
    // Separators go in from the right, so the positions still to come do not shift: 1234567
    // becomes "1234 567" at 4, then "1 234 567" at 1.
    std::string digits = std::to_string(v < 0 ? -v : v);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), "\u2009");
    return (v < 0 ? "-" : "") + digits;
}

// At most `max` characters (bytes of UTF-8 are kept whole), with an ellipsis when cut.
std::string shortened(const std::string& text, size_t max) {
    // Only bytes that begin a character are counted, and the loop stops at the first byte of
    // character max + 1, so the cut never splits a character. With max 3, "abc" is returned as it
    // is and "abcd" becomes "abc" plus the ellipsis, which comes on top of `max`.
    size_t characters = 0, at = 0;
    for (; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        if (++characters > max)
            break;
    }
    return at >= text.size() ? text : text.substr(0, at) + "\u2026";
}

std::string svg_open(int width, int height, const std::string& label) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) +
           " " + std::to_string(height) + "\" width=\"100%\" role=\"img\" aria-label=\"" +
           escape_html(label) + "\" " + font + ">";
}

// `y` is the baseline of the text. Only `content` is escaped; anchor, colour and weight go into
// the markup as they are and must be constants of this code.
std::string text(double x, double y, const std::string& content, const char* anchor = "start",
                 const char* color = ink, int size = 12, const char* weight = "400") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor +
           "\" fill=\"" + color + "\" font-size=\"" + std::to_string(size) + "\" font-weight=\"" +
           weight + "\">" + escape_html(content) + "</text>";
}

// A negative width or height is invalid in SVG, so both are held at 0; very narrow groups can lead
// to one. A title becomes a child element, which browsers show as a tooltip.
std::string rect(double x, double y, double w, double h, const std::string& color,
                 double radius = 3, const std::string& title = "") {
    std::string out = "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
                      number(std::max(0.0, w)) + "\" height=\"" + number(std::max(0.0, h)) +
                      "\" rx=\"" + number(radius) + "\" fill=\"" + escape_html(color) + "\"";
    if (title.empty())
        return out + "/>";
    return out + "><title>" + escape_html(title) + "</title></rect>";
}

// Horizontal grid lines with their values at the left, from 0 to `top`.
std::string y_axis(int64_t top, double left, double right, double y0, double y1) {
    std::string out;
    for (int i = 0; i <= 4; ++i) {
        const double y = y0 - (y0 - y1) * i / 4;
        out += "<line x1=\"" + number(left) + "\" x2=\"" + number(right) + "\" y1=\"" + number(y) +
               "\" y2=\"" + number(y) + "\" stroke=\"" + grid + "\"/>";
        const double value = double(top) * i / 4;
        out += text(left - 8, y + 4,
                    value == double(int64_t(value)) ? grouped(int64_t(value)) : number(value),
                    "end", muted, 11);
    }
    return out;
}

}  // namespace

// One pass over the input, so the "&" of an inserted entity is not escaped again. Bytes of
// multi-byte UTF-8 characters pass through unchanged.
std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Rounds a quarter of the value up, then takes the first listed multiple that reaches it. For 90
// the step is 23 and the power 10, so 3 * 10 fits and the top is 120. The result is at least 4,
// even for 0, so the charts can divide by it.
int64_t nice_ceiling(int64_t value) {
    if (value <= 4)
        return 4;  // four grid steps of one
    const int64_t step = (value + 3) / 4;
    int64_t power = 1;
    while (power * 10 < step)
        power *= 10;
    for (const int64_t m : {1, 2, 3, 4, 5, 6, 8})
        if (m * power >= step)
            return 4 * m * power;
    // Reached when the step is above 8 powers but not above 10: for 37 the step is 10, the power 1
    // and the top 40.
    return 40 * power;
}

std::string grouped_columns(const std::vector<std::string>& groups,
                            const std::vector<Series>& series) {
    const int width = 640, height = 280;
    const double left = 48, right = width - 12, top = 40, bottom = height - 34;
    int64_t highest = 0;
    for (const auto& s : series)
        for (int64_t v : s.values)
            highest = std::max(highest, v);
    const int64_t ceiling = nice_ceiling(highest);
    std::string out = svg_open(width, height, "Makeovers per model at each step");
    out += y_axis(ceiling, left, right, bottom, top);
    // The legend, along the top.
    double x = left;
    for (const auto& s : series) {
        out += rect(x, 10, 12, 12, s.color, 3);
        out += text(x + 18, 20, s.name, "start", ink, 12, "600");
        // Text cannot be measured here, so its width is estimated at 7.5 units per byte of the
        // name, plus 30 for the swatch and the spacing.
        x += 30 + 7.5 * double(s.name.size());
    }
    // The maximum with 1 avoids a division by zero when there are no groups or no series.
    const double group_width = (right - left) / double(std::max<size_t>(1, groups.size()));
    const double gap = 6;
    // Columns and gaps share 70% of the group, up to 44 units per column. Four groups are 145
    // wide: three series get (101.5 - 18) / 3, about 27.8 each, while two would get 44.75 and are
    // held at 44.
    const double column = std::min(44.0, (group_width * 0.7 - gap * double(series.size())) /
                                             double(std::max<size_t>(1, series.size())));
    for (size_t g = 0; g < groups.size(); ++g) {
        // The last column has no gap after it, so one is taken off before centring: two columns of
        // 44 span 94, and the first starts 25.5 into a group of 145.
        const double span = double(series.size()) * (column + gap) - gap;
        double cx = left + group_width * double(g) + (group_width - span) / 2;
        for (const auto& s : series) {
            // A series shorter than `groups` counts as 0 for the rest.
            const int64_t v = g < s.values.size() ? s.values[g] : 0;
            const double h = (bottom - top) * double(v) / double(ceiling);
            out += rect(cx, bottom - h, column, h, s.color, 4,
                        s.name + ", " + groups[g] + ": " + std::to_string(v));
            out += text(cx + column / 2, bottom - h - 5, grouped(v), "middle", ink, 11, "600");
            cx += column + gap;
        }
        out += text(left + group_width * (double(g) + 0.5), bottom + 20, groups[g], "middle", muted,
                    12, "600");
    }
    return out + "</svg>";
}

std::string columns_and_line(const std::vector<std::string>& labels, const Series& bars,
                             const Series& line) {
    const int width = 480, height = 330;
    const double left = 40, right = width - 22, top = 34, bottom = height - 30;
    // Bars and line share one scale, so the highest value of either sets the top.
    int64_t highest = 0;
    for (int64_t v : bars.values)
        highest = std::max(highest, v);
    for (int64_t v : line.values)
        highest = std::max(highest, v);
    const int64_t ceiling = nice_ceiling(highest);
    std::string out = svg_open(width, height, bars.name + " and " + line.name + " per day");
    out += y_axis(ceiling, left, right, bottom, top);
    out += rect(left, 8, 12, 12, bars.color, 3) +
           text(left + 18, 18, bars.name, "start", ink, 12, "600");
    const double legend = left + 30 + 7.5 * double(bars.name.size());
    out += "<line x1=\"" + number(legend) + "\" x2=\"" + number(legend + 14) +
           "\" y1=\"14\" y2=\"14\" stroke=\"" + escape_html(line.color) + "\" stroke-width=\"3\"/>";
    out += text(legend + 20, 18, line.name, "start", ink, 12, "600");
    const size_t n = std::max<size_t>(1, labels.size());
    const double slot = (right - left) / double(n);
    const double column = std::max(2.0, slot * 0.62);
    // About ten labels at most: 30 days give one in every 3.
    const size_t label_every = std::max<size_t>(1, (n + 9) / 10);
    std::string points;
    for (size_t i = 0; i < labels.size(); ++i) {
        const double cx = left + slot * (double(i) + 0.5);
        const int64_t b = i < bars.values.size() ? bars.values[i] : 0;
        const int64_t l = i < line.values.size() ? line.values[i] : 0;
        const double h = (bottom - top) * double(b) / double(ceiling);
        out += rect(cx - column / 2, bottom - h, column, h, bars.color, 2,
                    labels[i] + ": " + std::to_string(b) + " " + bars.name + ", " +
                        std::to_string(l) + " " + line.name);
        const double ly = bottom - (bottom - top) * double(l) / double(ceiling);
        points += (points.empty() ? "" : " ") + number(cx) + "," + number(ly);
        // Counted back from the end, so that the last day has its label: of 30 days, indexes 29,
        // 26, 23 and so on down to 2.
        if ((labels.size() - 1 - i) % label_every == 0)
            out += text(cx, bottom + 18, labels[i], "middle", muted, 11);
    }
    out += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + escape_html(line.color) +
           "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>";
    // The dots come after the polyline so that their white centres cover it. At 62 days a slot is
    // about 6.7 units, hardly more than a dot of radius 3; with more days only the line is drawn.
    if (labels.size() <= 62)
        for (size_t i = 0; i < labels.size(); ++i) {
            const int64_t l = i < line.values.size() ? line.values[i] : 0;
            const double ly = bottom - (bottom - top) * double(l) / double(ceiling);
            out += "<circle cx=\"" + number(left + slot * (double(i) + 0.5)) + "\" cy=\"" +
                   number(ly) + "\" r=\"3\" fill=\"#fff\" stroke=\"" + escape_html(line.color) +
                   "\" stroke-width=\"2\"/>";
        }
    return out + "</svg>";
}

std::string horizontal_bars(const std::vector<Bar>& bars, int width) {
    const double row = 30, label_width = width * 0.46, value_width = 56;
    const int height = std::max(1, int(row * double(bars.size())));
    // Starting at 1 keeps the division below valid when there are no bars or all are 0.
    int64_t highest = 1;
    for (const auto& b : bars)
        highest = std::max(highest, b.value);
    std::string out = svg_open(width, height, "Counts");
    // The bar gets what the label and the number leave: at width 460, labels take 211.6 and the
    // bar 184.4, so half the highest value draws 92.2.
    const double bar_left = label_width + 8, bar_span = width - bar_left - value_width;
    for (size_t i = 0; i < bars.size(); ++i) {
        const double y = row * double(i);
        out +=
            text(0, y + 19, shortened(bars[i].label, size_t(label_width / 6.6)), "start", ink, 12);
        // The pale track at full length comes first and the bar lies on it. The bar's tooltip has
        // the whole label, which the row may show shortened.
        out += rect(bar_left, y + 7, bar_span, 16, "#f3f0f8", 8);
        out += rect(bar_left, y + 7, bar_span * double(bars[i].value) / double(highest), 16,
                    bars[i].color, 8, bars[i].label + ": " + std::to_string(bars[i].value));
        out += text(width - 2, y + 19, grouped(bars[i].value), "end", ink, 12, "600");
    }
    return out + "</svg>";
}

std::string share_bar(const std::vector<Bar>& parts, int width) {
    int64_t total = 0;
    for (const auto& p : parts)
        total += p.value;
    const int height = 28 + 26 * int(parts.size());
    std::string out = svg_open(width, height, "Shares");
    out += rect(0, 0, width, 18, "#f3f0f8", 9);
    if (total > 0) {
        double x = 0;
        // The clip rounds the outer ends of the bar, while the parts keep square edges and meet
        // without notches.
        out += "<clipPath id=\"share\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) +
               "\" height=\"18\" rx=\"9\"/></clipPath><g clip-path=\"url(#share)\">";
        for (const auto& p : parts) {
            // Values 3 and 1 at width 460 give 345 and 115, each part starting where the one
            // before ended.
            const double w = double(width) * double(p.value) / double(total);
            out += rect(x, 0, w, 18, p.color, 0, p.label + ": " + std::to_string(p.value));
            x += w;
        }
        out += "</g>";
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const double y = 30 + 26 * double(i);
        // Each share is rounded by itself, so the printed ones need not add up to 100: three equal
        // parts show 33.3% each. An empty total shows 0%.
        const double share = total > 0 ? 100.0 * double(parts[i].value) / double(total) : 0;
        out += rect(0, y + 4, 12, 12, parts[i].color, 3);
        out += text(20, y + 15, parts[i].label, "start", ink, 12);
        out += text(width - 52, y + 15, grouped(parts[i].value), "end", ink, 12, "600");
        out += text(width - 2, y + 15, number(share) + "%", "end", muted, 12);
    }
    return out + "</svg>";
}

}  // namespace studio_server
