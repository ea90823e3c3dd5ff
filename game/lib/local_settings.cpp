/*
 * Keeps the launch count and the rating popup's state in one JSON table, and decides from it and
 * from remotely configured numbers whether the popup may come. load takes over a file's content
 * only if is_settings accepts it. The increments and setters change the table in memory, and save
 * must follow for a change to last.
 */
#include "game/lib/local_settings.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/console.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/table_files.hpp"

namespace makeover {

namespace {

constexpr const char* number_game_sessions = "number_game_sessions";
constexpr const char* number_rate_shown = "number_rate_shown";
constexpr const char* rate_dont_show = "rate_dont_show";
constexpr int64_t max_count = std::numeric_limits<int64_t>::max();

Table empty_settings() {
    return Table{{"rating", Table::object()}};
}

// A whole number that fits a counter, or nothing.
std::optional<int64_t> whole_number(const Table& value) {
    // Tested first because is_number_integer holds for unsigned values too, and one above the
    // int64 maximum would wrap if read as int64.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= uint64_t(max_count)
                   ? std::optional<int64_t>(int64_t(value.get<uint64_t>()))
                   : std::nullopt;
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 3.0 passes and 2.5 does not. The bound lies just below 2^63, about 9.22e18, so the cast
        // cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18)
            return int64_t(d);
    }
    return std::nullopt;
}

// Stricter than whole_number: a float such as 3.0 is refused. The -1 stands in for an integer
// beyond int64, so that it fails as well.
bool is_count(const Table& value) {
    return value.is_number_integer() && whole_number(value).value_or(-1) >= 0;
}

// The content the game itself writes: an object, its "rating" (when present) an object whose
// counters are whole numbers from 0 and whose switch is a boolean.
bool is_settings(const Table& content) {
    if (!content.is_object())
        return false;
    const auto rating = content.find("rating");
    if (rating == content.end())
        return true;
    if (!rating->is_object())
        return false;
    // A missing counter is accepted; only one of the wrong kind spoils the file.
    for (const char* key : {number_game_sessions, number_rate_shown})
        if (rating->contains(key) && !is_count(rating->at(key)))
            return false;
    return !rating->contains(rate_dont_show) || rating->at(rate_dont_show).is_boolean();
}

}  // namespace

LocalSettings::LocalSettings(const BuildIdentity& identity, const DynamicConfig& dynamic_config,
                             std::string temp_dir, const engine::Console& console)
    : settings(empty_settings()),
      identity_(identity),
      dynamic_config_(dynamic_config),
      temp_dir_(std::move(temp_dir)),
      console_(console) {}

bool LocalSettings::is_ftu() const {
    return identity_.is_ftu();
}

Table& LocalSettings::rating() {
    // Indexing adds a null entry when "rating" is absent. That or any other non-object is replaced
    // by an empty object, as writing a key into a number or string would throw.
    Table& r = settings["rating"];
    if (!r.is_object())
        r = Table::object();
    return r;
}

// The pointer leads into `settings`, so it must not be kept across a change to the table.
const Table* LocalSettings::rating_value(const char* key) const {
    const auto r = settings.find("rating");
    if (r == settings.end() || !r->is_object())
        return nullptr;
    const auto v = r->find(key);
    return v == r->end() ? nullptr : &*v;
}

void LocalSettings::load() {
    if (is_ftu())
        return;
    const std::string& dir = temp_dir_;
    const auto path = std::filesystem::path(dir) / settings_file_name;
    std::error_code ec;
    // Set even if there turns out to be no usable file, so that reset_rating_data works from here
    // on.
    loaded = true;
    // Every early return below leaves this empty state in place.
    settings = empty_settings();
    if (!std::filesystem::exists(path, ec))
        return;
    const auto size = std::filesystem::file_size(path, ec);
    std::optional<Table> content;
    // The size is checked before the content is read, so an oversized file is not pulled into
    // memory. A size that cannot be found out skips the read too.
    if (!ec && size <= max_file_bytes)
        content = load_file(dir, settings_file_name);
    if (!content || !is_settings(*content)) {
        console_.print("Settings file unreadable, starting afresh: " +
                       std::string(settings_file_name));
        return;
    }
    settings = std::move(*content);
    rating();  // a file without the rating object holds an empty one
}

