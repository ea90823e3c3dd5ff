// The overlay's memory read-outs and the debug-target switches.
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "engine/engine.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_debug.hpp"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its allocator stands in for malloc and keeps the count (the runtime's
// own function; its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace makeover {

namespace {

// The heap in use: the allocator's count of bytes handed out and not yet freed. Native code has
// no garbage collector to run first.
double heap_in_use_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes());
#else
    return double(mallinfo2().uordblks);
#endif
}

std::string local_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    return std::strftime(text, sizeof text, "%c", &local) ? text : "";
}

}  // namespace

void RenderDebug::show_memory_usage() {
    char memory[64], texture[32];
    std::snprintf(memory, sizeof memory, "MEMORY = %.3f KB", heap_in_use_bytes() / 1024);
    std::snprintf(texture, sizeof texture, "%.2f", get_vram_usage_mb());
    console_.print(std::string(memory) + " " + local_date_time() + " TEXTURE = " + texture +
                   " DISPLAY OBJECTS = " + std::to_string(render_.get_all_stage_objects().size()));
}

void RenderDebug::launch_memory_checker(double period_ms) {
    auto& timers = timers_;
    timers.cancel(memory_checker_);
    memory_checker_ = timers.start_for(
        engine::Handle<RenderDebug>(this, life_), period_ms,
        [this](const engine::TimerEvent&) { show_memory_usage(); }, 0);
}

double RenderDebug::get_vram_usage_mb() const {
    const double megabytes = double(renderer_.prepared_bytes()) / 1048576;
    return std::round(megabytes * 100) / 100;
}

// The desktop debug target is the store "none" on Windows; this build has no remote-debugger
// client, so the switch only says so there.
bool RenderDebug::runs_debug_target() const {
    const auto& helper = identity_;
    return helper.store == "none" && (helper.platform == "Win" || helper.platform == "Windows");
}

void RenderDebug::enable_debug() {
    if (runs_debug_target())
        console_.print("render_debug: no remote debugger is built into this target");
}

void RenderDebug::enable_diagnostics() {
    if (runs_debug_target())
        launch_memory_checker(diagnostics_period_ms);
}

}  // namespace makeover
