// The relay's limits on invitations: so many per device in one window and so many per address
// in another, counted over sliding windows in memory. The counters are the server's only state
// besides the outbox; they are bounded, so a flood of new names cannot exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace studio_server {

struct RateRule {
    size_t max = 0;
    int64_t window_s = 0;
};

class RateLimiter {
  public:
    RateLimiter(RateRule per_device, RateRule per_address, size_t max_tracked);

    // Counts one invitation at `now` when both limits allow it; otherwise counts nothing and
    // answers false. The address is compared without regard to case.
    bool try_count(const std::string& device, const std::string& address, int64_t now);

  private:
    using Times = std::deque<int64_t>;
    using Table = std::unordered_map<std::string, Times>;
    // The times of `key` still inside the window, or null when the table is full.
    Times* window(Table& table, const std::string& key, const RateRule& rule, int64_t now);
    static void forget_expired(Table& table, const RateRule& rule, int64_t now);

    RateRule per_device_, per_address_;
    size_t max_tracked_;
    std::mutex mutex_;
    Table devices_, addresses_;
};

}  // namespace studio_server