void LocalSettings::save() {
    if (is_ftu())
        return;
    if (!save_file(temp_dir_, settings_file_name, settings))
        console_.print("Unable to save the settings: " + std::string(settings_file_name));
}

int64_t LocalSettings::count(const char* key) const {
    const Table* v = rating_value(key);
    const auto n = v ? whole_number(*v) : std::nullopt;
    // A missing, negative or fractional value counts as 0.
    return n && *n > 0 ? *n : 0;
}

void LocalSettings::increment(const char* key) {
    const int64_t n = count(key);
    // At the maximum the counter stays put, since adding 1 would overflow.
    rating()[key] = n < max_count ? n + 1 : n;
}

void LocalSettings::increment_game_sessions() {
    if (!is_ftu())
        increment(number_game_sessions);
}

void LocalSettings::increment_rate_shown() {
    if (!is_ftu())
        increment(number_rate_shown);
}

int64_t LocalSettings::get_number_rate_shown() const {
    return is_ftu() ? 0 : count(number_rate_shown);
}

void LocalSettings::set_rate_dont_show() {
    rating()[rate_dont_show] = true;
}

void LocalSettings::set_rate_dont_bother() {
    if (get_number_rate_shown() >= get_num_times_show())
        set_rate_dont_show();
}

Table LocalSettings::remote_number(const char* key, int64_t default_value) const {
    Table value = dynamic_config_.get_rating_value(key, default_value);
    // A remote value of another type, such as a string, gives way to the default.
    return value.is_number() ? value : Table(default_value);
}

std::string LocalSettings::get_rate_text() const {
    const Table text = dynamic_config_.get_rating_value("rate_message", default_rate_message);
    return text.is_string() ? text.get<std::string>() : default_rate_message;
}

int64_t LocalSettings::get_num_times_show() const {
    const Table value = remote_number("num_times_show", default_num_times_show);
    if (value.is_number_float()) {
        // "At least 2.5 showings" is at least 3, as showings are whole.
        const double d = value.get<double>();
        // The clamp keeps the cast within int64, and an infinity or NaN falls back to the default.
        return std::isfinite(d) ? int64_t(std::clamp(std::ceil(d), -9e18, 9e18))
                                : default_num_times_show;
    }
    // Such a huge limit becomes the int64 maximum, which keeps its sense of practically no limit.
    return whole_number(value).value_or(max_count);  // only an unsigned beyond int64 fails
}

bool LocalSettings::can_show_rate_dialog() const {
    if (is_ftu())
        return false;
    // Compares JSON values, so a switch that is not a boolean simply counts as not set instead of
    // throwing.
    if (const Table* dont = rating_value(rate_dont_show); dont && *dont == true)
        return false;
    // count would read a missing counter as 0, and 0 % 3 is 0, so without this check the popup
    // could come before any launch was counted.
    const Table* sessions = rating_value(number_game_sessions);
    if (!sessions)
        return false;
    // With a period of 3 the launches 3, 6 and 9 qualify. The test for a positive value also keeps
    // the remainder below from dividing by zero.
    const auto skip = whole_number(remote_number("skip_sessions", default_skip_sessions));
    // 0, a negative or a fractional period never comes round.
    return skip && *skip > 0 && count(number_game_sessions) % *skip == 0;
}

void LocalSettings::reset_rating_data() {
    if (is_ftu() || !loaded)
        return;
    // The launch counter is left out, and can_show_rate_dialog refuses while it is missing, so the
    // popup cannot come again before the next counted launch.
    settings["rating"] = Table{{number_rate_shown, 0}, {rate_dont_show, false}};
}

}  // namespace makeover
