/*
 * Draws the bands of a frame on several threads, each using its own Painter over one PaintShared.
 * run() publishes the job under the lock, wakes the workers and draws bands itself with painter 0.
 * It then waits until the workers have checked in, and passes on the first exception a band threw.
 */
#include "band_pool.hpp"

#include <algorithm>
#include <utility>

namespace engine::detail {

BandPool::BandPool(PaintShared& shared) : shared_(shared) {
    painters_.push_back(std::make_unique<Painter>(shared_));
}

BandPool::~BandPool() {
    stop();
}

void BandPool::stop() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    start_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
    // Lowered again so that set_threads() can start new workers after a stop.
    stopping_ = false;
}

void BandPool::set_threads(int count) {
    count = std::clamp(count, 1, 16);
    if (count == threads())
        return;
    stop();
    painters_.resize(1);
    for (int i = 1; i < count; ++i)
        painters_.push_back(std::make_unique<Painter>(shared_));
    // Threads start only once painters_ has its final size, since growing the vector could move
    // its storage while they read it.
    for (size_t i = 1; i < painters_.size(); ++i)
        workers_.emplace_back([this, i] { work(i); });
}

// Bands are taken one at a time, so a thread that finishes early takes the next.
void BandPool::drain(size_t index) {
    for (;;) {
        int band = 0;
        {
            std::lock_guard lock(lock_);
            // After a failure no further band is handed out; those already being drawn run to
            // their end.
            if (next_ >= bands_ || failure_)
                return;
            band = next_++;
        }
        try {
            (*job_)(*painters_[index], band);
        } catch (...) {
            // An exception leaving a worker thread would end the program, so it is kept for run()
            // to rethrow on the caller.
            std::lock_guard lock(lock_);
            if (!failure_)
                failure_ = std::current_exception();
        }
    }
}

void BandPool::work(size_t index) {
    uint64_t seen = 0;
    std::unique_lock lock(lock_);
    for (;;) {
        start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        // drain() takes this same lock, so holding it here would deadlock.
        lock.unlock();
        drain(index);
        lock.lock();
        if (--busy_ == 0)
            done_.notify_one();
    }
}

void BandPool::run(int count, bool spread, const std::function<void(Painter&, int)>& draw) {
    if (workers_.empty() || count <= 1 || !spread) {
        for (int band = 0; band < count; ++band)
            draw(caller(), band);
        return;
    }
    for (auto& painter : painters_)
        painter->set_concurrent(true);
    {
        std::lock_guard lock(lock_);
        job_ = &draw;
        bands_ = count;
        next_ = 0;
        // Counts workers, not bands: even one that finds no band left must check in before run()
        // may return, because job_ points at the caller's function.
        busy_ = workers_.size();
        failure_ = nullptr;
        ++generation_;
    }
    start_.notify_all();
    drain(0);
    std::unique_lock lock(lock_);
    done_.wait(lock, [&] { return busy_ == 0; });
    job_ = nullptr;
    for (auto& painter : painters_)
        painter->set_concurrent(false);
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

int BandPool::objects_drawn() const {
    int n = 0;
    for (const auto& p : painters_)
        n += p->objects_drawn();
    return n;
}

int BandPool::put_down_straight() const {
    int n = 0;
    for (const auto& p : painters_)
        n += p->put_down_straight();
    return n;
}

void BandPool::reset_counts() {
    for (auto& p : painters_)
        p->reset_count();
}

void BandPool::prune() {
    shared_.prune();
}

}  // namespace engine::detail
