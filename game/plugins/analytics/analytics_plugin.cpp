/*
 * Records the game's analytics hits and, if a collector is configured, sends them as GET requests.
 * Events and screen names both become an AnalyticsHit and go through receive, which sends first
 * and records afterwards. Sending needs init, tracking switched on and a usable collector address;
 * recording needs none of them. send also decides where a session begins, from session_open_ and
 * the time of the last hit sent, so init and stop_tracking affect the next payload by closing the
 * session.
 */
#include "game/plugins/analytics/analytics_plugin.hpp"

#include <openssl/evp.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace makeover {

namespace {

constexpr double ms_per_minute = 60 * 1000;

// Two lowercase digits a byte, 64 for SHA-256. A failed digest gives an empty string, which
// client_id_for detects by its length.
std::string hex_digest(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr))
        return {};
    std::string out;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

// Only the value is encoded, so names must already be fit for a URL. An "&" inside a value becomes
// %26 and cannot split the field.
void add_field(std::string& payload, const char* name, const std::string& value) {
    if (!payload.empty())
        payload += '&';
    payload += name;
    payload += '=';
    payload += AnalyticsPlugin::url_encode(value);
}

}  // namespace

AnalyticsPlugin::AnalyticsPlugin(engine::Engine& engine, AnalyticsPluginSettings settings)
    : engine_(engine),
      collector_url_(is_web_address(settings.collector_url) ? settings.collector_url : ""),
      timeout_s_(settings.timeout_s),
      client_id_(client_id_for(settings.device_id)) {
    // A refused address leaves collector_url_ empty, which turns sending off through sends(); hits
    // are still recorded. An address that was empty from the start is normal and prints nothing.
    if (!settings.collector_url.empty() && collector_url_.empty())
        engine_.console().print("Analytics collector ignored: not an http(s) address");
}

bool AnalyticsPlugin::is_web_address(const std::string& url) {
    // Only the start of the text is compared, in lower case, so a scheme in capitals is refused.
    return url.starts_with("https://") || url.starts_with("http://");
}

std::string AnalyticsPlugin::url_encode(const std::string& text) {
    std::string out;
    char escape[4];
    // Works on bytes, so a UTF-8 "é" becomes %C3%A9 and a space %20. The unsigned type matters: a
    // negative char would print as more than two digits.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

std::string AnalyticsPlugin::client_id_for(const std::string& device_id) {
    // The fixed prefix makes this digest differ from a plain digest of the device id. Half of the
    // 64 digits are kept, enough for the 8-4-4-4-12 groups.
    const std::string hex = hex_digest("makeover-analytics:" + device_id).substr(0, 32);
    // If the digest fails, the id is this fixed one, shared by every device where that happens,
    // and hits can still be sent.
    if (hex.size() < 32)
        return "00000000-0000-4000-8000-000000000000";
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

void AnalyticsPlugin::init(const AnalyticsSession& session) {
    session_ = session;
    initialized_ = true;
    // init switches tracking on by itself, so start_tracking is needed only after stop_tracking.
    tracking_ = true;
    session_open_ = false;
}

void AnalyticsPlugin::start_tracking() {
    tracking_ = true;
}

void AnalyticsPlugin::stop_tracking() {
    tracking_ = false;
    // The first hit sent after tracking resumes opens a new session, however short the pause was.
    session_open_ = false;
}

void AnalyticsPlugin::log_event(const std::string& category, const std::string& action,
                                const std::string& label) {
    receive({"event", category, action, label, {}});
}

void AnalyticsPlugin::set_screen(const std::string& name) {
    receive({"screenview", {}, {}, {}, name});
}

void AnalyticsPlugin::receive(AnalyticsHit hit) {
    // Sending comes before the push below, which moves the hit away.
    if (initialized_ && tracking_ && sends())
        send(hit);
    hits_.push_back(std::move(hit));
    if (hits_.size() > recorded_hits)
        hits_.pop_front();
}

std::string AnalyticsPlugin::payload(const AnalyticsHit& hit, bool session_start) const {
    std::string out;
    add_field(out, "v", "1");
    add_field(out, "tid", session_.property_id);
    add_field(out, "cid", client_id_);
    add_field(out, "aip", "1");
    add_field(out, "an", session_.game_name);
    add_field(out, "av", session_.game_version);
    add_field(out, "t", hit.type);
    if (hit.type == "event") {
        add_field(out, "ec", hit.category);
        add_field(out, "ea", hit.action);
        // An event without a label leaves the field out instead of sending it empty.
        if (!hit.label.empty())
            add_field(out, "el", hit.label);
    } else {
        add_field(out, "cd", hit.screen_name);
    }
    if (session_start)
        add_field(out, "sc", "start");
    return out;
}

void AnalyticsPlugin::send(const AnalyticsHit& hit) {
    const double now = engine_.now();
    // With a timeout of 30 minutes the limit is 30 * 60000 = 1800000 ms since the last hit sent; a
    // gap of exactly that length still belongs to the old session.
    const bool expired = now - last_hit_ms_ > session_.session_timeout_minutes * ms_per_minute;
    const bool session_start = !session_open_ || expired;
    session_open_ = true;
    // Set when the hit goes out, whatever the answer: a hit that is not delivered still counts for
    // the session and is not sent again.
    last_hit_ms_ = now;
    const std::string url = collector_url_ + "?" + payload(hit, session_start);
    // Only the status is read: the answer's body is dropped as it arrives.
    engine_.http().get_keeping(url, {{"User-Agent", session_.game_name}}, timeout_s_, 0,
                               [alive = engine::Handle<AnalyticsPlugin>(this, life_)](
                                   const engine::HttpResponse& response) {
                                   // The answer may come after the plug-in is gone, so the
                                   // callback goes through a handle and does nothing when that is
                                   // empty.
                                   auto* self = alive.get();
                                   if (self && (response.network_error || response.status >= 400))
                                       self->engine_.console().print("Analytics hit not delivered");
                               });
}

nlohmann::ordered_json AnalyticsPlugin::recorded() const {
    auto out = nlohmann::ordered_json::array();
    for (const auto& hit : hits_) {
        // Oldest hit first. Screen hits are named "screen" here, while the payload calls them
        // "screenview".
        if (hit.type == "event")
            out.push_back({{"type", "event"},
                           {"category", hit.category},
                           {"action", hit.action},
                           {"label", hit.label}});
        else
            out.push_back({{"type", "screen"}, {"name", hit.screen_name}});
    }
    return out;
}

void register_analytics_plugin(PluginRegistry& registry) {
    registry.add(AnalyticsLibrary::plugin_name,
                 [](const PluginContext& context) -> std::unique_ptr<Plugin> {
                     AnalyticsPluginSettings settings;
                     // An unset variable gives null, which std::string must not be assigned; the
                     // address then stays empty and nothing is sent.
                     if (const char* collector = std::getenv(AnalyticsPlugin::collector_variable))
                         settings.collector_url = collector;
                     settings.device_id = context.engine.platform().info().device_id;
                     return std::make_unique<AnalyticsPlugin>(context.engine, std::move(settings));
                 });
}

}  // namespace makeover
