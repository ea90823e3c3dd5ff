#include "engine/console.hpp"

#include <cstdio>

namespace engine {

Console::Console()
    : output_([](const std::string& line) {
          std::fwrite(line.data(), 1, line.size(), stdout);
          std::fputc('\n', stdout);
          // Lines must survive a crash and interleave with the back ends' own output.
          std::fflush(stdout);
      }) {}

}  // namespace engine
