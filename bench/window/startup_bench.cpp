// Start-up of the game in a window, as its executable starts it: the desktop services (audio
// device, curl), the engine, the game and its start-up, the window, up to the first frame shown
// in it. Once with the system's own audio (on a machine without a sound card no device opens)
// and once with SDL's dummy audio device, which always opens. Needs an X display:
//   xvfb-run -a build/bench/bench_window
// Every run after the process's first finds fonts and libraries loaded; the first run's time is
// the counter first_ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Milliseconds from building the services to the first frame shown, in a fresh temporary folder.
double start_once() {
    std::string pattern = (fs::temp_directory_path() / "makeover-start-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    std::optional<double> shown_ms;
    {
        const auto start = Clock::now();
        const auto build = makeover::BuildConfig::compiled();
        engine::DesktopPaths paths{(dir / "cache").string(), (dir / "photos").string()};
        engine::EngineOptions options;
        options.screen = makeover::Config::make_screen(720, 1280);
        options.resource_dir = MAKEOVER_RESOURCE_DIR;
        options.temp_dir = paths.temp_dir;
        options.seed = 7;
        options.decode_ahead = true;
        engine::SystemInfo info;
        info.package_name = build.package_name;
        info.target_store = build.target_store;
        info.version = build.version;
        info.app_name = build.app_name;
        engine::Engine engine(std::move(options), engine::make_desktop_services(info, paths));
        auto* desktop = engine::desktop_platform(engine);
        desktop->attach(engine);
        makeover::App app(engine, build);
        app.start();
        engine::DesktopRunOptions run;
        run.title = build.app_name;
        run.max_frames = 1;
        run.on_presented = [&](int) {
            shown_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        engine::run_desktop(engine, *desktop, run);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return shown_ms.value_or(-1);
}

void first_frame(benchmark::State& state, const char* audio_driver) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display (run under xvfb-run -a)");
        return;
    }
    if (audio_driver)
        ::setenv("SDL_AUDIODRIVER", audio_driver, 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    double first = -1;
    for (auto _ : state) {
        const double ms = start_once();
        if (ms < 0) {
            state.SkipWithError("no frame was shown");
            break;
        }
        if (first < 0)
            first = ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_ms"] = first;
    ::unsetenv("SDL_AUDIODRIVER");
}

void BM_FirstFrame_SystemAudio(benchmark::State& state) {
    first_frame(state, nullptr);
}
void BM_FirstFrame_DummyAudioDevice(benchmark::State& state) {
    first_frame(state, "dummy");
}
BENCHMARK(BM_FirstFrame_SystemAudio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_FirstFrame_DummyAudioDevice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
