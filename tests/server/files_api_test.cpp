// GET /files/<game_key>/<name>: strong ETags, 304 on a match, and nothing outside the folder.
#include <gtest/gtest.h>

#include "server_fixture.hpp"

namespace {

namespace fs = std::filesystem;

using server_test::GameKey;
using server_test::StudioServer;

// Drives a StudioServer through httplib and checks what its file route hands out and what it
// refuses. The fixture starts a server for one game and lays down a file inside the game's files
// folder and a config beside that folder, so each test begins with both. The tests then change the
// tree on disk while the server runs, and judge the next reply by its status, body and ETag.
const GameKey kGame = server_test::sample_game;

// The server is declared before the client because members are built in that order and the client
// takes its address from server.url().
class FilesApi : public testing::Test {
  protected:
    FilesApi() : server({kGame}), client(server.url()) {
        server.write(kGame.key + "/files/icon.png", "icon bytes");
        server.write(kGame.key + "/config.json", "{}");
    }
    StudioServer server;
    httplib::Client client;
    const std::string path = "/files/" + kGame.key + "/icon.png";
};

TEST_F(FilesApi, StrongETagOfTheContentAnd304OnAMatch) {
    auto res = client.Get(path.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "icon bytes");
    const std::string etag = res->get_header_value("ETag");
    EXPECT_EQ(etag, std::string("\"").append(studio_server::sha256_hex("icon bytes")).append("\""));

    // The tag alone, inside a list, in its weak form, and the wildcard. If-None-Match compares
    // weakly, so the W/ prefix does not prevent a match. The wildcard is spelled as a std::string
    // because a braced list in a range-for needs one element type.
    for (const std::string& match : {etag, "\"other\", " + etag, "W/" + etag, std::string("*")}) {
        auto again = client.Get(path.c_str(), {{"If-None-Match", match}});
        EXPECT_EQ(again->status, 304) << match;
        EXPECT_EQ(again->body, "") << match;
        EXPECT_EQ(again->get_header_value("ETag"), etag) << match;
    }
    EXPECT_EQ(client.Get(path.c_str(), {{"If-None-Match", "\"stale\""}})->status, 200);

    // Same name, other bytes: the tag from the first reply no longer matches, so the whole body
    // comes back under a new tag.
    server.write(kGame.key + "/files/icon.png", "new icon bytes");
    auto changed = client.Get(path.c_str(), {{"If-None-Match", etag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "new icon bytes");
    EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(FilesApi, PathsLeavingTheFilesFolderAreRefused) {
    // This lands in the documents folder, two steps up from the game's files folder, which is
    // where ..%2f..%2f would lead.
    server.write("secret.txt", "outside");
    for (const std::string& bad : std::vector<std::string>{
             "/files/" + kGame.key + "/..%2f..%2fsecret.txt", "/files/" + kGame.key + "/%2e%2e",
             "/files/../" + kGame.key + "/icon.png", "/files/" + kGame.key + "/..\\config.json",
             "/files/" + kGame.key + "/a%00b", "/files/" + kGame.key + "/%ff%fe.png",
             "/files/unknown-game/icon.png", "/files/" + kGame.key + "/missing.png",
             "/files/" + kGame.key + "/../config.json"}) {
        auto res = client.Get(bad.c_str());
        ASSERT_TRUE(res) << bad;
        EXPECT_GE(res->status, 400) << bad;
        EXPECT_LT(res->status, 500) << bad;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << bad;
    }
}

// No symbolic link below the documents folder is followed: not to the settings with their
// secrets, not to a system file, not even to another document.
TEST_F(FilesApi, SymbolicLinksAreNotFollowed) {
    std::ofstream(server.root() / "settings.json") << R"({"secret": "TOPSECRET"})";
    const fs::path files = server.root() / "documents" / kGame.key / "files";
    // A relative target resolves from the link's own folder: three steps up from
    // documents/<key>/files is the server's root, where settings.json was just written.
    fs::create_symlink("../../../settings.json", files / "l");
    fs::create_symlink("/etc/passwd", files / "passwd");
    // The target is a file the server gives out under its own name, so this 404 comes from the
    // link and not from what it points at.
    fs::create_symlink("icon.png", files / "alias.png");
    for (const char* name : {"l", "passwd", "alias.png"}) {
        auto res = client.Get("/files/" + kGame.key + "/" + name);
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(res->status, 404) << name;
        EXPECT_EQ(res->body.find("SECRET"), std::string::npos) << name;
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << name;
    }
    // A linked game folder or document is no document either.
    const GameKey other{"8508def7-c8e3-471e-8cc5-12d3ceaf1f03", "08hb82d0Do6NKi6IYRgU43vXrxX99Mto"};
    StudioServer linked({kGame, other});
    linked.write(kGame.key + "/real.json", R"({"a": 1})");
    // First the document itself is a link, then the second game's whole folder is. Both targets
    // exist.
    fs::create_symlink("real.json", linked.root() / "documents" / kGame.key / "config.json");
    fs::create_symlink(kGame.key, linked.root() / "documents" / other.key);
    httplib::Client c(linked.url());
    EXPECT_EQ(
        c.Get("/api/config", server_test::identity_headers(kGame, server_test::now_s()))->status,
        404);
    EXPECT_EQ(
        c.Get("/api/config", server_test::identity_headers(other, server_test::now_s()))->status,
        404);
}

}  // namespace
