// Hits on their way into the database: a bounded queue that a request only ever appends to
// (never waiting on the disk or the database: a full queue sheds the hit and counts it), and a
// thread that writes them in batches, one transaction per `batch_hits` or per `flush` interval,
// whichever comes first. A batch the database refuses (it is down, or busy) is tried again after
// a back-off while new hits queue behind it. The same thread purges hits past their retention
// once a day.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hit_store.hpp"

namespace studio_server {

struct HitWriterOptions {
    size_t batch_hits = 300;
    std::chrono::milliseconds flush{100};
    size_t queue_hits = 20000;
    int64_t retention_days = 180;
};

struct HitCounters {
    uint64_t accepted = 0;  // taken into the queue
    uint64_t written = 0;   // committed
    uint64_t shed = 0;      // refused because the queue was full
    uint64_t lost = 0;      // still unwritten when the server stopped
    size_t queued = 0;
    uint64_t batches = 0;
    uint64_t purged = 0;
};

class HitWriter {
  public:
    // Opens the store and brings its schema up to date; nullptr with `error` set when it cannot.
    using Opener = std::function<std::unique_ptr<HitStore>(std::string& error)>;
    using Log = std::function<void(const std::string&)>;

    HitWriter(Opener opener, HitWriterOptions options, Log log);
    ~HitWriter();
    HitWriter(const HitWriter&) = delete;
    HitWriter& operator=(const HitWriter&) = delete;

    // A first opening of the store, before serving; false with `error` set when it failed (the
    // thread goes on trying once started).
    bool open(std::string& error);
    void start();
    // Writes what is queued (trying for a few seconds at most) and joins the thread.
    void stop();

    // Takes a hit, or sheds it when the queue is full. Never waits.
    bool offer(Hit hit);
    // Waits until every hit offered before the call is written, or until `timeout`; true when
    // they are (their batches are written at once rather than at the next interval).
    bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    HitCounters counters() const;

  private:
    void run();
    // Waits until a batch is due (or a purge, or the end) and takes it; false at the end.
    bool next_batch(std::vector<Hit>& batch);
    bool write(const std::vector<Hit>& batch);
    void written(size_t hits);
    void give_up(std::vector<Hit>& batch);
    void purge_if_due();

    Opener opener_;
    HitWriterOptions options_;
    Log log_;
    std::unique_ptr<HitStore> store_;  // the thread's alone once it runs
    mutable std::mutex mutex_;
    std::condition_variable wake_, written_;
    struct Queued {
        Hit hit;
        std::chrono::steady_clock::time_point at;
    };
    std::deque<Queued> queue_;
    uint64_t offered_ = 0, done_ = 0;  // hits taken, and written or given up
    uint64_t flush_until_ = 0;         // write at once up to this hit
    HitCounters counters_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point stop_deadline_;
    bool failing_ = false;  // the last write failed (logged once until one succeeds)
    std::chrono::milliseconds backoff_;
    std::chrono::steady_clock::time_point next_purge_{};
    std::thread thread_;
};

}  // namespace studio_server
