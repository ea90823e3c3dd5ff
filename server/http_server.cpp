// The only translation unit that instantiates Asio's sockets and timers. Each event thread runs
// its own io_context with the connections it was handed, so a connection's handlers never run
// on two threads and need no lock; the acceptor lives on the first.
#include "http_server.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace studio_server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr size_t read_chunk = 16384;
constexpr auto accept_retry = std::chrono::milliseconds(5);
constexpr auto linger_time = std::chrono::seconds(1);
constexpr size_t linger_bytes = 256 * 1024;  // read and dropped after a final answer
constexpr auto stop_grace = std::chrono::seconds(2);

std::chrono::steady_clock::duration in_seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s));
}

// A few threads for routes that block, with a bounded queue: past it a request is answered 503
// at once instead of waiting in memory.
class BlockingPool {
  public:
    BlockingPool(size_t threads, size_t queue) : max_queue_(queue) {
        for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
            threads_.emplace_back([this] { work(); });
    }
    ~BlockingPool() { stop(); }
    bool submit(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        // Counts waiting jobs only, not those running: 2 threads and a queue of 3 hold at most 5.
        // A false return leaves the caller to answer the request itself.
        if (stopping_ || jobs_.size() >= max_queue_)
            return false;
        jobs_.push_back(std::move(job));
        ready_.notify_one();
        return true;
    }
    // Joins the threads; jobs not yet started are dropped.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            ready_.notify_all();
        }
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
        // No lock is needed: the threads are joined, and submit() turns jobs away on stopping_
        // before it looks at the queue.
        jobs_.clear();
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    size_t max_queue_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class Connection;
using Core = HttpServer::Core;

// One event thread and the connections it serves.
struct Worker {
    // Connections wait for bytes without a buffer of their own and read them here, so an idle
    // connection costs no read buffer.
    std::array<char, read_chunk> buffer{};
    // Weak, as in open: pending handlers and queued jobs own a connection, and these containers
    // only find it.
    std::list<std::weak_ptr<Connection>> idle;  // longest idle first
    std::unordered_map<Connection*, std::weak_ptr<Connection>> open;
    asio::io_context context{1};
    // Keeps run() from returning while there is nothing to do; stop() resets it.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::thread thread;
};

// Builds the whole answer as one string. Status 200 with body "hi" and no headers, on a kept
// connection, becomes "HTTP/1.1 200 OK", then "Content-Length: 2", a blank line and "hi".
std::string serialize(const Response& res, bool close) {
    std::string out;
    out.reserve(256 + res.body.size());
    out += "HTTP/1.1 " + std::to_string(res.status) + " " + reason_phrase(res.status) + "\r\n";
    for (const auto& [name, value] : res.headers) {
        // A header that fails a test is left out whole, not repaired. The colon is barred in names
        // only, since it would end the name early; values may hold it.
        if (same_name(name, "Content-Length") || same_name(name, "Connection") ||
            same_name(name, "Transfer-Encoding") || same_name(name, "Content-Encoding") ||
            name.find_first_of("\r\n:") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            continue;  // framing is ours; a line break would split the header
        out += name + ": " + value + "\r\n";
    }
    if (res.status != 204 && res.status != 304 && res.status >= 200)
        out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (res.status != 204 && res.status != 304)
        out += res.body;
    return out;
}

Response error_answer(int status) {
    Response res;
    res.status = status;
    res.set_content("{\"error\":" + std::to_string(status) + "}", "application/json");
    return res;
}

std::string address_text(const tcp::endpoint& endpoint) {
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped,
                                            address.to_v6());  // the form proxies and logs use
    return address.to_string();
}

}  // namespace

// Ties the parts together: the first worker accepts and deals out sockets, each connection parses
// on its own worker and hands whole requests to dispatch(), and blocking routes go through the
// pool and come back by a post to the connection's context.
class HttpServer::Core {
  public:
    Core(HttpServer& owner, HttpOptions options)
        : owner_(owner),
          options_(std::move(options)),
          pool_(options_.blocking_threads, options_.blocking_queue) {
        size_t threads = options_.threads;
        if (threads == 0)
            threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
        for (size_t i = 0; i < threads; ++i)
            workers_.push_back(std::make_unique<Worker>());
        // Both are bound to the first worker's context, so their handlers run on its thread alone.
        acceptor_.emplace(workers_[0]->context);
        accept_timer_.emplace(workers_[0]->context);
    }
    ~Core() { stop(); }

    bool bind(std::string& error);
    void start();
    void stop();
    int port() const { return port_; }
    size_t open() const { return open_.load(); }

