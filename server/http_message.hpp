// The HTTP request and answer as the server's routes see them: plain values with no tie to the
// network library, so that routes, checks and tests compile without it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace studio_server {

// Header fields in arrival order. Names compare without regard to case; a field sent with an
// empty value is kept, empty.
class Headers {
  public:
    using Field = std::pair<std::string, std::string>;

    void add(std::string name, std::string value);
    // Removes every field of that name, then adds it once.
    void set(const std::string& name, std::string value);
    void erase(std::string_view name);
    size_t count(std::string_view name) const;
    // The first field of that name, or nullptr.
    const std::string* find(std::string_view name) const;
    // The first field's value, or "" when there is none.
    std::string value(std::string_view name) const;
    // Every value of that name joined with ", " (a list header sent on several lines).
    std::string joined(std::string_view name) const;

    const std::vector<Field>& fields() const { return fields_; }
    size_t size() const { return fields_.size(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

  private:
    std::vector<Field> fields_;
};

bool same_name(std::string_view a, std::string_view b);

struct Request {
    std::string method;
    std::string target;     // as sent: the path and its query
    std::string path;       // the target's path, percent-decoded
    std::string query;      // after "?", as sent
    unsigned version = 11;  // 10 or 11
    Headers headers;
    std::string body;
    std::string peer;    // the connection's remote address
    std::string client;  // the caller's address: the peer, or what a trusted proxy forwarded
};

struct Response {
    int status = 200;
    Headers headers;  // Content-Length, Connection and Date are the core's
    std::string body;
    void set_content(std::string text, std::string content_type) {
        body = std::move(text);
        headers.set("Content-Type", std::move(content_type));
    }
};

// "OK", "Not Found", ... for the status codes the server answers.
const char* reason_phrase(int status);

}  // namespace studio_server
