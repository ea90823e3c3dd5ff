// The dress-up scene's entry in the scene manager: a fresh scene object is made for every entry.
#pragma once

namespace makeover {

class App;

class Dressup {
  public:
    static constexpr const char* scene_name = "dressup";

    explicit Dressup(App& app);
};

}  // namespace makeover
