// The event-driven HTTP/1.1 core on Boost.Asio, with Boost.Beast's parser: a few event threads
// serve every connection, so idle or slow connections cost a little memory, never a thread.
// Every limit holds while reading: the request line and header (431), the body (413), a deadline
// for a whole request and one for an idle kept-alive connection, a cap on open connections (the
// longest idle ones make room) with a deep accept backlog. Routes answer on the event threads;
// a route that waits on the disk or another server runs on a small pool of its own.
//
// Adding a route: server.add_route({"POST", "/collect", handler, {.blocking = true,
// .max_body_bytes = 1 << 20}}) before start().
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "http_message.hpp"
#include "http_parser.hpp"
#include "peer_address.hpp"

namespace studio_server {

struct HttpOptions {
    std::string address = "127.0.0.1";
    int port = 0;        // 0: any free port
    size_t threads = 0;  // event threads; 0: one per processor (at most 8)
    size_t blocking_threads = 8;
    size_t blocking_queue = 1024;  // blocking requests waiting past which the answer is 503
    RequestLimits limits;
    double request_timeout_s = 10;  // from a request's first byte to its last
    double idle_timeout_s = 5;      // a kept-alive connection between requests
    double write_timeout_s = 10;
    size_t keep_alive_requests = 1000;
    size_t max_connections = 10000;
    int backlog = 4096;  // the kernel caps it at net.core.somaxconn
    std::vector<Network> trusted_proxies;
};

struct RouteOptions {
    bool blocking = false;      // runs on the blocking pool
    size_t max_body_bytes = 0;  // 0: the server's body limit
};

struct Route {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the exact path, or every path under it when it ends in "/"
    std::function<Response(const Request&)> handler;
    RouteOptions options = {};
};

class HttpServer {
  public:
    explicit HttpServer(HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void add_route(Route route);
    // Binds and listens (never sharing the port with another listener); false with `error`
    // set when the address cannot be had.
    bool bind(std::string& error);
    int port() const;
    // Starts the event threads; returns at once.
    void start();
    // Stops accepting, lets answers under way finish for a moment, closes every connection and
    // joins the threads. Called again, or without start(), it does nothing.
    void stop();

    // Called with every answer before it is written (on an event or pool thread).
    std::function<void(const Request&, Response&)> before_answer;
    // Called with each answer just before it is written, for the access log.
    std::function<void(const Request&, const Response&)> on_answered;
    // Called with a line about a route that failed (threw); its request is answered 500.
    std::function<void(const std::string&)> on_error;

    size_t open_connections() const;

    class Core;  // the event threads, acceptor, connections and pool (in the .cpp)

  private:
    std::unique_ptr<Core> core_;
};

}  // namespace studio_server
