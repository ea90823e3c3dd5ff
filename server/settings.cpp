/*
 * Turns the JSON settings text into a checked Settings or into one error message. load_settings
 * reads the file and calls parse_settings, which runs the read_ functions one after another on the
 * same Settings; defaults stand wherever an optional key is absent. The first fault throws
 * Invalid, which parse_settings catches, so a half-filled Settings is not returned. read_relay has
 * to run before read_analytics, which derives a default path from the outbox.
 */
#include "settings.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "mail_address.hpp"
#include "password_hash.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

using Json = nlohmann::json;

// Carries the text that ends up in SettingsLoad::error, so a message names the key at fault and
// leaves out its value.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing section reads as an empty object, so its keys fall back to their defaults; a section
// that is present but null, a list or a number is an error. The result refers into parent or to
// the static empty object, so parent has to outlive it.
const Json& object_at(const Json& parent, const char* key, const char* where) {
    static const Json empty = Json::object();
    auto it = parent.find(key);
    if (it == parent.end())
        return empty;
    if (!it->is_object())
        throw Invalid(std::string(where) + key + " must be an object");
    return *it;
}

template <class T>
T value_at(const Json& parent, const char* key, T fallback, const char* where) {
    // Passing a field's current value as the fallback keeps its default when the key is absent. An
    // explicit null is not absent: the conversion fails and is reported.
    auto it = parent.find(key);
    if (it == parent.end())
        return fallback;
    try {
        return it->get<T>();
    } catch (const Json::exception&) {
        throw Invalid(std::string(where) + key + " has the wrong type");
    }
}

// The fallback goes through the same check as text from the file. The message names the key
// without quoting the text, which may be a password.
std::string text_at(const Json& parent, const char* key, const char* where,
                    std::string fallback = {}) {
    auto text = value_at<std::string>(parent, key, std::move(fallback), where);
    if (has_control_character(text) || !is_valid_utf8(text))
        throw Invalid(std::string(where) + key + " holds a control character or bad UTF-8");
    return text;
}

// With base_dir "/etc/studio", "data" becomes "/etc/studio/data", while "/srv/data" stays as it
// is. A missing key reads as empty text and is refused.
std::filesystem::path folder_at(const Json& parent, const char* key, const char* where,
                                const std::filesystem::path& base_dir) {
    const std::filesystem::path folder = text_at(parent, key, where);
    if (folder.empty())
        throw Invalid(std::string(where) + key + " is required");
    return folder.is_absolute() ? folder : base_dir / folder;
}

void read_games(const Json& json, Settings& s) {
    const Json& games = object_at(json, "games", "");
    for (const auto& [key, entry] : games.items()) {
        // The key names the game's folder of documents.
        if (!is_plain_file_name(key) || key.front() == '.')
            throw Invalid("games: a game key is not a plain name");
        // The key has passed the name check by now, so this message and later ones may quote it;
        // the one above does not.
        if (!entry.is_object())
            throw Invalid("games." + key + " must be an object");
        GameEntry game;
        game.secret = text_at(entry, "secret", "games.<key>.");
        if (game.secret.empty())
            throw Invalid("games." + key + ".secret is required");
        game.name = text_at(entry, "name", "games.<key>.", "Game");
        game.url = text_at(entry, "url", "games.<key>.");
        // size() counts bytes, not characters: a name of 40 three-byte characters is 120 bytes and
        // too long.
        if (game.name.size() > 100 || game.url.size() > 900)
            throw Invalid("games." + key + ": the name or the address is too long for a message");
        game.ga_property_id = text_at(entry, "ga_property_id", "games.<key>.");
        if (game.ga_property_id.size() > 64)
            throw Invalid("games." + key + ".ga_property_id is too long");
        s.games[key] = std::move(game);
    }
    if (s.games.empty())
        throw Invalid("games: at least one game key is required");
}

