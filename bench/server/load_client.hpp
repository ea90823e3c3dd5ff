// The benchmark's clients: closed-loop HTTP/1.1 connections that each send one request, wait
// for the whole answer, and send the next, with each answer's latency kept; and the hostile
// crowd of idle and slow connections held open beside them.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace server_bench {

struct LoadResult {
    size_t answered = 0;
    size_t failed = 0;  // a connection broke or an answer was not 200 or 204
    double seconds = 0;
    double p50_ms = 0, p99_ms = 0;
    double per_second() const { return seconds > 0 ? double(answered) / seconds : 0; }
};

// `connections` connections to 127.0.0.1:`port`, spread over `threads` threads with an epoll
// loop each, sending `request` for `seconds`.
LoadResult run_load(int port, const std::string& request, size_t connections, double seconds,
                    size_t threads);

// `idle` connections that send nothing and `slow` ones that send a request a byte a second;
// closed ones are opened again. Held until the object goes.
class HostileCrowd {
  public:
    HostileCrowd(int port, size_t idle, size_t slow);
    ~HostileCrowd();
    HostileCrowd(const HostileCrowd&) = delete;
    HostileCrowd& operator=(const HostileCrowd&) = delete;

  private:
    void run();
    int port_;
    std::vector<int> idle_, slow_;
    std::vector<size_t> sent_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace server_bench
