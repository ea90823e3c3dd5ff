#include "decode_pool.hpp"

#include <utility>

#include "picture_cache.hpp"

namespace engine::detail {

namespace {
// Pictures smaller than this keep their decoded raster beside the copy for their shown size.
constexpr size_t both_kept = size_t(256) << 10;
}  // namespace

DecodeJob::DecodeJob(std::string path, DecodeFit fit, double width, double height, Settle settle,
                     Read read)
    : path_(std::move(path)),
      fit_(fit),
      width_(width),
      height_(height),
      on_settle_(std::move(settle)),
      read_(std::move(read)) {}

bool DecodeJob::run() {
    {
        std::lock_guard lock(lock_);
        if (state_ != State::queued)
            return false;
        state_ = State::running;
    }
    DecodeResult result = read_ ? read_(fit_) : decode_image_file(path_, fit_);
    std::shared_ptr<const Raster> shown;
    if (result.raster && width_ >= 1 && height_ >= 1 &&
        !shown_pixel_for_pixel(
            Affine::scaling(width_ / result.raster->width(), height_ / result.raster->height()),
            result.raster->width(), result.raster->height()))
        shown = shown_size_copy(*result.raster, width_, height_);
    // A large picture keeps only its copy for the size it is shown at: resized later it is
    // resampled from that copy, a little softer than from the file, where keeping both would
    // double the memory of every large picture on screen (backdrops, the models).
    if (shown && size_t(result.raster->stride()) * size_t(result.raster->height()) >= both_kept)
        result.raster = std::exchange(shown, nullptr);
    {
        std::lock_guard lock(lock_);
        result_ = std::move(result);
        shown_ = std::move(shown);
        state_ = State::finished;
    }
    finished_.notify_all();
    return true;
}

Pixels DecodeJob::take() {
    if (!run()) {
        std::unique_lock lock(lock_);
        finished_.wait(lock, [this] { return state_ == State::finished; });
    }
    settle();
    return {result_.raster, shown_};
}

bool DecodeJob::ready() const {
    std::lock_guard lock(lock_);
    return state_ == State::finished;
}

bool DecodeJob::settle_if_done() {
    {
        std::lock_guard lock(lock_);
        if (state_ != State::finished)
            return false;
    }
    settle();
    return true;
}

void DecodeJob::settle() {
    if (std::exchange(settled_, true))
        return;
    if (on_settle_)
        on_settle_(*this, result_, Pixels{result_.raster, shown_});
    on_settle_ = nullptr;
}

DecodePool::~DecodePool() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void DecodePool::submit(const std::shared_ptr<DecodeJob>& job) {
    {
        std::lock_guard lock(lock_);
        queue_.push_back(job);
        if (workers_.empty())
            for (int i = 0; i < threads_; ++i)
                workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void DecodePool::work() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = queue_.front().lock();
            queue_.pop_front();
        }
        if (job)
            job->run();
    }
}

}  // namespace engine::detail
