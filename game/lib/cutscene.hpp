// A blank scene that runs an action once it has fully appeared; the reload of a scene passes
// through it to rebuild that scene from scratch.
#pragma once

#include <functional>

#include "engine/scenes.hpp"

namespace makeover {

class Cutscene {
  public:
    static constexpr const char* scene_name = "cutscene";

    explicit Cutscene(engine::Scenes& scenes);
    // Kept for the life of the process, whether or not the scene object exists.
    std::function<void()> did_show_function;

  private:
    class BlankScene;
};

}  // namespace makeover
