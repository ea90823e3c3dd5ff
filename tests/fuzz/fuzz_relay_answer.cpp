// The e-mail relay's answer: any status, headers and body handed to the relay client.
//
// Input: "STATUS" on the first line, then header lines "NAME: VALUE", a blank line, the body.
#include <charconv>
#include <string>
#include <string_view>

#include "fuzz_game.hpp"
#include "fuzz_loop.hpp"

namespace {

// Cuts the first line off `rest` and returns it without its '\n'; a '\r' before it stays. With no
// newline left, the whole of `rest` is the line and `rest` ends up empty, which ends the caller's
// loop.
std::string_view take_line(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

engine::HttpResponse answer_from(std::string_view input) {
    engine::HttpResponse response;
    const std::string_view status = take_line(input);
    // A line without a leading number, such as "network-error", leaves the response's default
    // status in place; "200 OK" gives 200, as what follows the digits is ignored.
    std::from_chars(status.data(), status.data() + status.size(), response.status);
    response.network_error = status == "network-error";
    while (!input.empty()) {
        const std::string_view line = take_line(input);
        if (line.empty())
            break;
        // A line without a colon becomes a name with an empty value. The value keeps its leading
        // space: "X: y" gives "X" and " y".
        const size_t colon = line.find(':');
        response.headers.emplace_back(
            std::string(line.substr(0, colon)),
            colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1)));
    }
    // Whatever follows the blank line is the body, further newlines included.
    response.body = std::string(input);
    return response;
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    return {"200\nContent-Type: application/json\n\n{\"status\": \"sent\", \"id\": 4}",
            "429\n\n{\"error\": \"too many invitations\"}", "network-error\n\n",
            "200\n\n[[[[[[[[[[1]]]]]]]]]]", "500\nX: y\n\nnot json"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& g = fuzz::game();
    const engine::HttpResponse response = answer_from({reinterpret_cast<const char*>(data), size});
    g.engine->guarded([&] { g.app->emailer().server_response(response); });
    return 0;
}
