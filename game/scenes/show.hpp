// The show scene's entry in the scene manager: a fresh scene object is made for every entry.
#pragma once

namespace makeover {

class App;

class Show {
  public:
    static constexpr const char* scene_name = "show";

    explicit Show(App& app);
};

}  // namespace makeover
