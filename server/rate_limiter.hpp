// The relay's limits on invitations, which hold against a client that lies about itself: so
// many per device, per friend's address (its "+tag" folded away), per caller's network address
// and per game key, each in fixed windows. Every subject is kept as a digest, so a long device
// id costs what a short one does. The counters live in memory (one instance) or in Redis
// (shared by every instance behind a balancer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace studio_server {

// One count to make: at most `max` under `key` (which names its window) until `expires_at`.
struct Counter {
    std::string key;
    size_t max = 0;
    int64_t expires_at = 0;  // seconds since 1970
};

enum class Verdict { allowed, limited, unavailable };

class CounterStore {
  public:
    virtual ~CounterStore() = default;
    // Counts one on every counter when each has room, else counts nothing: all at once, so
    // that instances counting together never pass a limit between them.
    virtual Verdict try_count(const std::vector<Counter>& counters, int64_t now) = 0;
};

// Counters in this process. When `max_tracked` are live, the one nearest to its end makes room:
// a full table ages out rather than refusing everyone.
class MemoryCounters : public CounterStore {
  public:
    explicit MemoryCounters(size_t max_tracked) : max_tracked_(max_tracked) {}
    Verdict try_count(const std::vector<Counter>& counters, int64_t now) override;
    size_t tracked() const;

  private:
    struct Entry {
        size_t count = 0;
        std::multimap<int64_t, std::string>::iterator expiry;
    };
    void forget_until(int64_t now);
    void make_room();

    size_t max_tracked_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::multimap<int64_t, std::string> by_expiry_;
};

struct RateRule {
    size_t max = 0;
    int64_t window_s = 0;
};

struct InvitationLimits {
    RateRule per_device, per_address, per_peer, per_game;
};

struct Invitation {
    std::string game_key, device_id, counted_address, client;
};

class RateLimiter {
  public:
    RateLimiter(InvitationLimits limits, std::unique_ptr<CounterStore> store);
    Verdict try_count(const Invitation& invitation, int64_t now);

  private:
    Counter counter(char rule, const std::string& subject, const RateRule& r, int64_t now) const;
    InvitationLimits limits_;
    std::unique_ptr<CounterStore> store_;
};

}  // namespace studio_server
