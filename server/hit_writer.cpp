/*
 * Moves hits from the threads that offer them to the database on one writer thread. offer puts a
 * hit in a bounded queue; run takes batches with next_batch, writes them, and holds a failed batch
 * for another try while new hits queue behind it. mutex_ guards the queue, the counters and the
 * stop state, but the writer thread uses store_ without it, so open belongs before start. offered_
 * and done_ count hits in queue order, which tells flush when its hits are dealt with.
 */
#include "hit_writer.hpp"

#include <algorithm>

namespace studio_server {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds first_backoff{250};
constexpr milliseconds longest_backoff{30000};
constexpr auto stop_grace = std::chrono::seconds(3);
constexpr auto purge_interval = std::chrono::hours(24);
constexpr auto purge_retry = std::chrono::hours(1);
constexpr int64_t us_per_day = int64_t(86400) * 1000000;

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HitWriter::HitWriter(Opener opener, HitWriterOptions options, Log log)
    : opener_(std::move(opener)),
      options_(options),
      log_(std::move(log)),
      backoff_(first_backoff) {}

HitWriter::~HitWriter() {
    stop();
}

bool HitWriter::open(std::string& error) {
    std::lock_guard lock(mutex_);
    if (!store_)
        store_ = opener_(error);
    return store_ != nullptr;
}

void HitWriter::start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable() || stopping_)
        return;
    thread_ = std::thread([this] { run(); });
}

void HitWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        stop_deadline_ = Clock::now() + stop_grace;
        wake_.notify_all();
    }
    // Joined without the lock, which the writer needs to finish. stop_deadline_ is looked at only
    // after a failed write, so a slow write can hold this up beyond the 3 seconds.
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {  // never started, or the database never came back
        counters_.lost += queue_.size();
        if (log_)
            log_("analytics: " + std::to_string(queue_.size()) + " hits were not written");
        done_ += queue_.size();
        queue_.clear();
        written_.notify_all();
    }
}

bool HitWriter::offer(Hit hit) {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= options_.queue_hits) {
        ++counters_.shed;
        return false;
    }
    queue_.push_back({std::move(hit), Clock::now()});
    ++offered_;
    ++counters_.accepted;
    // The writer sleeps until its next purge or until the oldest hit's interval ends, so only a
    // first hit or a full batch calls for waking it earlier.
    if (queue_.size() == options_.batch_hits)
        wake_.notify_one();
    else if (queue_.size() == 1)
        wake_.notify_one();  // the writer starts counting this hit's interval
    return true;
}

bool HitWriter::flush(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // With 4 of 7 offered hits done, this waits for done_ to reach 7; later hits do not prolong
    // it. Lost hits count as done, so true does not prove that they were written.
    const uint64_t target = offered_;
    flush_until_ = std::max(flush_until_, target);
    wake_.notify_all();
    return written_.wait_for(lock, timeout, [&] { return done_ >= target; });
}

HitCounters HitWriter::counters() const {
    std::lock_guard lock(mutex_);
    HitCounters c = counters_;
    // A batch the writer is holding is in neither queued nor written, so accepted can exceed
    // written, lost and queued together.
    c.queued = queue_.size();
    return c;
}

bool HitWriter::next_batch(std::vector<Hit>& batch) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto now = Clock::now();
        const bool due =
            !queue_.empty() && (stopping_ || queue_.size() >= options_.batch_hits ||
                                flush_until_ > done_ || now >= queue_.front().at + options_.flush);
        if (due)
            break;
        if (stopping_)
            return false;
        if (now >= next_purge_)
            return true;  // an empty batch: only the purge is due
        wake_.wait_until(lock, queue_.empty() ? next_purge_ : queue_.front().at + options_.flush);
    }
    const size_t n = std::min(options_.batch_hits, queue_.size());
    batch.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        batch.push_back(std::move(queue_.front().hit));
        queue_.pop_front();
    }
    return true;
}

void HitWriter::run() {
    std::vector<Hit> batch;
    for (;;) {
        if (batch.empty() && !next_batch(batch))
            return;
        purge_if_due();
        if (batch.empty())
            continue;
        if (write(batch)) {
            written(batch.size());
            batch.clear();
            continue;
        }
        std::unique_lock lock(mutex_);
        if (stopping_ && Clock::now() >= stop_deadline_) {
            lock.unlock();
            give_up(batch);
            continue;
        }
        // Tried again after the back-off, or soon while the server stops.
        wake_.wait_for(lock, stopping_ ? milliseconds(100) : backoff_);
        // Failures in a row wait up to 250, 500, 1000 ms and so on to 16000, then 30000 instead of
        // 32000. A notification, such as one from flush, ends a wait early.
        backoff_ = std::min(backoff_ * 2, longest_backoff);
    }
}

// Logs only when the state changes, so a long outage gives one line, not one per try. run passes
// the same batch again after a failure, so the store has to take it whole or not at all, as
// HitStore::insert does.
bool HitWriter::write(const std::vector<Hit>& batch) {
    std::string error;
    if (!store_)
        store_ = opener_(error);
    const bool ok = store_ && store_->insert(batch, error);
    if (ok && failing_ && log_)
        log_("analytics: the database takes hits again");
    if (!ok && !failing_ && log_)
        log_("analytics: hits cannot be written, trying again: " + error);
    failing_ = !ok;
    if (ok)
        backoff_ = first_backoff;
    return ok;
}

void HitWriter::written(size_t hits) {
    std::lock_guard lock(mutex_);
    done_ += hits;
    counters_.written += hits;
    ++counters_.batches;
    written_.notify_all();
}

// The log is called with the lock held, so it must not call back into this writer.
void HitWriter::give_up(std::vector<Hit>& batch) {
    std::lock_guard lock(mutex_);
    const size_t lost = batch.size() + queue_.size();
    counters_.lost += lost;
    done_ += lost;
    queue_.clear();
    batch.clear();
    written_.notify_all();
    if (log_)
        log_("analytics: the server stops with " + std::to_string(lost) +
             " hits the database did not take");
}

void HitWriter::purge_if_due() {
    const auto now = Clock::now();
    if (now < next_purge_)
        return;
    std::string error;
    if (!store_)
        store_ = opener_(error);
    // With 30 days kept, the cut-off lies 30 * 86400000000 = 2592000000000 microseconds back.
    const int64_t purged =
        store_ ? store_->purge(now_us() - options_.retention_days * us_per_day, error) : -1;
    if (purged < 0) {
        if (log_)
            log_("analytics: the daily purge failed, trying again in an hour: " + error);
        // next_purge_ has to move on after a failure too, or next_batch would return empty batches
        // without pause.
        next_purge_ = now + purge_retry;
        return;
    }
    next_purge_ = now + purge_interval;
    std::lock_guard lock(mutex_);
    counters_.purged += uint64_t(purged);
}

}  // namespace studio_server
