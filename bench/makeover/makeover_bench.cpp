// What a child sees: the test suite's whole scripted makeover (home, spa, makeup, dress-up and
// show for each of the three models), headless at 1080 x 1920 with every frame drawn and
// pictures decoded ahead as on a device: as fast as the frames come on 1, 2 and 4 band threads,
// and at 60 frames a second of real time, as a device shows them (there a scene's fade gives its
// pictures' decoding the time it gives on a phone). The ad network answers with errors, as in the
// test, so every ad break goes straight on. The script's screenshots and dumps are left out: they
// measure file writing, not the game. Beside it on one band thread, the same with the pictures
// the game saves (the made-up head, the painted layers, the dressed model) encoded and written
// where the taps ask for them, as before they were saved in the background.
//
// Counters: frames drawn; render time of a frame and the whole frame step (input, update and
// drawing, from the end of the frame before), p50/p95/p99/max in ms; frames over 16.7 ms; the
// peak of the pictures' memory (decoded and prepared) and the process's peak resident size
// during the run (Linux resets the peak for each run). The wall time is the whole playthrough.
// With MAKEOVER_BENCH_SLOW_FRAMES=1 the frames over 16.7 ms are listed on standard error, each
// with the scene on screen, the script's line and what the frame redrew.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "engine/engine.hpp"
#include "engine/frame_stats.hpp"
#include "engine/headless.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"

namespace {

namespace fs = std::filesystem;

std::string makeover_script() {
    // The test suite's script, found from this file's place in the source tree.
    const fs::path source_root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(source_root / "tests/game/scenes/makeover.script");
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screenshot ", 0) != 0 && line.rfind("dump ", 0) != 0)
            kept << line << '\n';
    return kept.str();
}

// The peak resident size starts again from the present one (Linux: /proc/self/clear_refs).
void reset_peak_rss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peak_rss_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The generated resources with every emitter file at the parser's extreme clamp (the largest
// pool) and with long lives: links to the real files, the emitter files rewritten.
class ExtremeEmitterResources {
  public:
    ExtremeEmitterResources() {
        std::string pattern = (fs::temp_directory_path() / "makeover-extreme-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        const fs::path real = MAKEOVER_RESOURCE_DIR;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "particle_effects")
                fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename());
        fs::create_directory(dir_ / "particle_effects");
        for (const auto& entry : fs::directory_iterator(real / "particle_effects")) {
            const fs::path to = dir_ / "particle_effects" / entry.path().filename();
            if (entry.path().extension() != ".json") {
                fs::create_symlink(entry.path(), to);
                continue;
            }
            auto params = nlohmann::json::parse(std::ifstream(entry.path()));
            params["maxParticles"] = 100000;
            params["particleLifespan"] = 5;
            std::ofstream(to) << params.dump();
        }
    }
    ~ExtremeEmitterResources() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }

  private:
    fs::path dir_;
};

struct Played {
    int status = 1;
    engine::FrameStats::Summary frames;
    std::vector<engine::FrameStats::SlowFrame> slow;
};

// One fresh game in its own temporary directory.
// `budgeted`: within the engine's particle budget, else with as many particles as the files ask
// for.
// `saves_in_background`: pictures saved on the engine's worker, else on the event thread.
Played play(const std::string& script, int band_threads, bool at_frame_rate,
            const std::string& resources = MAKEOVER_RESOURCE_DIR, bool budgeted = true,
            bool saves_in_background = true) {
    std::string pattern = (fs::temp_directory_path() / "makeover-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    Played played;
    {
        engine::EngineOptions options;
        options.screen = makeover::Config::make_screen(1080, 1920);
        options.resource_dir = resources;
        options.temp_dir = dir.string();
        options.seed = 7;
        options.decode_ahead = true;  // as on a device
        options.save_in_background = saves_in_background;
        engine::SystemInfo info{"", "google", "1.0-free", "bench-device", "Linux", "Bench"};
        engine::Engine engine(std::move(options), engine::make_headless_services(info));
        engine.console().set_output([](const std::string&) {});
        if (!budgeted)
            engine.particles().budget = {SIZE_MAX, 1e300};
        engine.renderer().set_band_threads(band_threads);
        auto build = makeover::BuildConfig::compiled();
        build.simulated_ads = "error";
        makeover::App app(engine, build);
        engine::Driver driver(engine, *engine::headless_platform(engine));
        driver.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
        driver.set_draw_frames(true, at_frame_rate);
        app.start();
        played.status = driver.run_script(script);
        played.frames = driver.frame_stats().summary();
        played.slow = driver.frame_stats().slow_frames();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return played;
}

void drawn_makeover(benchmark::State& state, bool at_frame_rate, bool saves_in_background = true) {
    const std::string script = makeover_script();
    Played played;
    reset_peak_rss();
    for (auto _ : state) {
        played = play(script, int(state.range(0)), at_frame_rate, MAKEOVER_RESOURCE_DIR, true,
                      saves_in_background);
        if (played.status != 0)
            state.SkipWithError("the makeover script failed");
    }
    // MAKEOVER_BENCH_SLOW_FRAMES=1 lists the frames over budget and what they showed.
    if (const char* list = std::getenv("MAKEOVER_BENCH_SLOW_FRAMES"); list && *list == '1')
        for (const auto& slow : played.slow)
            std::fprintf(stderr, "frame %zu: step %.2f ms, render %.2f ms: %s\n", slow.frame,
                         slow.step_ms, slow.render_ms, slow.on_screen.c_str());
    const auto& f = played.frames;
    state.counters["frames"] = double(f.frames);
    state.counters["render_p50"] = f.render_ms.p50;
    state.counters["render_p95"] = f.render_ms.p95;
    state.counters["render_p99"] = f.render_ms.p99;
    state.counters["render_max"] = f.render_ms.max;
    state.counters["step_p50"] = f.step_ms.p50;
    state.counters["step_p95"] = f.step_ms.p95;
    state.counters["step_p99"] = f.step_ms.p99;
    state.counters["step_max"] = f.step_ms.max;
    state.counters["over_16.7ms"] = double(f.over_budget);
    state.counters["pictures_mb"] = double(f.peak_picture_bytes) / (1 << 20);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

void BM_DrawnMakeover(benchmark::State& state) {
    drawn_makeover(state, false);
}
void BM_DrawnMakeoverAt60Hz(benchmark::State& state) {
    drawn_makeover(state, true);
}
// Beside the first: the pictures saved where the taps ask for them, as before they were saved in
// the background.
void BM_DrawnMakeoverSavedInPlace(benchmark::State& state) {
    drawn_makeover(state, false, false);
}
BENCHMARK(BM_DrawnMakeover)
    ->ArgName("band_threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_DrawnMakeoverSavedInPlace)
    ->ArgName("band_threads")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_DrawnMakeoverAt60Hz)
    ->ArgName("band_threads")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same drawn makeover with every emitter file at the extreme clamp, without and within the
// particle budget.
void BM_DrawnMakeoverExtremeEmitters(benchmark::State& state) {
    const std::string script = makeover_script();
    const ExtremeEmitterResources resources;
    for (auto _ : state)
        if (play(script, 4, false, resources.path(), state.range(0) != 0).status != 0)
            state.SkipWithError("the makeover script failed");
}
BENCHMARK(BM_DrawnMakeoverExtremeEmitters)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("budget")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
