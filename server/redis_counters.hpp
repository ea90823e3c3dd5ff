// Rate-limit counters in Redis, shared by every instance: one script checks every counter and
// increments them all (each with its expiry) or none, atomically. Without an answer from Redis
// within the time-out the verdict is "unavailable": a relay without limits would send spam.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "rate_limiter.hpp"
#include "settings.hpp"

struct redisContext;

namespace studio_server {

class RedisCounters : public CounterStore {
  public:
    explicit RedisCounters(RedisSettings settings);
    ~RedisCounters() override;
    Verdict try_count(const std::vector<Counter>& counters, int64_t now) override;

  private:
    struct Free {
        void operator()(redisContext* c) const;
    };
    using Connection = std::unique_ptr<redisContext, Free>;
    Connection take(bool& kept);  // a kept connection, else a new one
    void give_back(Connection connection);
    Connection connect() const;

    RedisSettings settings_;
    std::mutex mutex_;
    std::vector<Connection> idle_;  // one per blocking thread at most, reused
};

}  // namespace studio_server
