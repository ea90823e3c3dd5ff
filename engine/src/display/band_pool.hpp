// A small pool of threads inside the renderer that draw the independent bands of one frame. The
// calling thread draws bands too, and run() returns only once every band is drawn, so nothing
// outside the renderer ever sees a second thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "painter.hpp"

namespace engine::detail {

class BandPool {
  public:
    explicit BandPool(PaintShared& shared);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Threads drawing bands, the caller's included (at least 1).
    void set_threads(int count);
    int threads() const { return int(painters_.size()); }
    // The caller's painter (canvases, captures, small frames).
    Painter& caller() { return *painters_[0]; }
    // Calls draw(painter, band) for bands 0..count-1: spread over every thread of the pool, or
    // all on the caller.
    void run(int count, bool spread, const std::function<void(Painter&, int)>& draw);
    // Sums and housekeeping over every thread's painter.
    int objects_drawn() const;
    int put_down_straight() const;
    void reset_counts();
    void prune();

  private:
    void work(size_t index);
    void drain(size_t index);
    void stop();

    PaintShared& shared_;
    std::vector<std::unique_ptr<Painter>> painters_;
    std::vector<std::thread> workers_;
    std::mutex lock_;
    std::condition_variable start_, done_;
    const std::function<void(Painter&, int)>* job_ = nullptr;
    int bands_ = 0, next_ = 0;
    size_t busy_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

}  // namespace engine::detail