// Sender and outbox are needed in any case. The smtp section decides whether mail is handed on:
// without it s.smtp stays empty and relay.delivery is not even read.
void read_relay(const Json& json, Settings& s, const std::filesystem::path& base_dir) {
    const Json& relay = object_at(json, "relay", "");
    s.sender = text_at(relay, "sender", "relay.");
    if (!is_valid_address(s.sender))
        throw Invalid("relay.sender must be an e-mail address");
    s.sender_name = text_at(relay, "sender_name", "relay.");
    s.outbox = folder_at(relay, "outbox", "relay.", base_dir);
    // contains tells an absent section from an empty one, which object_at alone would not. An
    // empty smtp object goes on and fails at the URL check.
    if (!relay.contains("smtp"))
        return;
    const Json& smtp = object_at(relay, "smtp", "relay.");
    SmtpSettings m;
    m.url = text_at(smtp, "url", "relay.smtp.");
    if (!m.url.starts_with("smtp://") && !m.url.starts_with("smtps://"))
        throw Invalid("relay.smtp.url must start with smtp:// or smtps://");
    m.username = text_at(smtp, "username", "relay.smtp.");
    m.password = text_at(smtp, "password", "relay.smtp.");
    m.require_tls = value_at(smtp, "require_tls", m.require_tls, "relay.smtp.");
    m.smtputf8 = value_at(smtp, "smtputf8", m.smtputf8, "relay.smtp.");
    m.timeout_s = value_at(smtp, "timeout_s", m.timeout_s, "relay.smtp.");
    if (m.timeout_s <= 0)
        throw Invalid("relay.smtp.timeout_s must be positive");
    s.smtp = std::move(m);
    const Json& delivery = object_at(relay, "delivery", "relay.");
    auto& d = s.delivery;
    const char* w = "relay.delivery.";
    // s.delivery already holds its defaults, and the check below looks at the resulting mix.
    // Setting retry_initial_s to 7200 alone is refused, because retry_max_s is still 3600.
    d.retry_initial_s = value_at(delivery, "retry_initial_s", d.retry_initial_s, w);
    d.retry_max_s = value_at(delivery, "retry_max_s", d.retry_max_s, w);
    d.give_up_after_s = value_at(delivery, "give_up_after_s", d.give_up_after_s, w);
    if (d.retry_initial_s <= 0 || d.retry_max_s < d.retry_initial_s || d.give_up_after_s <= 0)
        throw Invalid("relay.delivery: retry times must be positive and in order");
}

void read_redis(const Json& json, Settings& s) {
    if (!json.contains("redis"))
        return;
    const Json& redis = object_at(json, "redis", "");
    RedisSettings r;
    r.address = text_at(redis, "address", "redis.", r.address);
    r.port = value_at(redis, "port", r.port, "redis.");
    r.password = text_at(redis, "password", "redis.");
    r.timeout_ms = value_at(redis, "timeout_ms", r.timeout_ms, "redis.");
    r.prefix = text_at(redis, "prefix", "redis.", r.prefix);
    if (r.address.empty() || r.port <= 0 || r.port > 65535 || r.timeout_ms <= 0)
        throw Invalid("redis: an address, a port of 1 to 65535 and a positive time-out are needed");
    s.redis = std::move(r);
}

void read_network(const Json& json, Settings& s) {
    s.public_url = text_at(json, "public_url", "");
    while (s.public_url.ends_with('/'))
        s.public_url.pop_back();
    if (!s.public_url.empty() && !s.public_url.starts_with("http://") &&
        !s.public_url.starts_with("https://"))
        throw Invalid("public_url must start with http:// or https://");
    const auto found = json.find("trusted_proxies");
    if (found == json.end())
        return;
    if (!found->is_array())
        throw Invalid("trusted_proxies must be a list of addresses or networks");
    for (const auto& item : *found) {
        // An entry that is not a string becomes an empty optional and meets the same error as bad
        // text; calling get on it would throw a JSON exception that parse_settings does not catch.
        const auto network =
            item.is_string() ? parse_network(item.get<std::string>()) : std::optional<Network>();
        if (!network)
            throw Invalid("trusted_proxies: an entry is not an address or network");
        s.trusted_proxies.push_back(*network);
    }
}

