// The generator's work as independent jobs: every picture file (each variant of each picture) and
// every sound is a job of its own, handed over by the writers and run side by side on every core
// once all of them have been through. Each job writes files no other job writes, so the order
// they run in changes no byte of the output.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace content {

class Jobs {
  public:
    // A job and roughly how much work it is (pixels to paint): larger ones start first, so that
    // the last to finish is a small one.
    void add(double size, std::function<void()> job);
    // Runs `step` at once, keeping its failure for run() to report while the other steps go on.
    void now(const std::function<void()>& step);
    // Runs every job added, on every core; throws, once all are done, with every failure.
    void run();

  private:
    struct Job {
        double size;
        std::function<void()> run;
    };
    void fail(std::exception_ptr failure);
    std::vector<Job> jobs_;
    std::vector<std::string> failures_;
};

}  // namespace content
