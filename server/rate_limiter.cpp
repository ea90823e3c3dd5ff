#include "rate_limiter.hpp"

#include "digest.hpp"

namespace studio_server {

size_t MemoryCounters::tracked() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MemoryCounters::forget_until(int64_t now) {
    while (!by_expiry_.empty() && by_expiry_.begin()->first <= now) {
        entries_.erase(by_expiry_.begin()->second);
        by_expiry_.erase(by_expiry_.begin());
    }
}

void MemoryCounters::make_room() {
    while (entries_.size() >= max_tracked_ && !by_expiry_.empty()) {
        entries_.erase(by_expiry_.begin()->second);
        by_expiry_.erase(by_expiry_.begin());
    }
}

Verdict MemoryCounters::try_count(const std::vector<Counter>& counters, int64_t now) {
    std::lock_guard lock(mutex_);
    forget_until(now);
    for (const auto& c : counters) {
        const auto found = entries_.find(c.key);
        if (found != entries_.end() ? found->second.count >= c.max : c.max == 0)
            return Verdict::limited;
    }
    for (const auto& c : counters) {
        auto found = entries_.find(c.key);
        if (found == entries_.end()) {
            make_room();
            found = entries_.emplace(c.key, Entry{}).first;
            found->second.expiry = by_expiry_.emplace(c.expires_at, c.key);
        }
        ++found->second.count;
    }
    return Verdict::allowed;
}

RateLimiter::RateLimiter(InvitationLimits limits, std::unique_ptr<CounterStore> store)
    : limits_(limits), store_(std::move(store)) {}

Counter RateLimiter::counter(char rule, const std::string& subject, const RateRule& r,
                             int64_t now) const {
    const int64_t window = now / r.window_s;
    // Half a digest is plenty to keep subjects apart, and keeps no address in the clear.
    return {std::string(1, rule) + ":" + sha256_hex(subject).substr(0, 32) + ":" +
                std::to_string(window),
            r.max, (window + 1) * r.window_s};
}

Verdict RateLimiter::try_count(const Invitation& i, int64_t now) {
    return store_->try_count(
        {counter('d', i.game_key + "\n" + i.device_id, limits_.per_device, now),
         counter('a', i.counted_address, limits_.per_address, now),
         counter('p', i.client, limits_.per_peer, now),
         counter('g', i.game_key, limits_.per_game, now)},
        now);
}

}  // namespace studio_server