void read_analytics(const Json& json, Settings& s, const std::filesystem::path& base_dir) {
    const Json& analytics = object_at(json, "analytics", "");
    const char* w = "analytics.";
    AnalyticsSettings& a = s.analytics;
    // An outbox of "/srv/relay/outbox" gives "/srv/relay/analytics.sqlite3", provided read_relay
    // has already set s.outbox.
    a.database = s.outbox.parent_path() / "analytics.sqlite3";
    // Without this test folder_at would refuse an absent key as required, and the default above
    // could not stand.
    if (analytics.contains("database"))
        a.database = folder_at(analytics, "database", w, base_dir);
    a.postgres = value_at<std::string>(analytics, "postgres", a.postgres, w);
    a.retention_days = value_at(analytics, "retention_days", a.retention_days, w);
    a.batch_hits = value_at(analytics, "batch_hits", a.batch_hits, w);
    a.flush_ms = value_at(analytics, "flush_ms", a.flush_ms, w);
    a.queue_hits = value_at(analytics, "queue_hits", a.queue_hits, w);
    a.max_hit_bytes = value_at(analytics, "max_hit_bytes", a.max_hit_bytes, w);
    a.hits_per_peer = value_at(analytics, "hits_per_peer", a.hits_per_peer, w);
    a.peer_window_s = value_at(analytics, "peer_window_s", a.peer_window_s, w);
    a.dashboard_password = text_at(analytics, "dashboard_password", w);
    a.session_hours = value_at(analytics, "session_hours", a.session_hours, w);
    a.logins_per_peer = value_at(analytics, "logins_per_peer", a.logins_per_peer, w);
    a.logins_total = value_at(analytics, "logins_total", a.logins_total, w);
    a.login_window_s = value_at(analytics, "login_window_s", a.login_window_s, w);
    a.max_export_hits = value_at(analytics, "max_export_hits", a.max_export_hits, w);
    if (a.retention_days <= 0 || a.batch_hits == 0 || a.batch_hits > 10000 || a.flush_ms <= 0 ||
        a.queue_hits == 0 || a.max_hit_bytes < 256 || a.peer_window_s <= 0 ||
        a.session_hours <= 0 || a.login_window_s <= 0 || a.max_export_hits == 0)
        throw Invalid(
            "analytics: days, sizes and times must be positive (batch_hits at most "
            "10000, max_hit_bytes at least 256)");
    // An empty password passes and leaves the dashboard off. Anything else has to have the form of
    // a hash, so a password in plain text stops the load with an error.
    if (!a.dashboard_password.empty() && !is_password_hash(a.dashboard_password))
        throw Invalid(
            "analytics.dashboard_password must be a password hash "
            "(makeover-server --hash-password makes one), never the password itself");
}

