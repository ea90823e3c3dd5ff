// The start-up sequence: everything the game sets up, in its fixed order, before the home
// scene is entered. It keeps no loop of its own.
#pragma once

#include <string>
#include <vector>

namespace makeover {

class App;

class Main {
  public:
    static void run(App& app);
    // The scene catalogues read at start-up, in order.
    static const std::vector<std::string>& preloaded_catalogues();
};

}  // namespace makeover
