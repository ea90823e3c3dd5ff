// Moving between the game's scenes: every change of game scene fades over the scene fade time,
// and a game scene as it is created removes every other one, so that one exists at a time.
#pragma once

#include <string>
#include <vector>

#include "game/lib/table.hpp"

namespace engine {
class Console;
class Scenes;
}  // namespace engine

namespace makeover {

class SceneFlow {
  public:
    SceneFlow(engine::Scenes& scenes, double fade_time, const engine::Console& console);

    // The game scenes, in the order clean_up_scenes removes them.
    static const std::vector<std::string>& game_scenes();

    // A scene that does not exist stays a console line and the game stays where it is.
    void go_to(const std::string& scene) const;
    void go_to(const std::string& scene, const Table& params) const;
    void clean_up_scenes() const;

  private:
    engine::Scenes& scenes_;
    const double fade_time_;
    const engine::Console& console_;
};

}  // namespace makeover