// l comes with its defaults filled in and the present value is passed as the fallback, so a file
// need name just the limits it changes. The checks run once at the end, on the merged values.
void read_limits(const Json& json, Limits& l) {
    const Json& limits = object_at(json, "limits", "");
    const char* w = "limits.";
    l.ticks_window_s = value_at(limits, "ticks_window_s", l.ticks_window_s, w);
    l.invitations_per_device =
        value_at(limits, "invitations_per_device", l.invitations_per_device, w);
    l.device_window_s = value_at(limits, "device_window_s", l.device_window_s, w);
    l.invitations_per_address =
        value_at(limits, "invitations_per_address", l.invitations_per_address, w);
    l.address_window_s = value_at(limits, "address_window_s", l.address_window_s, w);
    l.invitations_per_peer = value_at(limits, "invitations_per_peer", l.invitations_per_peer, w);
    l.peer_window_s = value_at(limits, "peer_window_s", l.peer_window_s, w);
    l.invitations_per_game = value_at(limits, "invitations_per_game", l.invitations_per_game, w);
    l.game_window_s = value_at(limits, "game_window_s", l.game_window_s, w);
    l.max_device_id_bytes = value_at(limits, "max_device_id_bytes", l.max_device_id_bytes, w);
    l.max_tracked = value_at(limits, "max_tracked", l.max_tracked, w);
    l.max_request_line_bytes =
        value_at(limits, "max_request_line_bytes", l.max_request_line_bytes, w);
    l.max_header_bytes = value_at(limits, "max_header_bytes", l.max_header_bytes, w);
    l.max_headers = value_at(limits, "max_headers", l.max_headers, w);
    l.max_body_bytes = value_at(limits, "max_body_bytes", l.max_body_bytes, w);
    l.request_timeout_s = value_at(limits, "request_timeout_s", l.request_timeout_s, w);
    l.keep_alive_timeout_s = value_at(limits, "keep_alive_timeout_s", l.keep_alive_timeout_s, w);
    l.write_timeout_s = value_at(limits, "write_timeout_s", l.write_timeout_s, w);
    l.keep_alive_requests = value_at(limits, "keep_alive_requests", l.keep_alive_requests, w);
    l.max_connections = value_at(limits, "max_connections", l.max_connections, w);
    l.backlog = value_at(limits, "backlog", l.backlog, w);
    l.max_file_bytes = value_at(limits, "max_file_bytes", l.max_file_bytes, w);
    l.document_check_ms = value_at(limits, "document_check_ms", l.document_check_ms, w);
    // Zero is accepted for ticks_window_s and document_check_ms, but not for the counting windows
    // and time-outs listed here; the request line needs room for at least 64 bytes.
    if (l.ticks_window_s < 0 || l.device_window_s <= 0 || l.address_window_s <= 0 ||
        l.peer_window_s <= 0 || l.game_window_s <= 0 || l.max_tracked == 0 || l.max_headers == 0 ||
        l.max_header_bytes == 0 || l.max_request_line_bytes < 64 || l.max_device_id_bytes == 0 ||
        l.request_timeout_s <= 0 || l.keep_alive_timeout_s <= 0 || l.write_timeout_s <= 0 ||
        l.keep_alive_requests == 0 || l.max_connections == 0 || l.backlog <= 0 ||
        l.document_check_ms < 0)
        throw Invalid("limits: windows and sizes must be positive");
}

}  // namespace

SettingsLoad parse_settings(const std::string& text, const std::filesystem::path& base_dir) {
    // The false turns off parse exceptions: malformed text yields a discarded value, which is
    // tested next together with valid JSON that is not an object, such as a list.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return {std::nullopt, "the settings are not a JSON object"};
    try {
        Settings s;
        const Json& listen = object_at(json, "listen", "");
        s.address = text_at(listen, "address", "listen.", s.address);
        s.port = value_at(listen, "port", s.port, "listen.");
        // Port 0 passes here, unlike redis.port: listening on it means any free port, while
        // connecting needs a real one.
        if (s.port < 0 || s.port > 65535)
            throw Invalid("listen.port must be 0 to 65535");
        s.threads = value_at(json, "threads", s.threads, "");
        s.blocking_threads = value_at(json, "blocking_threads", s.blocking_threads, "");
        if (s.threads > 256 || s.blocking_threads == 0 || s.blocking_threads > 256)
            throw Invalid("threads and blocking_threads must be 0 to 256 and 1 to 256");
        s.documents = folder_at(json, "documents", "", base_dir);
        read_network(json, s);
        read_redis(json, s);
        read_games(json, s);
        read_relay(json, s, base_dir);
        read_analytics(json, s, base_dir);
        read_limits(json, s.limits);
        return {std::move(s), {}};
    } catch (const Invalid& e) {
        // The caller learns of the first fault alone, so a file with two mistakes shows them one
        // load at a time.
        return {std::nullopt, e.what()};
    }
}

SettingsLoad load_settings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {std::nullopt, "cannot read " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    // Made absolute first: "settings.json" by itself has an empty parent, whereas this way the
    // base becomes the current folder.
    const auto base = std::filesystem::absolute(file).parent_path();
    return parse_settings(text.str(), base);
}

}  // namespace studio_server
