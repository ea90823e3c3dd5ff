// The driver's random runs: events from the random player, the invariants after each, and on a
// failure the line that plays the run again and the script of the events that led to it.
#include <cstdio>

#include "engine/driver.hpp"
#include "engine/files.hpp"
#include "engine/invariants.hpp"
#include "engine/monkey.hpp"

// Being weak, the symbol has a null address when no sanitizer runtime is linked, so it must be
// tested before it is called.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace engine {
namespace {

// A random run being played, for the sanitizers' death callback, which takes no argument: the
// one piece of process-wide state here, set only while a run plays.
struct PlayingRun {
    // The event counts from 1 while playing; 0 means that none has started.
    uint64_t seed = 0, event = 0;
    std::string reproduction, script_path;
    // Points at the list that Driver::monkey keeps adding to, so the callback sees the commands up
    // to the latest one.
    const std::vector<std::string>* lines = nullptr;
};
PlayingRun* playing_run = nullptr;

// With the command line "game", 500 events and seed 7 this gives "game --monkey 500 --seed 7".
std::string reproduction(const std::string& command_line, uint64_t events, uint64_t seed) {
    return command_line + " --monkey " + std::to_string(events) + " --seed " + std::to_string(seed);
}

// Plain stdio: this may run inside a sanitizer's report, where little else is safe.
void write_lines(const std::string& path, const std::vector<std::string>& lines) {
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fputs("# The events of a random run, up to the one that failed.\n", out);
        for (const std::string& line : lines) {
            std::fputs(line.c_str(), out);
            std::fputc('\n', out);
        }
        // Ends the script with a check, so that a replay tests the invariants after the last event
        // too.
        std::fputs("invariants\n", out);
        std::fclose(out);
    }
}

void report_dying_run() {
    const PlayingRun* run = playing_run;
    // The callback stays installed after a run, so it may be called when nothing is being played.
    if (!run)
        return;
    std::fprintf(stderr, "monkey: the sanitizer stopped event %llu of seed %llu\n",
                 static_cast<unsigned long long>(run->event),
                 static_cast<unsigned long long>(run->seed));
    std::fprintf(stderr, "monkey: play it again with: %s\n", run->reproduction.c_str());
    if (run->lines) {
        write_lines(run->script_path, *run->lines);
        std::fprintf(stderr, "monkey: the events that led to it: %s\n", run->script_path.c_str());
    }
}

// Publishes the run for as long as the scope lives. It must be declared after the run it points
// to, so that the pointer is cleared before the run is destroyed, on each way out of the function.
class PlayingRunScope {
  public:
    explicit PlayingRunScope(PlayingRun& run) {
        playing_run = &run;
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(report_dying_run);
    }
    ~PlayingRunScope() { playing_run = nullptr; }
    PlayingRunScope(const PlayingRunScope&) = delete;
    PlayingRunScope& operator=(const PlayingRunScope&) = delete;
};

}  // namespace

int Driver::run_monkey(uint64_t events) {
    const std::string reason = monkey(events);
    if (reason.empty())
        return 0;
    error_ = reason;
    if (on_message)
        on_message(error_);
    return 1;
}

// Starts from a new checker, which remembers no files from an earlier check.
std::string Driver::check_invariants() {
    Invariants invariants(engine_, platform_, monkey_world);
    return invariants.check();
}

std::string Driver::monkey(uint64_t events) {
    Monkey player(engine_, platform_, monkey_world, seed);
    Invariants invariants(engine_, platform_, monkey_world);
    std::vector<std::string> played;
    PlayingRun run{
        seed, 0, reproduction(command_line, events, seed),
        monkey_script.empty() ? "monkey-" + std::to_string(seed) + ".script" : monkey_script,
        &played};
    PlayingRunScope scope(run);
    uint64_t done = 0;
    for (uint64_t n = 1; n <= events && !quit_; ++n) {
        run.event = n;
        std::string failure;
        settle_pictures();
        for (const DriverCommand& command : player.next()) {
            // Recorded before it is executed, so that a command which fails or is stopped by the
            // sanitizer is still the last line of the script.
            played.push_back(command.text);
            if (auto why = execute(command); !why.empty()) {
                failure =
                    "the random player chose \"" + command.text + "\", which cannot be run: " + why;
                break;
            }
        }
        // An exit the game asked for is delivered as a system event. The loop then ends, but this
        // event still goes through the checks below.
        if (failure.empty() && platform_.exit_requested()) {
            engine_.dispatch_system({SystemEventType::exit});
            quit_ = true;
        }
        settle_pictures();
        player.observe();
        if (failure.empty())
            failure = invariants.check();
        done = n;
        if (!failure.empty()) {
            write_lines(run.script_path, played);
            // The line to play again names n, not the full count: a failure at event 37 of 500
            // gives --monkey 37, which stops where this run did.
            return "monkey: event " + std::to_string(n) + " of seed " + std::to_string(seed) +
                   " (\"" + played.back() + "\"): " + failure +
                   "\nmonkey: play it again with: " + reproduction(command_line, n, seed) +
                   "\nmonkey: the events that led to it: " + run.script_path;
        }
    }
    // Reached when no event failed. The count is below the one asked for when the run quit early.
    if (on_report)
        on_report(player.coverage().line(done, seed));
    return {};
}

}  // namespace engine
