/*
 * Decides whether an invitation may be sent and records it if so. try_count gets both time lists
 * from window, which drops expired entries, and adds the new time to both or to neither. The mutex
 * is held over check and count, so two requests cannot both take the last free place.
 */
#include "rate_limiter.hpp"

#include <algorithm>
#include <cctype>

namespace studio_server {

RateLimiter::RateLimiter(RateRule per_device, RateRule per_address, size_t max_tracked)
    : per_device_(per_device), per_address_(per_address), max_tracked_(max_tracked) {}

void RateLimiter::forget_expired(Table& table, const RateRule& rule, int64_t now) {
    for (auto it = table.begin(); it != table.end();) {
        Times& times = it->second;
        // Times are appended in call order, so the oldest is in front. With a window of 3600 at
        // time 10000, 6400 has expired and 6401 still counts.
        while (!times.empty() && times.front() <= now - rule.window_s)
            times.pop_front();
        it = times.empty() ? table.erase(it) : std::next(it);
    }
}

RateLimiter::Times* RateLimiter::window(Table& table, const std::string& key, const RateRule& rule,
                                        int64_t now) {
    auto it = table.find(key);
    if (it == table.end()) {
        // The sweep visits the whole table, so it runs only when a new key finds no room.
        if (table.size() >= max_tracked_)
            forget_expired(table, rule, now);
        if (table.size() >= max_tracked_)
            return nullptr;
        it = table.emplace(key, Times{}).first;
    }
    Times& times = it->second;
    while (!times.empty() && times.front() <= now - rule.window_s)
        times.pop_front();
    return &times;
}

bool RateLimiter::try_count(const std::string& device, const std::string& address, int64_t now) {
    std::string folded = address;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::lock_guard lock(mutex_);
    Times* by_device = window(devices_, device, per_device_, now);
    Times* by_address = window(addresses_, folded, per_address_, now);
    // A max of 0 refuses every invitation, as even an empty list reaches it.
    if (!by_device || !by_address || by_device->size() >= per_device_.max ||
        by_address->size() >= per_address_.max) {
        // An entry made just now for the check stays empty; drop it again.
        if (by_device && by_device->empty())
            devices_.erase(device);
        if (by_address && by_address->empty())
            addresses_.erase(folded);
        return false;
    }
    by_device->push_back(now);
    by_address->push_back(now);
    return true;
}

}  // namespace studio_server