    const Route* find_route(const Request& request, bool& path_known) const;
    void dispatch(std::shared_ptr<Connection> connection, Request request, bool close);
    void connection_closed() { --open_; }
    bool stopping() const { return stopping_; }
    // The route's answer; a route that throws is answered 500 and reported.
    Response answer_of(const Route& route, const Request& request) {
        try {
            return route.handler(request);
        } catch (const std::exception& e) {
            if (owner_.on_error)
                owner_.on_error("error while serving " + route.path + ": " + e.what());
        }
        return error_answer(500);
    }
    // Runs on the connection's thread before the answer is serialised, so before_answer can still
    // change what is sent. With several workers, hooks may run at the same time.
    void answered(const Request& request, Response& response) {
        if (owner_.before_answer)
            owner_.before_answer(request, response);
        if (owner_.on_answered)
            owner_.on_answered(request, response);
    }

    HttpServer& owner_;
    HttpOptions options_;
    // Read without a lock by the event threads, and blocking jobs keep pointers into it, so it
    // must not grow once the server has started.
    std::vector<Route> routes_;

  private:
    void accept();
    void on_accept(Worker& worker, error_code ec, tcp::socket socket);
    void shed_idle();
    static void close_all(Worker& worker, bool idle_only);

    // Declared before the acceptor, the timer and the pool, so it is destroyed after them: the
    // first two use a context, and jobs hold connections that refer to a worker.
    std::vector<std::unique_ptr<Worker>> workers_;
    std::optional<tcp::acceptor> acceptor_;
    std::optional<asio::steady_timer> accept_timer_;
    BlockingPool pool_;
    std::atomic<size_t> open_{0};
    std::atomic<bool> stopping_{false};
    size_t next_worker_ = 0;
    int port_ = -1;
    bool started_ = false;
    bool stopped_ = false;
};

namespace {

// One client connection: reads one request at a time, answers it, and keeps the connection
// for the next until a limit or a deadline ends it. Lives on one worker's thread.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(HttpServer::Core& core, Worker& worker, tcp::socket socket)
        : core_(core),
          worker_(worker),
          socket_(std::move(socket)),
          timer_(worker.context),
          parser_(core.options_.limits, [&core](const Request& head) {
              // Asked once the head is read, so a body over the route's own limit can be refused
              // early. A limit of 0, an unknown path or a wrong method gives the default limit.
              bool known = false;
              const Route* route = core.find_route(head, known);
              return route && route->options.max_body_bytes ? route->options.max_body_bytes
                                                            : core.options_.limits.body_bytes;
          }) {}

    // Kept apart from the constructor because shared_from_this() works only once a shared_ptr owns
    // the object. The handlers set up here then keep the connection alive.
    void start() {
        error_code ec;
        const auto endpoint = socket_.remote_endpoint(ec);
        peer_ = ec ? "-" : address_text(endpoint);
        socket_.set_option(tcp::no_delay(true), ec);  // answers go out whole, at once
        // Readiness can turn out false; non-blocking mode makes the read return would_block
        // instead of stalling every connection of the thread.
        socket_.non_blocking(true, ec);
        worker_.open[this] = weak_from_this();
        enter_idle();
        read();
    }

    bool idle() const { return phase_ == Phase::idle; }

    // Ends the connection at once: pending operations finish with an error and let it go.
    void close() {
        if (phase_ == Phase::closed)
            return;
        leave_idle();
        phase_ = Phase::closed;
        error_code ec;
        timer_.cancel();
        socket_.close(ec);
        worker_.open.erase(this);
        core_.connection_closed();
    }

    asio::io_context& context() { return worker_.context; }

    // Called with a blocking route's answer, back on this connection's thread.
    void answer(const Request& request, Response response) {
        if (phase_ != Phase::handling)
            return;  // closed meanwhile
        write_answer(request, std::move(response), close_after_);
    }

  private:
    // A request goes from idle through reading, handling and writing back to idle, or straight to
    // reading when the next one is already buffered; a final answer goes from writing to
    // lingering. Nothing leaves closed.
    enum class Phase { idle, reading, handling, writing, lingering, closed };

    void enter_idle() {
        phase_ = Phase::idle;
        worker_.idle.push_back(weak_from_this());
        idle_entry_ = std::prev(worker_.idle.end());
        in_idle_list_ = true;
        arm(in_seconds(core_.options_.idle_timeout_s));
    }
    void leave_idle() {
        // close() comes here whatever the phase, so the flag keeps an entry from being erased
        // twice.
        if (in_idle_list_)
            worker_.idle.erase(idle_entry_);
        in_idle_list_ = false;
    }

