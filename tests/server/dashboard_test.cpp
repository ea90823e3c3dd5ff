// The dashboard over HTTP: nothing without the password's session, the session cookie's
// attributes, sign-in limits, the page with the hits' numbers (escaped), and a parent's export
// and delete of one device's hits.
#include <gtest/gtest.h>

#include <fstream>

#include "password_hash.hpp"
#include "server_fixture.hpp"

namespace {

using server_test::sample_game;
using server_test::StudioServer;

// Runs a StudioServer and checks its dashboard from outside, through HTTP replies, stored hits and
// log lines. dashboard_server puts a hash of kPassword into the settings; sign_in posts the login
// form and returns the name=value pair that fetch sends back as a Cookie header. Hits built by
// hit() enter through /collect, show up in the page and the export, and leave through the delete.
// One test needs no server: it passes settings straight to the parser and checks the sample's
// password against its hash.
const std::string kPassword = "correct horse";
// Two devices, so that an export or delete of kClient's hits can be seen to leave kOther's alone.
const std::string kClient = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
const std::string kOther = "11111111-2222-4333-8444-555555555555";

// Builds the query string of one hit, shared fields first. Nothing is escaped here, so rest must
// come percent-encoded: el=name%3Druby%20 is stored as the label "name=ruby ", trailing space
// included.
std::string hit(const std::string& client, const std::string& rest) {
    return "v=1&tid=UA-51234876-3&cid=" + client + "&aip=1&an=Princess%20Makeover&av=1.0&" + rest;
}

// The server with a dashboard password (a cheap hash, to keep the test quick).
StudioServer dashboard_server(size_t logins_per_peer = 10) {
    const std::string hash = studio_server::hash_password(kPassword, 1000);
    // The lambda holds references to hash and logins_per_peer, so it has to run before this
    // function returns.
    return StudioServer({sample_game}, [&](nlohmann::json& s) {
        s["analytics"]["dashboard_password"] = hash;
        s["analytics"]["logins_per_peer"] = logins_per_peer;
    });
}

// The session cookie of a sign-in ("name=value"), or "".
std::string sign_in(int port, const std::string& password, int* status = nullptr,
                    std::string* set_cookie = nullptr) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/dashboard/login", "password=" + password,
                                 "application/x-www-form-urlencoded");
    // Without a reply the out parameters keep the caller's values; a status that started at 0 then
    // fails the check that follows.
    if (!res)
        return {};
    if (status)
        *status = res->status;
    const std::string cookie = res->get_header_value("Set-Cookie");
    if (set_cookie)
        *set_cookie = cookie;
    // Only a 303 counts as signed in. The cut at the first semicolon drops the attributes: "n=v;
    // HttpOnly" becomes "n=v".
    return res->status == 303 ? cookie.substr(0, cookie.find(';')) : std::string();
}

httplib::Result fetch(int port, const std::string& path, const std::string& cookie) {
    httplib::Headers headers;
    // An empty cookie sends no Cookie header at all. Otherwise the session follows another cookie,
    // so the server has to pick it out of the list by name.
    if (!cookie.empty())
        headers.emplace("Cookie", "theme=dark; " + cookie);
    return httplib::Client("127.0.0.1", port).Get(path, headers);
}

