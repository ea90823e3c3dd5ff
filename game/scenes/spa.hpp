// The spa scene's entry in the scene manager: a fresh scene object is made for every entry.
#pragma once

namespace makeover {

class App;

class Spa {
  public:
    static constexpr const char* scene_name = "spa";

    explicit Spa(App& app);
};

}  // namespace makeover
