#include "bare_beast.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <thread>
#include <vector>

namespace server_bench {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, const std::string& body)
        : socket_(std::move(socket)), body_(body) {}
    void read() {
        request_ = {};
        http::async_read(socket_, buffer_, request_,
                         [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                             if (!ec)
                                 self->write();
                         });
    }

  private:
    void write() {
        response_ = {http::status::ok, request_.version()};
        response_.set(http::field::content_type, "application/json");
        response_.body() = body_;
        response_.keep_alive(request_.keep_alive());
        response_.prepare_payload();
        http::async_write(socket_, response_,
                          [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                              if (!ec && self->response_.keep_alive())
                                  self->read();
                          });
    }
    tcp::socket socket_;
    const std::string& body_;
    boost::beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
};

}  // namespace

class BareBeast::Impl {
  public:
    Impl(std::string body, size_t threads)
        : body_(std::move(body)), acceptor_(context_, {asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
        for (size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this] { context_.run(); });
    }
    ~Impl() {
        context_.stop();
        for (auto& t : threads_)
            t.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }

  private:
    void accept() {
        acceptor_.async_accept([this](boost::beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket), body_)->read();
            accept();
        });
    }
    std::string body_;
    asio::io_context context_;
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

BareBeast::BareBeast(std::string body, size_t threads)
    : impl_(std::make_unique<Impl>(std::move(body), threads)) {}

BareBeast::~BareBeast() = default;

int BareBeast::port() const {
    return impl_->port();
}

}  // namespace server_bench
