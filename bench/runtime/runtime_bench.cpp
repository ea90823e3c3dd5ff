// Per-frame costs of the runtime: touch dispatch through a scene-sized tree, timers, tweens.
#include <benchmark/benchmark.h>

#include "engine/input.hpp"
#include "engine/timers.hpp"
#include "engine/tweens.hpp"

namespace engine {
namespace {

// A stage of `groups` groups with 20 squares each, every square listening.
void fill(Stage& stage, int groups) {
    for (int g = 0; g < groups; ++g) {
        auto* group = stage.add<Group>();
        for (int i = 0; i < 20; ++i) {
            auto* r = group->add<Rect>(30, 30);
            // Groups form rows 30 units apart and squares columns 20 apart, so 30-unit squares
            // overlap their neighbours: square 3 of group 2 is placed at 60, 60.
            r->set_position(20.0 * i, 30.0 * g);
            r->on_touch = [](const TouchEvent&) { return false; };
        }
    }
}

void BM_TouchMovedThroughTree(benchmark::State& state) {
    Stage stage;
    fill(stage, static_cast<int>(state.range(0)));
    Input input(stage);
    // The touch has to begin before it can move; the timed events continue the same touch id, 1,
    // at an unchanged point.
    input.touch(TouchPhase::began, 200, 200, 1, 0);
    double t = 0;
    for (auto _ : state)
        input.touch(TouchPhase::moved, 200, 200, 1, t += 16);
    // Counts squares, not events: with 50 groups each event stands for 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_TouchMovedThroughTree)->Arg(10)->Arg(50);

void BM_TimersUpdate(benchmark::State& state) {
    Timers timers;
    for (int i = 0; i < state.range(0); ++i)
        timers.start(
            1, [](const TimerEvent&) {}, 0);
    double t = 0;
    for (auto _ : state)
        timers.update(t += 16);
}
BENCHMARK(BM_TimersUpdate)->Arg(100)->Arg(1000);

void BM_TweensUpdate(benchmark::State& state) {
    Stage stage;
    Tweens tweens;
    for (int i = 0; i < state.range(0); ++i)
        tweens.to(*stage.add<Rect>(10, 10), {.x = 100.0, .alpha = 0.5}, {.time = 1e12});
    double t = 0;
    for (auto _ : state)
        tweens.update(t += 16);
}
BENCHMARK(BM_TweensUpdate)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace engine
BENCHMARK_MAIN();