    // One timer serves the deadline of whatever the connection waits for.
    void arm(std::chrono::steady_clock::duration after) {
        timer_.expires_after(after);
        timer_.async_wait(
            [self = shared_from_this(), generation = ++timer_generation_](error_code ec) {
                // Cancelling cannot recall a wait that has expired and whose handler is already
                // queued; it arrives without an error. If it was armed as 4 and the timer has
                // since been armed again as 5, the numbers differ and it is ignored.
                if (!ec && generation == self->timer_generation_)
                    self->on_deadline();
            });
    }
    void disarm() {
        ++timer_generation_;
        timer_.cancel();
    }

    void on_deadline() {
        if (phase_ == Phase::reading) {
            // A request that arrives too slowly: say so, then hang up.
            return write_answer(parser_.request(), error_answer(408), true);
        }
        // Idle, writing and lingering connections just end; handling has no deadline, as handle()
        // disarms the timer.
        close();
    }

    // Waits for bytes without a buffer, then reads them into the worker's.
    void read() {
        socket_.async_wait(tcp::socket::wait_read,
                           [self = shared_from_this()](error_code ec) { self->on_readable(ec); });
    }

    void on_readable(error_code ec) {
        if (phase_ == Phase::closed)
            return;
        size_t n = 0;
        if (!ec)
            n = socket_.read_some(asio::buffer(worker_.buffer), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again)
            return read();
        if (ec)
            return close();
        if (phase_ == Phase::lingering)
            return linger(n);
        if (phase_ == Phase::idle) {
            leave_idle();
            begin_request();
        }
        // Copied out before returning, because the next connection of this worker reads into the
        // same buffer.
        in_.append(worker_.buffer.data(), n);
        process();
    }

    void begin_request() {
        phase_ = Phase::reading;
        continue_sent_ = false;
        // Armed once for the whole request, head and body: further bytes do not extend it, so a
        // client cannot hold on by sending one now and then.
        arm(in_seconds(core_.options_.request_timeout_s));
    }

    void process() {
        // The parser may leave a tail, such as half a header line or the start of the next
        // request; it stays at the front of in_, since feed() expects all bytes not yet taken.
        in_.erase(0, parser_.feed(in_));
        // The request may be incomplete here, so the hooks can be given one without a method or
        // path.
        if (const int status = parser_.error())
            return write_answer(parser_.request(), error_answer(status), true);
        if (parser_.done())
            return handle();
        // Such a client may hold its body back until told to go on. The flag limits this to once
        // per request, as process() runs again for each piece of the body.
        if (parser_.header_done() && parser_.expects_continue() && !continue_sent_) {
            continue_sent_ = true;
            // Static, because the write refers to these bytes after process() has returned.
            static constexpr std::string_view go_on = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(socket_, asio::buffer(go_on.data(), go_on.size()),
                                     [self = shared_from_this()](error_code ec, size_t) {
                                         if (ec)
                                             return self->close();
                                         self->read();
                                     });
        }
        read();
    }

    void handle() {
        // served_ counts the answers before this one: with a limit of 100, the request that finds
        // 99 is the last.
        const bool keep = parser_.keep_alive() && served_ + 1 < core_.options_.keep_alive_requests;
        Request request = parser_.take();
        request.peer = peer_;
        request.client = client_address(peer_, request.headers.joined("X-Forwarded-For"),
                                        core_.options_.trusted_proxies);
        close_after_ = !keep;
        phase_ = Phase::handling;
        disarm();
        core_.dispatch(shared_from_this(), std::move(request), close_after_);
    }

  public:
    void write_answer(const Request& request, Response response, bool close) {
        if (phase_ == Phase::closed)
            return;
        core_.answered(request, response);
        // Kept in a member because the write refers to it until on_written() runs.
        out_ = serialize(response, close);
        phase_ = Phase::writing;
        arm(in_seconds(core_.options_.write_timeout_s));
        asio::async_write(socket_, asio::buffer(out_),
                          [self = shared_from_this(), close](error_code ec, size_t) {
                              self->on_written(ec, close);
                          });
    }

