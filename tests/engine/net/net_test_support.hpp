// Loopback servers and helpers for driving the HTTP client in tests.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.hpp"

namespace net_test {

// A one-way latch a server thread can wait on; the wait gives up after a few seconds so that a
// failing test cannot hang a handler forever.
class Gate {
  public:
    void open();
    bool wait();

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// cpp-httplib on 127.0.0.1 with an ephemeral port, listening on its own thread.
class TestServer {
  public:
    TestServer();
    ~TestServer();
    httplib::Server& routes() { return server_; }
    void start();
    std::string url(const std::string& path) const;

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A raw TCP socket on 127.0.0.1 with an ephemeral port.
class RawSocket {
  public:
    enum class Mode {
        refusing,         // bound, not listening: connections are refused
        silent,           // listening, never accepting: requests get no answer
        cutting,          // answers with less body than its Content-Length promises, then closes
        cutting_chunked,  // answers with one chunk of a chunked body, then closes
    };
    explicit RawSocket(Mode mode);
    ~RawSocket();
    std::string url(const std::string& path) const;

  private:
    void serve_cut_answer(const std::string& rest);
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Polls until `done` holds or a generous safety limit passes; answers whether `done` held.
bool poll_until(engine::Http& http, const std::function<bool()>& done);
bool poll_until_idle(engine::Http& http);

// A fresh directory, removed with its contents at the end of the test.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::vector<std::string> entries() const;  // sorted file names

  private:
    std::filesystem::path dir_;
};

std::string read_text(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, const std::string& text);

}  // namespace net_test
