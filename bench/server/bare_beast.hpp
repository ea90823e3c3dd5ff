// The ceiling of the HTTP library: a bare Boost.Beast server that answers every request with a
// fixed body, with no limits, deadlines, routes or log, on the same number of threads as the
// server it is compared with.
#pragma once

#include <memory>
#include <string>

namespace server_bench {

class BareBeast {
  public:
    BareBeast(std::string body, size_t threads);
    ~BareBeast();
    int port() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server_bench
