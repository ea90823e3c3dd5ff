// The receiving end of the game's analytics: GET /collect?<payload> and POST /collect with the
// payload as its body, as the Measurement Protocol allows. A hit for one of the configured
// games' properties, whole and within its limits, is queued for the database and answered 204;
// anything else is refused (400, 403 for a property not served here) and stores nothing. Each
// caller's address may send so many hits in each window (429 past it); a full queue answers
// 503. Nothing of the caller is kept: not its address, not its headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "hit_writer.hpp"
#include "http_message.hpp"
#include "rate_limiter.hpp"
#include "settings.hpp"

namespace studio_server {

class Collector {
  public:
    using Clock = std::function<int64_t()>;  // seconds since 1970

    Collector(const Settings& settings, HitWriter& writer, Clock clock);
    Response collect(const Request& request);
    bool serves(const std::string& property) const { return properties_.contains(property); }

  private:
    bool within_rate(const std::string& client, int64_t now);
    int64_t next_received_us();

    std::set<std::string> properties_;
    size_t max_hit_bytes_;
    RateRule per_peer_;
    MemoryCounters peers_;
    HitWriter& writer_;
    Clock clock_;
    std::atomic<int64_t> last_received_us_{0};
};

}  // namespace studio_server
