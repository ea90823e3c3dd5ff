/*
 * Takes a hit from a request to the writer's queue: the caller's rate is counted first, then the
 * payload is read and checked, stamped with its arrival time and offered to the writer. The first
 * step that fails decides the refusal. Requests share the peer counters and the last stamp given.
 */
#include "collector.hpp"

#include <chrono>

#include "digest.hpp"

namespace studio_server {

namespace {

Response refusal(int status, const std::string& reason) {
    Response res;
    res.status = status;
    res.headers.set("Cache-Control", "no-store");
    res.set_content(R"({"status":"refused","reason":")" + reason + "\"}", "application/json");
    return res;
}

}  // namespace

Collector::Collector(const Settings& settings, HitWriter& writer, Clock clock)
    : max_hit_bytes_(settings.analytics.max_hit_bytes),
      per_peer_{settings.analytics.hits_per_peer, settings.analytics.peer_window_s},
      peers_(settings.limits.max_tracked),
      writer_(writer),
      clock_(std::move(clock)) {
    for (const auto& [key, game] : settings.games)
        if (!game.ga_property_id.empty())
            properties_.insert(game.ga_property_id);
}

bool Collector::within_rate(const std::string& client, int64_t now) {
    const int64_t window = now / per_peer_.window_s;
    // The window's number is part of the key, so each window starts a fresh count. With window_s
    // 60 and now 125, the window is 2 and the counter ends at 180. The address enters only as a
    // shortened hash.
    const Counter counter{"h:" + sha256_hex(client).substr(0, 32) + ":" + std::to_string(window),
                          per_peer_.max, (window + 1) * per_peer_.window_s};
    return peers_.try_count({counter}, now) == Verdict::allowed;
}

// Strictly increasing on this instance, so that one client's hits keep the order they came in.
int64_t Collector::next_received_us() {
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    int64_t last = last_received_us_.load();
    int64_t next = 0;
    do {
        // If the clock stands still or goes back, the stamp is the last one plus 1: last 500 and
        // now 480 give 501. A failed exchange reloads `last`, so two threads never get the same
        // stamp.
        next = std::max(now, last + 1);
    } while (!last_received_us_.compare_exchange_weak(last, next));
    return next;
}

Response Collector::collect(const Request& request) {
    // Every request counts, refused ones too: a flood of garbage is limited like one of hits.
    if (!within_rate(request.client, clock_()))
        return refusal(429, "rate_limited");
    // The payload of a POST is read from its body alone, so a query beside it is refused rather
    // than ignored.
    if (request.method == "POST" && !request.query.empty())
        return refusal(400, "malformed");
    const std::string& payload = request.method == "POST" ? request.body : request.query;
    HitReading reading = read_hit(payload, max_hit_bytes_,
                                  [this](const std::string& property) { return serves(property); });
    if (!reading.hit)
        return refusal(reading.status, reading.reason);
    reading.hit->received_us = next_received_us();
    if (!writer_.offer(std::move(*reading.hit)))
        return refusal(503, "busy");
    Response res;
    res.status = 204;
    res.headers.set("Cache-Control", "no-store");
    return res;
}

}  // namespace studio_server
