// What must hold after every event of the automation driver, whatever the player did: one game
// scene at a time, no tween ever left driving a destroyed object, timers and tweens bounded, the
// temporary directory bounded and holding no torn or stray temporary file, memory bounded, an
// open alert answerable, the frame's damage inside the screen, the platform's records bounded,
// and the game's own checks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/monkey_world.hpp"

namespace engine {

struct InvariantLimits {
    size_t temp_files = 200;
    uintmax_t temp_bytes = uintmax_t(256) << 20;
    size_t resident_mb = 3072;  // the sanitizers' shadow memory included
    size_t timers = 1000, tweens = 1000;
    size_t waiting_alerts = 8;
    size_t platform_records = 1000;  // opened pages, rating popups, photos remembered
};

class Invariants {
  public:
    Invariants(Engine& engine, HeadlessPlatform& platform, const MonkeyWorld& world,
               InvariantLimits limits = {});
    // Empty when everything holds, else what does not (the first failure found). Draws the
    // frame, to check its damage.
    std::string check();

  private:
    // Each part: empty when it holds, else what does not.
    std::string check_scenes();
    std::string check_timing();
    std::string check_temp_dir();
    std::string check_frame();
    std::string check_memory();
    std::string check_platform();
    std::string check_game();
    // Whether a finished file of the temporary directory is whole, by its kind.
    static bool whole_file(const std::string& path);

    Engine& engine_;
    HeadlessPlatform& platform_;
    const MonkeyWorld& world_;
    InvariantLimits limits_;
    // Files already found whole, by path: their size and change time when checked.
    std::map<std::string, std::pair<uintmax_t, int64_t>> checked_files_;
};

}  // namespace engine