TEST(Dashboard, NothingWithoutTheSessionOfTheRightPassword) {
    StudioServer server = dashboard_server();
    std::string set_cookie;
    int status = 0;
    EXPECT_EQ(sign_in(server.port(), "wrong", &status), "");
    EXPECT_EQ(status, 401);
    // The plus is the form encoding of the space in kPassword; sign_in pastes the password into
    // the body as it is, so the caller encodes it.
    const std::string cookie = sign_in(server.port(), "correct+horse", &status, &set_cookie);
    EXPECT_EQ(status, 303);
    ASSERT_FALSE(cookie.empty());
    for (const char* attribute : {"; HttpOnly", "; SameSite=Strict", "; Path=/dashboard"})
        EXPECT_NE(set_cookie.find(attribute), std::string::npos) << attribute;

    const std::string name = cookie.substr(0, cookie.find('='));
    const std::string value = cookie.substr(cookie.find('=') + 1);
    std::string forged = value;
    // Picks a last character that surely differs: a final 0 becomes 1, anything else becomes 0.
    forged.back() = forged.back() == '0' ? '1' : '0';
    const std::string expiry_changed = "9" + value;
    for (const std::string& path :
         {std::string("/dashboard"), "/dashboard/export?client_id=" + kClient}) {
        // No cookie, two altered values, an empty value and a bare name without its equals sign.
        // The good cookie is tried after them, which also shows that refused tries do not end the
        // session.
        for (const std::string& refused :
             {std::string(), name + "=" + forged, name + "=" + expiry_changed, name + "=", name}) {
            const auto res = fetch(server.port(), path, refused);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401) << path << " " << refused;
            // A refusal brings the sign-in form and nothing of the page itself.
            EXPECT_NE(res->body.find("name=\"password\""), std::string::npos);
            EXPECT_EQ(res->body.find("Makeover funnel"), std::string::npos);
        }
        const auto res = fetch(server.port(), path, cookie);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path;
    }
    // Sent without a cookie: the session opened above must not help a request that does not carry
    // it.
    const auto deleted =
        httplib::Client("127.0.0.1", server.port())
            .Post("/dashboard/delete", "client_id=" + kClient, "application/x-www-form-urlencoded");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 401);
    // Signing out ends the cookie in the browser.
    httplib::Headers headers{{"Cookie", cookie}};
    const auto out = httplib::Client("127.0.0.1", server.port())
                         .Post("/dashboard/logout", headers, "", "text/plain");
    ASSERT_TRUE(out);
    EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
}

TEST(Dashboard, SignInsAreLimitedPerCaller) {
    StudioServer server = dashboard_server(3);
    int status = 0;
    for (int i = 0; i < 3; ++i) {
        sign_in(server.port(), "guess" + std::to_string(i), &status);
        EXPECT_EQ(status, 401);
    }
    // The limit holds even for the right password, until its window ends.
    EXPECT_EQ(sign_in(server.port(), "correct+horse", &status), "");
    EXPECT_EQ(status, 429);
}

TEST(Dashboard, IsOffWithoutAPassword) {
    StudioServer server({sample_game});
    EXPECT_EQ(fetch(server.port(), "/dashboard", "")->status, 404);
    int status = 0;
    sign_in(server.port(), "", &status);
    EXPECT_EQ(status, 404);
    // Two requests were answered with 404, yet the line is logged once, so it is not written per
    // request.
    EXPECT_EQ(server.count_log("the dashboard is off"), 1u);
}

TEST(DashboardSettings, TakeOnlyAHashAndTheSampleHashIsTheSamplePassword) {
    // The text stops where the password's value belongs; each case adds a quoted string and the
    // two closing braces. Since only that value differs, it alone decides between refusal and
    // success.
    const std::string base = R"({"documents": "d", "games": {"k": {"secret": "s"}},
        "relay": {"sender": "a@b.example", "outbox": "o"}, "analytics": {"dashboard_password": )";
    EXPECT_FALSE(studio_server::parse_settings(base + "\"hunter2\"}}", "/tmp").settings);
    EXPECT_TRUE(studio_server::parse_settings(
                    base + "\"" + studio_server::hash_password("hunter2", 1000) + "\"}}", "/tmp")
                    .settings);
    // scripts/run prints the sample's password: the sample's hash must be of it.
    std::ifstream run(std::string(MAKEOVER_SOURCE_DIR) + "/scripts/run");
    std::string line, password;
    const std::string mark = "sample_password=\"";
    while (std::getline(run, line))
        if (line.starts_with(mark) && line.ends_with('"'))
            password = line.substr(mark.size(), line.size() - mark.size() - 1);
    const auto loaded = studio_server::load_settings(std::string(MAKEOVER_SOURCE_DIR) +
                                                     "/server/sample/settings.json");
    ASSERT_TRUE(loaded.settings) << loaded.error;
    // An unreadable script or a reworded line leaves password empty; stopping here tells that
    // apart from a hash that does not match.
    ASSERT_FALSE(password.empty());
    EXPECT_TRUE(
        studio_server::verify_password(password, loaded.settings->analytics.dashboard_password));
    // A near miss has to fail, or a check that accepts everything would pass too.
    EXPECT_FALSE(studio_server::verify_password(password + "x",
                                                loaded.settings->analytics.dashboard_password));
}

