// The content generator writing the whole resource directory, as the build runs it: wall time,
// the CPU it used (percent of one core) and its peak resident size. With
// MAKEOVER_PEER_CONTENT_GEN naming another build's content_gen (the one before a change), that
// one runs beside it in the same run:
//   MAKEOVER_PEER_CONTENT_GEN=../before/build/content/content_gen build/bench/bench_content
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Each iteration starts the generator as a child process, waits for it to exit and reports the
// measured time to the benchmark library by hand. Both registered benchmarks go through the same
// path and differ only in the program they start, which inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Generated {
    bool ok = false;
    double wall_s = 0, cpu_s = 0, peak_rss_mb = 0;
};

// The result keeps ok false when the spawn, the wait or the child itself fails; the temporary
// directory is removed either way.
Generated generate(const std::string& program) {
    std::string pattern = (fs::temp_directory_path() / "makeover-content-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const std::string out = (dir / "resources").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--out"),
                            const_cast<char*>(out.c_str()), nullptr};
    Generated g;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    // posix_spawn does no PATH search, so program must be a path. wait4 gives the usage of this
    // one child, so an earlier run's peak can't leak into a later one.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 &&
        ::wait4(pid, &status, 0, &usage) == pid) {
        g.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        g.cpu_s = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        // Linux gives ru_maxrss in KiB: 204800 becomes 200.
        g.peak_rss_mb = double(usage.ru_maxrss) / 1024;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return g;
}

void run(benchmark::State& state, const std::string& program) {
    Generated g;
    for (auto _ : state) {
        g = generate(program);
        if (!g.ok) {
            state.SkipWithError("content_gen failed");
            // Returning here also skips the division below, where wall_s is 0 if the child never
            // started.
            return;
        }
        state.SetIterationTime(g.wall_s);
    }
    // Both counters describe the last iteration, not a mean. 3 CPU seconds in 2 wall seconds give
    // 150.
    state.counters["cpu_percent"] = 100 * g.cpu_s / g.wall_s;
    state.counters["peak_rss_mb"] = g.peak_rss_mb;
}

}  // namespace

int main(int argc, char** argv) {
    const auto add = [](const char* name, std::string program) {
        benchmark::RegisterBenchmark(name, run, std::move(program))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    add("BM_ContentGen", MAKEOVER_CONTENT_GEN);
    if (const char* peer = std::getenv("MAKEOVER_PEER_CONTENT_GEN"))
        add("BM_ContentGen_Peer", peer);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
