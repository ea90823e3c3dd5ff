/*
 * Runs the scene writers on a small pool of threads, which claim work by index from one shared
 * atomic counter. A failure is kept in the slot of its writer, so one broken scene does not stop
 * the others. Once the threads are joined, the slots are read in list order and their messages
 * become one exception.
 */
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content/generators.hpp"
#include "content/scenes/writers.hpp"

namespace content {

// The scenes write disjoint files, so they run side by side; every failing writer is reported and
// fails the whole run.
void generate_pictures(const Site& site) {
    using Writer = void (*)(const Site&);
    const std::vector<Writer> writers{write_makeup, write_spa,  write_dressup, write_home,
                                      write_show,   write_misc, write_social,  write_brushes};
    // hardware_concurrency may return 0 when the count is unknown; that still gives 2 lanes, and
    // 16 cores give 4.
    const unsigned lanes = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::exception_ptr> errors(writers.size());
    std::vector<std::thread> threads;
    std::atomic<std::size_t> next{0};
    for (unsigned lane = 0; lane < lanes; ++lane) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < writers.size(); i = next++) {
                try {
                    writers[i](site);
                } catch (...) {
                    // An exception leaving a thread's function would end the program. No lock is
                    // needed, as each index is claimed by one lane.
                    errors[i] = std::current_exception();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::string failures;
    for (const std::exception_ptr& e : errors) {
        try {
            if (e)
                std::rethrow_exception(e);
        } catch (const std::exception& failure) {
            failures += (failures.empty() ? "" : "\n") + std::string(failure.what());
        } catch (...) {
            failures += (failures.empty() ? "" : "\n") + std::string("a writer failed");
        }
    }
    if (!failures.empty())
        throw std::runtime_error(failures);
}

}  // namespace content
