/*
 * Writes PNG files and removes files in order, on one worker thread or, without it, within the
 * call itself. A job stays queued until its file work is over, so pending() can answer for a path
 * whose file is not up to date yet. Results gather in done_ until poll() hands them to their
 * callbacks on the calling thread. The mutex guards the queue, the results and the stop flag, and
 * is not held while encoding or writing.
 */
#include "engine/file_saves.hpp"

#include <filesystem>
#include <utility>

#include "engine/files.hpp"

namespace engine {

struct FileSaves::Job {
    std::string path;
    std::shared_ptr<const Raster> raster;  // null: a removal
    Done done;
    bool in_background = false;  // encoded on one thread, leaving the other cores to the frames
    std::once_flag encoding;
    std::shared_ptr<const std::string> png;  // set once, by whoever needs the bytes first
};

FileSaves::FileSaves(bool background) {
    if (background)
        worker_ = std::thread([this] { run(); });
}

FileSaves::~FileSaves() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();  // the worker empties the queue before it ends
}

void FileSaves::queue(std::shared_ptr<Job> job) {
    if (!worker_.joinable()) {
        carry_out(*job);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void FileSaves::save_png(std::shared_ptr<const Raster> raster, std::string path, Done done) {
    // A null raster in a job means a removal, so it must not get that far; this failure is
    // reported at once, not through poll().
    if (!raster) {
        if (done)
            done(false);
        return;
    }
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->raster = std::move(raster);
    job->in_background = worker_.joinable();
    job->done = std::move(done);
    queue(std::move(job));
}

void FileSaves::remove(std::string path) {
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    queue(std::move(job));
}

std::shared_ptr<const std::string> FileSaves::encoded(Job& job) {
    // The worker and a Pending holder may both ask: the second waits for the first, and a failed
    // encoding stays null without another try.
    std::call_once(job.encoding, [&job] {
        std::optional<std::string> bytes = encode_png(*job.raster, job.in_background);
        job.png = bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
    });
    return job.png;
}

std::optional<FileSaves::Pending> FileSaves::pending(const std::string& path) {
    std::shared_ptr<Job> last;
    {
        std::lock_guard lock(mutex_);
        // Newest first: after a save and then a removal of one path, the removal answers.
        for (auto it = queue_.rbegin(); it != queue_.rend() && !last; ++it)
            if ((*it)->path == path)
                last = *it;
    }
    if (!last)
        return std::nullopt;
    return Pending(std::move(last));
}

bool FileSaves::Pending::removed() const {
    return !job_->raster;
}

const std::shared_ptr<const Raster>& FileSaves::Pending::raster() const {
    return job_->raster;
}

std::shared_ptr<const std::string> FileSaves::Pending::png() const {
    return job_->raster ? encoded(*job_) : nullptr;
}

void FileSaves::carry_out(Job& job) {
    bool written = true;
    if (job.raster) {
        const auto png = encoded(job);
        written = png && write_file_atomically(job.path, *png);
    } else {
        std::error_code ec;
        std::filesystem::remove(job.path, ec);
    }
    std::lock_guard lock(mutex_);
    if (job.done)
        done_.emplace_back(std::move(job.done), written);
}

void FileSaves::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            idle_.notify_all();
            return;
        }
        // Popped only after carry_out(), so pending() still finds the job and finish() still waits
        // for it while the lock is open.
        const std::shared_ptr<Job> job = queue_.front();
        lock.unlock();
        carry_out(*job);
        lock.lock();
        queue_.pop_front();
        if (queue_.empty())
            idle_.notify_all();
    }
}

void FileSaves::finish() {
    std::unique_lock lock(mutex_);
    // Results are stored before the job is popped, so a poll() after this finds them.
    idle_.wait(lock, [this] { return queue_.empty(); });
}

void FileSaves::poll() {
    std::vector<std::pair<Done, bool>> done;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the callbacks run unlocked and may queue further saves.
        done.swap(done_);
    }
    for (auto& [call, written] : done)
        call(written);
}

}  // namespace engine
