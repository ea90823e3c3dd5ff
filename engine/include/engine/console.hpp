// The process-wide console output: one replaceable function every diagnostic line goes through.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Console {
  public:
    Console();
    void print(const std::string& line) const {
        if (output_)
            output_(line);
    }
    // Replaces the output function (one that does nothing switches console output off).
    void set_output(std::function<void(const std::string&)> output) { output_ = std::move(output); }
    void disable() { output_ = nullptr; }

  private:
    std::function<void(const std::string&)> output_;
};

}  // namespace engine
