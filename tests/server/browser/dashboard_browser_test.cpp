// The dashboard in a real browser: Chromium headless, driven through its DevTools protocol, signs
// in after a scripted makeover, reads the funnel's numbers from the page and finds them as the
// database holds them; without the password it gets the sign-in form only. The page is kept as a
// screenshot at 1280 x 800 (build folder, dashboard.png) for a person to look at.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

// GCC 12 takes boost::optional's empty state inside Beast's parser for uninitialised memory.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <fstream>
#include <map>

#include "game/support/collector_game.hpp"
#include "password_hash.hpp"
#include "server/process_support.hpp"
#include "server/server_fixture.hpp"

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using nlohmann::json;
using server_test::StudioServer;
namespace fs = std::filesystem;

const std::string kPassword = "studio secret";

// Chromium named by MAKEOVER_CHROMIUM, or found on PATH.
std::string find_chromium() {
    if (const char* named = std::getenv("MAKEOVER_CHROMIUM"); named && *named)
        return named;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
            const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        start = end + 1;
    }
    return {};
}

// A browser of the test's own (a fresh profile, no network of its own) and one page in it.
class Browser {
  public:
    Browser(const std::string& chromium, const fs::path& profile) {
        std::vector<std::string> argv{chromium,
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.string(),
                                      "--remote-debugging-port=0",
                                      "--window-size=1280,800",
                                      "about:blank"};
        if (::geteuid() == 0)
            argv.insert(argv.begin() + 1, "--no-sandbox");  // it will not start as root without
        child_ = std::make_unique<server_test::Child>(argv, profile.parent_path() / "chromium.log");
        // Chromium writes its port and the browser's socket path here once it listens.
        const fs::path active = profile / "DevToolsActivePort";
        std::string port, path;
        server_test::eventually(
            [&] {
                std::ifstream in(active);
                return std::getline(in, port) && std::getline(in, path) && !path.empty();
            },
            30);
        if (path.empty())
            throw std::runtime_error("Chromium did not open its DevTools port");
        asio::ip::tcp::resolver resolver(io_);
        asio::connect(ws_.next_layer(), resolver.resolve("127.0.0.1", port));
        ws_.handshake("127.0.0.1:" + port, path);
        const json target = call("Target.createTarget", {{"url", "about:blank"}});
        session_ =
            call("Target.attachToTarget", {{"targetId", target.at("targetId")}, {"flatten", true}})
                .at("sessionId");
        call("Emulation.setDeviceMetricsOverride",
             {{"width", 1280}, {"height", 800}, {"deviceScaleFactor", 1}, {"mobile", false}}, true);
    }

    // A command's result (events that come between are passed over).
    json call(const std::string& method, json params = json::object(), bool on_page = false) {
        json message{{"id", ++id_}, {"method", method}, {"params", std::move(params)}};
        if (on_page)
            message["sessionId"] = session_;
        ws_.write(asio::buffer(message.dump()));
        for (;;) {
            boost::beast::flat_buffer buffer;
            ws_.read(buffer);
            const json answer = json::parse(boost::beast::buffers_to_string(buffer.data()));
            if (answer.value("id", 0) != id_)
                continue;
            if (answer.contains("error"))
                throw std::runtime_error(method + ": " + answer.at("error").dump());
            return answer.value("result", json::object());
        }
    }
    // The value of a script run in the page.
    json evaluate(const std::string& script) {
        return call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, true)
            .at("result")
            .value("value", json());
    }
    void go_to(const std::string& url) { call("Page.navigate", {{"url", url}}, true); }
    // Waits until the page shows `selector` (or the time is up).
    bool shows(const std::string& selector, double seconds = 15) {
        return server_test::eventually(
            [&] {
                return evaluate(
                           "document.readyState === 'complete' && "
                           "!!document.querySelector(" +
                           json(selector).dump() + ")") == true;
            },
            seconds);
    }
    std::string screenshot_png() {
        const std::string data =
            call("Page.captureScreenshot", {{"format", "png"}}, true).at("data").get<std::string>();
        std::string png(data.size() / 4 * 3, '\0');
        const int n =
            EVP_DecodeBlock(reinterpret_cast<unsigned char*>(png.data()),
                            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        png.resize(size_t(std::max(n, 0)) - (data.ends_with("==") ? 2 : data.ends_with('=')));
        return png;
    }

  private:
    std::unique_ptr<server_test::Child> child_;
    asio::io_context io_;
    websocket::stream<asio::ip::tcp::socket> ws_{io_};
    int id_ = 0;
    std::string session_;
};