  private:
    void on_written(error_code ec, bool close) {
        if (phase_ == Phase::closed)
            return;
        if (ec)
            return this->close();
        out_.clear();
        out_.shrink_to_fit();
        if (close || core_.stopping())
            return begin_linger();
        ++served_;
        parser_.reset();
        // These bytes have already left the socket, so waiting for it to become readable could
        // last until the client sends more; they are parsed at once.
        if (!in_.empty()) {  // a pipelined request is already here
            begin_request();
            return process();
        }
        if (in_.capacity() > 4096)
            std::string().swap(in_);  // a large request's buffer is not kept while idle
        enter_idle();
        read();
    }

    // After a final answer: no more sending, and what the client still sends is read and
    // dropped for a moment, so that closing does not reset the connection before the client
    // has read the answer.
    void begin_linger() {
        phase_ = Phase::lingering;
        in_.clear();
        in_.shrink_to_fit();
        error_code ec;
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        // Armed once, so lingering lasts about 1 s at most, or less when the client hangs up or
        // linger() has dropped more than 262144 bytes.
        arm(linger_time);
        read();
    }
    void linger(size_t n) {
        lingered_ += n;
        if (lingered_ > linger_bytes)
            return close();
        read();
    }

    HttpServer::Core& core_;
    Worker& worker_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    RequestParser parser_;
    std::string in_;  // bytes read and not yet taken by the parser
    std::string out_;
    std::string peer_;
    Phase phase_ = Phase::idle;
    std::list<std::weak_ptr<Connection>>::iterator idle_entry_;
    bool in_idle_list_ = false;
    bool continue_sent_ = false;
    bool close_after_ = false;
    size_t served_ = 0;
    size_t lingered_ = 0;
    unsigned timer_generation_ = 0;
};

}  // namespace

bool HttpServer::Core::bind(std::string& error) {
    error_code ec;
    const auto address = asio::ip::make_address(options_.address, ec);
    if (ec) {
        error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port) +
                ": not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, uint16_t(options_.port));
    acceptor_->open(endpoint.protocol(), ec);
    // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; a second live
    // listener on the port is still refused (no SO_REUSEPORT, which would share the port).
    if (!ec)
        acceptor_->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor_->bind(endpoint, ec);
    if (!ec)
        acceptor_->listen(options_.backlog, ec);
    if (ec) {
        // The message is built first, as the close() below overwrites ec.
        error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port) +
                ": " + ec.message();
        acceptor_->close(ec);
        return false;
    }
    // Read back from the socket: with port 0 the system chooses one, and start() does nothing
    // until this is set.
    port_ = acceptor_->local_endpoint().port();
    return true;
}

void HttpServer::Core::start() {
    if (started_ || port_ <= 0)
        return;
    started_ = true;
    for (auto& worker : workers_) {
        // Needed before run(), which would return at once on a context without work.
        worker->guard.emplace(worker->context.get_executor());
        worker->thread = std::thread([&context = worker->context] { context.run(); });
    }
    asio::post(workers_[0]->context, [this] { accept(); });
}

void HttpServer::Core::accept() {
    if (stopping_)
        return;
    if (open_ >= options_.max_connections) {
        // Full: once someone waits in the backlog, the longest idle connections make room.
        acceptor_->async_wait(tcp::acceptor::wait_read, [this](error_code ec) {
            if (ec || stopping_)
                return;
            shed_idle();
            // Connections close on their own threads, so open_ falls a little later; the delay
            // gives them time before accept() tests the count again.
            accept_timer_->expires_after(accept_retry);
            accept_timer_->async_wait([this](error_code e) {
                if (!e)
                    accept();
            });
        });
        return;
    }
    // Deals sockets out in turn: with 3 workers, accepts go to 0, 1, 2, 0. The socket belongs to
    // that worker's context although the handler runs on the acceptor's.
    Worker& worker = *workers_[next_worker_++ % workers_.size()];
    acceptor_->async_accept(worker.context, [this, &worker](error_code ec, tcp::socket socket) {
        on_accept(worker, ec, std::move(socket));
    });
}

void HttpServer::Core::on_accept(Worker& worker, error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping_)
        return;
    if (!ec) {
        // Counted here and not in the constructor, so that the accept() below already sees this
        // connection; close() takes it off again.
        ++open_;
        asio::post(worker.context, [this, &worker, s = std::move(socket)]() mutable {
            std::make_shared<Connection>(*this, worker, std::move(s))->start();
        });
        return accept();
    }
    // Out of descriptors or the like: wait a moment rather than spin.
    accept_timer_->expires_after(accept_retry);
    accept_timer_->async_wait([this](error_code e) {
        if (!e)
            accept();
    });
}

