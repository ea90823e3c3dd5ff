// The automation driver: runs a script of commands, one per line, against an engine whose
// platform records its native dialogs. Coordinates are content units, times milliseconds.
//
//   wait MS | touch PHASE X Y | tap X Y | drag X1 Y1 X2 Y2 MS | tap-key KEY
//   drag-key KEY X2 Y2 MS | goto SCENE | key NAME | suspend | resume | exit | alert N
//   type TEXT | type-json "TEXT" | network-settle MS | close-ad | screenshot FILE | dump FILE |
//   quit | monkey EVENTS | invariants
//
// `type` takes the rest of the line as it stands; `type-json` one JSON string, for control
// characters. Blank lines and lines starting with # are skipped. The whole script is read
// before anything runs, so a malformed line stops it before its first command.
//
// `monkey EVENTS` plays that many seeded random events (monkey.hpp), checking the invariants
// (invariants.hpp) after each; `invariants` checks them once. A run that breaks one stops with
// the event, the seed and a line that plays it again, and writes the events it played as a
// script that leads to the failure.
//
// Headless runs draw no frames unless asked (set_draw_frames): then every frame is drawn and
// timed (frame_stats; the dump's "frame_stats"), as fast as they come or, as a device shows them,
// one every 1/60 s of real time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/frame_stats.hpp"
#include "engine/headless.hpp"
#include "engine/monkey_world.hpp"

namespace engine {

struct DriverCommand {
    int line = 0;      // 1-based line number in the script
    std::string text;  // the line as written
    std::string name;  // "wait", "tap", ...
    std::vector<double> numbers;
    std::string word;  // touch phase, key, scene, file name or typed text
};

struct DriverParse {
    std::vector<DriverCommand> commands;
    std::string error;  // empty when every line was understood
};

DriverParse parse_driver_script(std::string_view script);

class Driver {
  public:
    Driver(Engine& engine, HeadlessPlatform& platform);

    // 0 when the script ran to its end or to `quit`; 1 after a line that could not be run
    // (message through on_message, also kept in error()).
    int run_file(const std::string& path);
    int run_script(std::string_view script);
    // `monkey EVENTS` as a whole run: 0 when every event kept the invariants.
    int run_monkey(uint64_t events);
    const std::string& error() const { return error_; }
    bool quit() const { return quit_; }
    // Ends the run after the command being run (the window was closed).
    void stop() { quit_ = true; }

    // The state object that `dump` writes.
    nlohmann::ordered_json dump_state();

    // Draws every frame the script advances, timing each one; `at_frame_rate` starts each frame
    // a sixtieth of a second after the one before, as a device does.
    void set_draw_frames(bool draw, bool at_frame_rate = false) {
        draw_frames_ = draw;
        at_frame_rate_ = draw && at_frame_rate;
    }
    bool draws_frames() const { return draw_frames_; }
    const FrameStats& frame_stats() const { return frame_stats_; }

    // `goto SCENE`, for a registered scene: the game goes there with its usual fade. Without a
    // hook the scene is entered without an effect.
    std::function<void(const std::string& scene)> on_goto;
    // Fills the game's sections of a dump: identity, state, sounds, analytics.
    std::function<void(nlohmann::ordered_json&)> on_dump;
    // `close-ad`: closes the full-screen ad on screen as its close button would; answers why it
    // cannot (empty when it did). Without a hook the command fails.
    std::function<std::string()> on_close_ad;
    // After every frame the driver advances (a window presents it); null in headless runs.
    std::function<void()> on_frame;
    // Error messages; the default writes them to standard error.
    std::function<void(const std::string&)> on_message;
    // Reports of a random run (its coverage line); the default writes them to standard output.
    std::function<void(const std::string&)> on_report;

    // What the random player and the checks know of the game.
    MonkeyWorld monkey_world;
    // The random player's seed, and the run's options less --monkey, --seed and --script, for
    // the line that plays a failing run again.
    uint64_t seed = 1;
    std::string command_line = "makeover --headless";
    // Where a failing random run writes the events it played (empty: "monkey-SEED.script").
    std::string monkey_script;

  private:
    int fail(const DriverCommand& command, const std::string& reason);
    // Empty on success, else why the command could not be run.
    std::string execute(const DriverCommand& command);
    std::string touch_key(const DriverCommand& command);
    std::string settle_network(double ms);
    std::string monkey(uint64_t events);
    std::string check_invariants();
    void settle_pictures();
    void frame();
    void advance(double ms);
    // A frame's step runs from the end of the frame before; writing files and waiting for the
    // network are no part of one.
    void restart_step_clock() { step_start_ = std::chrono::steady_clock::now(); }
    void send_touch(TouchPhase phase, double x, double y);
    void tap(double x, double y);
    void drag(double x1, double y1, double x2, double y2, double ms);

    Engine& engine_;
    HeadlessPlatform& platform_;
    std::string error_;
    bool quit_ = false;
    void wait_for_next_frame();
    std::string on_screen() const;
    const DriverCommand* command_ = nullptr;  // the script's line being run
    bool draw_frames_ = false, at_frame_rate_ = false;
    FrameStats frame_stats_;
    std::chrono::steady_clock::time_point step_start_ = std::chrono::steady_clock::now(),
                                          next_frame_ = step_start_;
};

}  // namespace engine
