// The automation driver's random player: seeded events weighted towards what the screen offers
// (touchable objects of the display tree, drags of what can be dragged, the open text field and
// alert, the back key, suspend and resume, closing an ad, network answers, scene jumps), each
// made as a driver command so that a run can be written down and played again as a script.
// Only events that apply at that moment are chosen.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "engine/monkey_world.hpp"

namespace engine {

// What a run reached: scenes, overlays, the objects dragged (tools) and tapped (items), events
// by kind. One line of text for the end of a run.
struct MonkeyCoverage {
    std::set<std::string> scenes, overlays, tools, items;
    std::map<std::string, uint64_t> events;
    std::string line(uint64_t events_run, uint64_t seed) const;
};

class Monkey {
  public:
    Monkey(Engine& engine, HeadlessPlatform& platform, MonkeyWorld world, uint64_t seed);

    // The commands of the next event (most are one; a drag interrupted by a suspension is
    // several), each with the script line that plays it.
    std::vector<DriverCommand> next();
    // Notes where the game is after an event.
    void observe();
    const MonkeyCoverage& coverage() const { return coverage_; }

  private:
    struct Target {
        DisplayObject* object;
        Bounds box;  // the part of its box on screen
        std::string key;
        bool drag_source;
    };
    std::vector<Target> touchable() const;
    std::vector<Point> drop_points() const;
    Bounds screen_box() const;
    Point inside(const Bounds& box);
    Point anywhere();
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    size_t pick(size_t n) { return n ? size_t(random_() % n) : 0; }

    std::vector<DriverCommand> tap_object(const std::vector<Target>& targets);
    std::vector<DriverCommand> drag_object(const std::vector<Target>& targets, bool suspend);
    std::vector<DriverCommand> type_text();
    // A command of the given kind (counted for the coverage line) from its script line.
    DriverCommand command(const std::string& kind, const std::string& text);

    Engine& engine_;
    HeadlessPlatform& platform_;
    MonkeyWorld world_;
    std::mt19937_64 random_;
    MonkeyCoverage coverage_;
};

}  // namespace engine
