// Pictures saved and files removed in the background: one worker thread carries out the jobs in
// the order they were asked for, so that a tap that saves a picture costs the frame neither the
// PNG encoding nor the disk's sync. Each save replaces its file atomically (files.hpp) exactly as
// write_png does. A read of a file whose jobs still wait must see what they will leave: Assets
// asks pending() and decodes the picture from memory. A suspend or the exit waits for them all
// (finish()), and so does the destructor.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/raster.hpp"

namespace engine {

class FileSaves {
  public:
    // Called on the event thread by poll() with whether the file was written.
    using Done = std::function<void(bool written)>;

    // Not in the background, each job is carried out where it is asked for (its completion
    // still comes through poll()).
    explicit FileSaves(bool background = true);
    ~FileSaves();
    FileSaves(const FileSaves&) = delete;
    FileSaves& operator=(const FileSaves&) = delete;

    // Replaces `path` with `raster` as a PNG file, after every job asked for before.
    void save_png(std::shared_ptr<const Raster> raster, std::string path, Done done = {});
    // Deletes `path` (nothing when it is missing), after every job asked for before.
    void remove(std::string path);

  private:
    struct Job;

  public:
    // What the file will be once its waiting jobs are done: removed, or its last save's bytes.
    class Pending {
      public:
        bool removed() const;
        // The PNG bytes (null when removed or not encodable); any thread. Encoded by the caller
        // when the worker has not come to them yet.
        std::shared_ptr<const std::string> png() const;
        // The picture to be saved (null when removed).
        const std::shared_ptr<const Raster>& raster() const;

      private:
        friend class FileSaves;
        explicit Pending(std::shared_ptr<Job> job) : job_(std::move(job)) {}
        std::shared_ptr<Job> job_;
    };
    // nullopt when no job for `path` is waiting: the disk holds the file as it stays.
    std::optional<Pending> pending(const std::string& path);

    // Blocks until every job asked for so far is on the disk.
    void finish();
    // Event thread, every frame: calls the completions of the jobs done.
    void poll();

  private:
    void run();
    void queue(std::shared_ptr<Job> job);
    static std::shared_ptr<const std::string> encoded(Job& job);
    void carry_out(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<Job>> queue_;  // the front one is being carried out
    std::vector<std::pair<Done, bool>> done_;
    bool stopping_ = false;
    std::thread worker_;  // started last; none when not in the background
};

}  // namespace engine
