// The whole scripted makeover, headless at 1080 x 1920: home, spa, makeup, dress-up and show for
// each of the three models, frames drawn as the script's waits pass. The script's screenshots and
// dumps are left out: they measure file writing, not the game. The peak resident size of the
// process is reported as a counter.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/driver.hpp"
#include "engine/engine.hpp"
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

double peak_rss_mb() {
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

// One fresh game per run, in its own temporary directory; `budgeted`: within the engine's
// particle budget, else with as many particles as the files ask for.
int play(const std::string& script, const std::string& resources = MAKEOVER_RESOURCE_DIR,
         bool budgeted = true) {
    std::string pattern = (fs::temp_directory_path() / "makeover-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    int status = 1;
    {
        engine::EngineOptions options;
        options.screen = makeover::Config::make_screen(1080, 1920);
        options.resource_dir = resources;
        options.temp_dir = dir.string();
        options.seed = 7;
        engine::SystemInfo info{"", "google", "1.0-free", "bench-device", "Linux", "Bench"};
        engine::Engine engine(std::move(options), engine::make_headless_services(info));
        engine.console().set_output([](const std::string&) {});
        if (!budgeted)
            engine.particles().budget = {SIZE_MAX, 1e300};
        // As in the makeover's test: the ad network answers with errors, so every ad break
        // goes straight on and the script's taps find the scene they were written for.
        makeover::BuildConfig build = makeover::BuildConfig::compiled();
        build.simulated_ads = "error";
        makeover::App app(engine, build);
        engine::Driver driver(engine, *engine::headless_platform(engine));
        driver.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
        app.start();
        status = driver.run_script(script);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}

void BM_ScriptedMakeover(benchmark::State& state) {
    const std::string script = makeover_script();
    for (auto _ : state)
        if (play(script) != 0)
            state.SkipWithError("the makeover script failed");
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ScriptedMakeover)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The same makeover with every emitter file at the extreme clamp, without and within the
// particle budget.
void BM_ScriptedMakeoverExtremeEmitters(benchmark::State& state) {
    const std::string script = makeover_script();
    const ExtremeEmitterResources resources;
    for (auto _ : state)
        if (play(script, resources.path(), state.range(0) != 0) != 0)
            state.SkipWithError("the makeover script failed");
}
BENCHMARK(BM_ScriptedMakeoverExtremeEmitters)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("budget")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
