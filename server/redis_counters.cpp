/*
 * Counts requests in Redis by sending one Lua script over a blocking hiredis connection. try_count
 * builds the EVAL command, takes an idle connection or opens one, and puts it back only after an
 * integer reply, so idle_ holds no connection known to have failed. The mutex guards idle_ alone
 * and is not held during network traffic, so threads can talk to Redis side by side.
 */
#include "redis_counters.hpp"

#include <hiredis/hiredis.h>

#include <string>

namespace studio_server {

namespace {

// KEYS: the counters; ARGV: each one's maximum and seconds to live, in turn.
constexpr const char* count_script = R"lua(
for i, key in ipairs(KEYS) do
  if tonumber(redis.call('GET', key) or '0') >= tonumber(ARGV[2 * i - 1]) then
    return 0
  end
end
for i, key in ipairs(KEYS) do
  if redis.call('INCR', key) == 1 then
    redis.call('EXPIRE', key, ARGV[2 * i])
  end
end
return 1
)lua";

// 1500 ms becomes {1, 500000}: whole seconds, then the remainder in microseconds.
timeval as_timeval(long ms) {
    return {ms / 1000, (ms % 1000) * 1000};
}

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// Passes lengths beside the pointers, so keys and passwords may hold spaces or zero bytes. The
// pointers borrow from args, which has to outlive the call. A null result means the connection
// failed.
Reply command(redisContext* c, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    return Reply(static_cast<redisReply*>(
        redisCommandArgv(c, int(args.size()), argv.data(), lengths.data())));
}

}  // namespace

void RedisCounters::Free::operator()(redisContext* c) const {
    redisFree(c);
}

RedisCounters::RedisCounters(RedisSettings settings) : settings_(std::move(settings)) {}

RedisCounters::~RedisCounters() = default;

RedisCounters::Connection RedisCounters::connect() const {
    const timeval timeout = as_timeval(settings_.timeout_ms);
    Connection c(redisConnectWithTimeout(settings_.address.c_str(), settings_.port, timeout));
    // hiredis reports a failed connect through err on a non-null context. The second time-out
    // covers the commands sent later.
    if (!c || c->err || redisSetTimeout(c.get(), timeout) != REDIS_OK)
        return nullptr;
    if (!settings_.password.empty()) {
        const Reply reply = command(c.get(), {"AUTH", settings_.password});
        if (!reply || reply->type == REDIS_REPLY_ERROR)
            return nullptr;
    }
    return c;
}

RedisCounters::Connection RedisCounters::take(bool& kept) {
    {
        std::lock_guard lock(mutex_);
        kept = !idle_.empty();
        if (kept) {
            Connection c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return connect();
}

void RedisCounters::give_back(Connection connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

Verdict RedisCounters::try_count(const std::vector<Counter>& counters, int64_t now) {
    std::vector<std::string> args{"EVAL", count_script, std::to_string(counters.size())};
    for (const auto& c : counters)
        args.push_back(settings_.prefix + c.key);
    for (const auto& c : counters) {
        args.push_back(std::to_string(c.max));
        // EXPIRE with zero or less would delete the key just counted, so a window ending now still
        // gets 1 second; expires_at 1000 at now 940 gives 60.
        args.push_back(std::to_string(std::max<int64_t>(1, c.expires_at - now)));
    }
    // A kept connection that fails may be stale (Redis restarted): then one try on a fresh one.
    bool kept = true;
    Connection c = take(kept);
    for (;;) {
        if (!c)
            return Verdict::unavailable;
        const Reply reply = command(c.get(), args);
        if (reply && !c->err && reply->type == REDIS_REPLY_INTEGER) {
            give_back(std::move(c));
            return reply->integer == 1 ? Verdict::allowed : Verdict::limited;
        }
        if (!kept)
            return Verdict::unavailable;
        // Clearing kept limits the loop to two attempts; the assignment to c closes the failed
        // connection.
        kept = false;
        c = connect();
    }
}

}  // namespace studio_server
