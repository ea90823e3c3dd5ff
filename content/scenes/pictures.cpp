#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/generators.hpp"
#include "content/scenes/writers.hpp"

namespace content {

// The scenes write disjoint files, so they run side by side; a failing writer is reported and
// fails the whole run.
void generate_pictures(const std::string& out_dir) {
    using Writer = void (*)(const std::string&);
    const std::vector<Writer> writers{write_makeup, write_spa,  write_dressup, write_home,
                                      write_show,   write_misc, write_social,  write_brushes};
    const unsigned lanes = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::exception_ptr> errors(writers.size());
    std::vector<std::thread> threads;
    std::atomic<std::size_t> next{0};
    for (unsigned lane = 0; lane < lanes; ++lane) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < writers.size(); i = next++) {
                try {
                    writers[i](out_dir);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

}  // namespace content
