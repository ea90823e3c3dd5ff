/*
 * Collects jobs, runs them on a pool of threads and reports all failures in one exception. add()
 * and now() change the lists without a lock, so they belong to the thread that prepares the work,
 * before run().
 */
#include "content/jobs.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace content {

void Jobs::add(double size, std::function<void()> job) {
    jobs_.push_back({size, std::move(job)});
}

void Jobs::fail(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        failures_.emplace_back(e.what());
    } catch (...) {
        failures_.emplace_back("a job failed");
    }
}

void Jobs::now(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        fail(std::current_exception());
    }
}

void Jobs::run() {
    std::stable_sort(jobs_.begin(), jobs_.end(),
                     [](const Job& a, const Job& b) { return a.size > b.size; });
    // hardware_concurrency() may return 0 when the count is unknown; one lane is the least that
    // gets the jobs done.
    const unsigned lanes = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::vector<std::thread> threads;
    for (unsigned lane = 0; lane < lanes; ++lane)
        threads.emplace_back([&] {
            // The atomic counter gives each index to one lane only, and a lane stops at its first
            // index past the end.
            for (size_t i = next++; i < jobs_.size(); i = next++) {
                try {
                    jobs_[i].run();
                } catch (...) {
                    std::lock_guard lock(failing);
                    fail(std::current_exception());
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    jobs_.clear();
    std::string all;
    // Emptying the list here means a later run() doesn't report these failures again.
    for (const std::string& f : std::exchange(failures_, {}))
        all += (all.empty() ? "" : "\n") + f;
    if (!all.empty())
        throw std::runtime_error(all);
}

}  // namespace content