void HttpServer::Core::shed_idle() {
    // Each list belongs to its worker's thread, so the work is posted there. Up to one connection
    // per worker is closed: with 4 workers, as many as 4 make room.
    for (auto& worker : workers_)
        asio::post(worker->context, [w = worker.get()] {
            while (!w->idle.empty()) {
                auto connection = w->idle.front().lock();
                if (!connection) {
                    w->idle.pop_front();
                    continue;
                }
                connection->close();
                return;
            }
        });
}

void HttpServer::Core::close_all(Worker& worker, bool idle_only) {
    // Gathered first, because close() erases from worker.open and would disturb a loop over it.
    std::vector<std::shared_ptr<Connection>> open;
    for (auto& [raw, weak] : worker.open)
        if (auto c = weak.lock(); c && (!idle_only || c->idle()))
            open.push_back(std::move(c));
    for (auto& c : open)
        c->close();
}

// Order matters: stop accepting, close the idle connections, give the others up to 2 s, close what
// is left, then end the loops and join. It joins the event and pool threads, so a route or a hook
// must not call it.
void HttpServer::Core::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    stopping_ = true;
    // No thread runs the contexts, so a posted close would never happen; the acceptor is closed
    // directly.
    if (!started_) {
        error_code ec;
        acceptor_->close(ec);
        pool_.stop();
        return;
    }
    asio::post(workers_[0]->context, [this] {
        error_code ec;
        acceptor_->close(ec);
        accept_timer_->cancel();
    });
    for (auto& worker : workers_)
        asio::post(worker->context, [w = worker.get()] { close_all(*w, true); });
    // Answers under way may finish (their connections close after them).
    const auto deadline = std::chrono::steady_clock::now() + stop_grace;
    while (open_ > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& worker : workers_)
        asio::post(worker->context, [w = worker.get()] { close_all(*w, false); });
    for (auto& worker : workers_) {
        worker->guard.reset();
        // Posted after close_all(), so the context runs the closing before it stops.
        asio::post(worker->context, [w = worker.get()] { w->context.stop(); });
    }
    for (auto& worker : workers_)
        worker->thread.join();
    pool_.stop();
}

// The first match in order of registration wins. A route ending in "/" takes everything below it:
// "/files/" matches "/files/a" but not "/files". A path that matches under another method sets
// path_known, and the search goes on.
const Route* HttpServer::Core::find_route(const Request& request, bool& path_known) const {
    path_known = false;
    for (const auto& route : routes_) {
        const bool matches = route.path.ends_with('/') ? request.path.starts_with(route.path)
                                                       : request.path == route.path;
        if (!matches)
            continue;
        path_known = true;
        if (route.method == request.method)
            return &route;
    }
    return nullptr;
}

void HttpServer::Core::dispatch(std::shared_ptr<Connection> connection, Request request,
                                bool close) {
    bool known = false;
    const Route* route = find_route(request, known);
    if (!route)
        return connection->write_answer(request, error_answer(known ? 405 : 404), close);
    if (!route->options.blocking) {
        // Runs on the event thread: the other connections of this worker wait until the handler
        // returns, so a slow route belongs in the pool.
        Response response = answer_of(*route, request);
        return connection->write_answer(request, std::move(response), close);
    }
    // Shared, so the request outlives the move into the job and is still there for the 503 below
    // when the pool refuses.
    auto shared = std::make_shared<Request>(std::move(request));
    const bool queued = pool_.submit([this, route, connection, shared] {
        Response response = answer_of(*route, *shared);
        // The pool thread must not touch the connection's state; the post brings the answer back
        // to the thread that owns it.
        asio::post(connection->context(), [connection, shared, r = std::move(response)]() mutable {
            connection->answer(*shared, std::move(r));
        });
    });
    if (!queued)
        connection->write_answer(*shared, error_answer(503), close);
}

// Core keeps a reference to this object, so the server must stay where it was built.
HttpServer::HttpServer(HttpOptions options)
    : core_(std::make_unique<Core>(*this, std::move(options))) {}

HttpServer::~HttpServer() {
    // Done before the members go, because event threads may still call the hooks of this object;
    // the stop in Core's destructor then finds nothing to do.
    core_->stop();
}

void HttpServer::add_route(Route route) {
    core_->routes_.push_back(std::move(route));
}

bool HttpServer::bind(std::string& error) {
    return core_->bind(error);
}

int HttpServer::port() const {
    return core_->port();
}

void HttpServer::start() {
    core_->start();
}

void HttpServer::stop() {
    core_->stop();
}

size_t HttpServer::open_connections() const {
    return core_->open();
}

}  // namespace studio_server