TEST(Dashboard, ShowsTheHitsEscapedAndAnswersAParentsRequest) {
    StudioServer server = dashboard_server();
    httplib::Client game("127.0.0.1", server.port());
    // Three hits of kClient, then two of kOther; the counts and positions checked below depend on
    // this split and order.
    for (const std::string& h :
         {hit(kClient, "t=screenview&cd=home%20scene&sc=start"),
          hit(kClient, "t=event&ec=home&ea=character_selected&el=name%3Druby%20"),
          hit(kClient, "t=screenview&cd=spa%20scene"),
          hit(kOther, "t=event&ec=home&ea=character_selected&el=name%3D%3Cscript%3Ex%20"),
          hit(kOther, "t=event&ec=makeup&ea=accessory_menu&el=item%3Dhair_makeup_2%20")})
        ASSERT_EQ(game.Get("/collect?" + h)->status, 204);
    const std::string cookie = sign_in(server.port(), "correct+horse");
    const auto page = fetch(server.port(), "/dashboard?days=7", cookie);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    const std::string& body = page->body;
    // kClient picks ruby at home and goes on to the spa, so both steps show 1. The makeup hit
    // belongs to kOther, who picked another name, so ruby/makeup stays at 0.
    EXPECT_NE(body.find(R"(data-funnel="ruby/home" data-value="1")"), std::string::npos);
    EXPECT_NE(body.find(R"(data-funnel="ruby/spa" data-value="1")"), std::string::npos);
    EXPECT_NE(body.find(R"(data-funnel="ruby/makeup" data-value="0")"), std::string::npos);
    EXPECT_NE(body.find("hair_makeup_2"), std::string::npos);
    // kOther's label decodes to name=<script>x, so a raw tag here would be that label unescaped.
    // The next check shows that it is on the page in escaped form and was not just left out.
    EXPECT_EQ(body.find("<script"), std::string::npos);
    EXPECT_NE(body.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(body.find("<svg"), std::string::npos);

    const auto exported = fetch(server.port(), "/dashboard/export?client_id=" + kClient, cookie);
    ASSERT_TRUE(exported);
    EXPECT_NE(exported->get_header_value("Content-Disposition").find("attachment"),
              std::string::npos);
    const auto json = nlohmann::json::parse(exported->body);
    EXPECT_EQ(json.at("client_id"), kClient);
    ASSERT_EQ(json.at("hits").size(), 3u);
    // The export keeps the order of arrival: index 0 is the screenview with sc=start, index 1 the
    // character event.
    EXPECT_EQ(json.at("hits")[1].at("label"), "name=ruby ");
    EXPECT_EQ(json.at("hits")[0].at("session_start"), true);
    // The id decodes to x'; and is turned down as malformed even with a valid session.
    EXPECT_EQ(fetch(server.port(), "/dashboard/export?client_id=x%27%3B", cookie)->status, 400);

    httplib::Headers headers{{"Cookie", cookie}};
    const auto deleted = httplib::Client("127.0.0.1", server.port())
                             .Post("/dashboard/delete", headers, "client_id=" + kClient,
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 200);
    EXPECT_NE(deleted->body.find("3 hits"), std::string::npos);
    const auto left = server.stored_hits();
    // Five hits stored less three deleted leaves two, and both must be kOther's.
    ASSERT_EQ(left.size(), 2u);
    for (const auto& h : left)
        EXPECT_EQ(h.client_id, kOther);
}

}  // namespace
