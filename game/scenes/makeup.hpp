// The makeup scene's entry in the scene manager: a fresh scene object is made for every entry.
#pragma once

namespace makeover {

class App;

class Makeup {
  public:
    static constexpr const char* scene_name = "makeup";

    explicit Makeup(App& app);
};

}  // namespace makeover