// The funnel of ruby as the database has it: makeovers begun, and whether each scene followed.
std::map<std::string, int64_t> funnel_in(const std::vector<studio_server::Hit>& hits) {
    std::map<std::string, int64_t> steps{
        {"home", 0}, {"spa", 0}, {"makeup", 0}, {"dressup", 0}, {"show", 0}};
    for (const auto& h : hits) {
        if (h.category == "home" && h.action == "character_selected" && h.label == "name=ruby ")
            ++steps["home"];
        for (const char* step : {"spa", "makeup", "dressup", "show"})
            if (h.type == "screenview" && h.screen == std::string(step) + " scene")
                steps[step] = 1;
    }
    return steps;
}

TEST(DashboardBrowser, SignsInAndShowsTheFunnelTheDatabaseHolds) {
    const std::string chromium = find_chromium();
    if (chromium.empty())
        GTEST_SKIP() << "no Chromium on PATH (Debian: chromium) and none in MAKEOVER_CHROMIUM";
    const std::string hash = studio_server::hash_password(kPassword, 1000);
    StudioServer server({{"de49b4ec-480d-4d04-87c5-9aeff03948e3",
                          "GAjaBPIiVUeEeVli9PK0lM4T8jsRy7v8", "UA-51234876-3"}},
                        [&](json& s) { s["analytics"]["dashboard_password"] = hash; });
    server_test::ScratchFolder scratch{"dashboard-browser"};
    fs::create_directories(scratch.path / "game");
    const auto run = makeover::testing::play_makeover_with_collector(
        MAKEOVER_GAME_BIN, MAKEOVER_SOURCE_DIR, server.url(), server.url("/collect"),
        scratch.path / "game");
    ASSERT_EQ(run.status, 0);
    const auto expected = funnel_in(server.stored_hits());
    ASSERT_EQ(expected.at("home"), 1);

    Browser browser(chromium, scratch.path / "profile");
    // Without the password: the sign-in form, no numbers.
    browser.go_to(server.url("/dashboard"));
    ASSERT_TRUE(browser.shows("input[name=password]"));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('[data-funnel]').length"), 0);
    // A wrong password: the form again.
    browser.evaluate(
        "document.querySelector('input[name=password]').value = 'guess';"
        "document.querySelector('form').submit(); true");
    ASSERT_TRUE(browser.shows("input[name=password]"));
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('[data-funnel]').length"), 0);
    // The right one.
    browser.evaluate("document.querySelector('input[name=password]').value = " +
                     json(kPassword).dump() + "; document.querySelector('form').submit(); true");
    ASSERT_TRUE(browser.shows("[data-funnel]"));
    const json cells = browser.evaluate(
        "JSON.stringify(Array.from(document.querySelectorAll('[data-funnel]'))"
        ".map(e => [e.dataset.funnel, Number(e.dataset.value), e.textContent]))");
    std::map<std::string, int64_t> shown;
    for (const auto& cell : json::parse(cells.get<std::string>())) {
        const std::string name = cell[0];
        if (name.starts_with("ruby/"))
            shown[name.substr(5)] = cell[1];
        EXPECT_EQ(std::to_string(cell[1].get<int64_t>()), cell[2].get<std::string>()) << name;
    }
    EXPECT_EQ(shown, expected);
    // The session is a cookie the page's scripts cannot read.
    EXPECT_EQ(browser.evaluate("document.cookie"), "");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('svg').length").get<int>() >= 4, true);

    const std::string png = browser.screenshot_png();
    ASSERT_TRUE(png.starts_with("\x89PNG"));
    std::ofstream(fs::path(MAKEOVER_BINARY_DIR) / "dashboard.png", std::ios::binary) << png;
}

}  // namespace
