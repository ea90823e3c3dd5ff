// The asset service's picture decoders: a few worker threads that decode picture files ahead of
// the frame that first draws them. A job is handed over on the event thread only (take()); one
// the event thread needs before a worker reached it is decoded there and then, and one nobody
// holds any more is skipped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/display.hpp"
#include "engine/raster.hpp"

namespace engine::detail {

class DecodeJob : public PendingPicture {
  public:
    // `settle` runs on the event thread once the result is known (the first take() or
    // settle_if_done() after it).
    // The picture comes with its copy for being shown at width x height device pixels.
    using Settle = std::function<void(const DecodeJob&, const DecodeResult&, const Pixels&)>;
    // Where the picture comes from when not from the file at `path` (a save still waiting).
    using Read = std::function<DecodeResult(DecodeFit)>;
    DecodeJob(std::string path, DecodeFit fit, double width, double height, Settle settle,
              Read read = {});
    // Decodes the file unless another thread started on it already; answers whether it did.
    bool run();
    // The pixels, decoding or waiting for them first when needed.
    Pixels take() override;
    bool ready() const override;
    // Settles a finished job; answers whether it is finished.
    bool settle_if_done();

  private:
    enum class State { queued, running, finished };
    void settle();
    const std::string path_;
    const DecodeFit fit_;
    const double width_, height_;
    Settle on_settle_;
    const Read read_;
    mutable std::mutex lock_;
    std::condition_variable finished_;
    State state_ = State::queued;
    DecodeResult result_;
    std::shared_ptr<const Raster> shown_;
    bool settled_ = false;  // event thread only
};

class DecodePool {
  public:
    explicit DecodePool(int threads) : threads_(std::max(1, threads)) {}
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Queues the job; the threads start with the first one.
    void submit(const std::shared_ptr<DecodeJob>& job);

  private:
    void work();
    const int threads_;
    std::vector<std::thread> workers_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<DecodeJob>> queue_;
    bool stopping_ = false;
};

}  // namespace engine::detail
