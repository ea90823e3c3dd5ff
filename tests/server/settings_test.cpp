// The settings file: the sample loads, and mistakes are reported without quoting a secret.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "settings.hpp"

namespace {

using studio_server::parse_settings;

// Goes through load_settings, so it covers reading the file from disk, where the next test hands
// parse_settings its text directly.
TEST(Settings, TheSampleSettingsLoadWithTheirFoldersBesideTheFile) {
    const std::filesystem::path sample = std::string(MAKEOVER_SOURCE_DIR) + "/server/sample";
    const auto loaded = studio_server::load_settings(sample / "settings.json");
    // The ASSERT form leaves the test here on failure; the next line dereferences the settings,
    // which are unset when loading failed.
    ASSERT_TRUE(loaded.settings) << loaded.error;
    const auto& s = *loaded.settings;
    EXPECT_EQ(s.address, "127.0.0.1");
    EXPECT_EQ(s.port, 8470);
    // Both folders have to come out joined to the folder that holds settings.json, whatever
    // directory the test is run from.
    EXPECT_EQ(s.documents, sample / "documents");
    EXPECT_EQ(s.outbox, sample / "outbox");
    EXPECT_EQ(s.games.size(), 3u);
    EXPECT_FALSE(s.smtp);
    // A game's key doubles as its folder name under documents, so a key added to the settings
    // without a config.json there fails here.
    for (const auto& [key, game] : s.games)
        EXPECT_TRUE(std::filesystem::exists(s.documents / key / "config.json")) << key;
}

// Each row pairs a settings text with a fragment its error must contain. The rows join the three
// valid members below and leave out, replace or add one thing: the third has games and relay but
// no documents, so the error has to say that documents is required. A row that spoils one of these
// members writes its own in place of the shared one, so no object holds a key twice.
TEST(Settings, MistakesAreReportedWithoutTheSecret) {
    const std::string games = R"("games": {"k": {"secret": "TOPSECRET"}})";
    const std::string relay = R"("relay": {"sender": "a@example.org", "outbox": "out"})";
    const std::string docs = R"("documents": "d")";
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "not a JSON object"},
        {"{" + relay + "," + docs + "}", "at least one game key"},
        {"{" + games + "," + relay + "}", "documents is required"},
        {"{" + games + "," + docs + "}", "relay.sender"},
        {"{" + games + "," + docs + R"(, "relay": {"sender": "nobody", "outbox": "o"}})",
         "relay.sender"},
        {"{" + docs + "," + relay + R"(, "games": {"../k": {"secret": "TOPSECRET"}}})",
         "not a plain name"},
        {"{" + docs + "," + relay + R"(, "games": {"k": {"secret": ""}}})", "secret is required"},
        {"{" + docs + "," + relay + R"(, "games": {"k": {"secret": "TOP\nSECRET"}}})",
         "control character"},
        {"{" + games + "," + docs + "," + relay + R"(, "listen": {"port": 70000}})", "listen.port"},
        {"{" + games + "," + docs + "," + relay + R"(, "listen": {"port": "80"}})", "wrong type"},
        {"{" + games + "," + docs + "," +
             R"("relay": {"sender": "a@example.org", "outbox": "o", "smtp": {"url": "http://x"}}})",
         "smtp.url"},
        {"{" + games + "," + docs + "," + relay + R"(, "limits": {"device_window_s": 0}})",
         "positive"},
    };
    for (const auto& [text, message] : cases) {
        const auto loaded = parse_settings(text, "/base");
        // EXPECT keeps the loop going, so one wrong row does not hide the rows after it.
        EXPECT_FALSE(loaded.settings) << text;
        EXPECT_NE(loaded.error.find(message), std::string::npos) << loaded.error;
        // Searching for the tail alone also catches the secret that a newline splits into TOP and
        // SECRET. The search is case-sensitive, so a message such as "secret is required" passes.
        EXPECT_EQ(loaded.error.find("SECRET"), std::string::npos) << loaded.error;
    }
}

}  // namespace

namespace {

// The assembled sample names the game as the build does, and its documents are kind to a child:
// one interstitial per makeover at most (at the dress-up break), a rating message that asks for
// nothing, a banner strip with a title.
TEST(Settings, TheAssembledSampleNamesTheGameAsTheBuildAndAsksLittleOfAChild) {
    const std::filesystem::path sample = MAKEOVER_SERVER_SAMPLE_DIR;
    const auto loaded = studio_server::load_settings(sample / "settings.json");
    ASSERT_TRUE(loaded.settings) << loaded.error;
    std::ifstream settings_in(sample / "settings.json");
    // Parsed again as plain JSON to compare the names as the file spells them. Here and below,
    // at() throws on a missing key, which fails the test.
    const auto settings = nlohmann::json::parse(settings_in);
    EXPECT_EQ(settings.at("relay").at("sender_name"), MAKEOVER_APP_NAME);
    for (const auto& [key, game] : settings.at("games").items()) {
        EXPECT_EQ(game.at("name"), MAKEOVER_APP_NAME) << key;
        std::ifstream in(sample / "documents" / key / "config.json");
        const auto document = nlohmann::json::parse(in);
        const auto& ads = document.at("ads");
        for (const char* brk : {"home", "spa", "makeup"})
            EXPECT_EQ(ads.at(brk), "off") << key << " " << brk;
        EXPECT_EQ(ads.at("dressup"), "on") << key;
        EXPECT_EQ(document.at("rating").at("rate_message"),
                  "Do you like the game? Tell us in the store!")
            << key;
        // The conversion to a string matters: empty() on a JSON string value is false even for "",
        // so the check would pass without a title.
        EXPECT_FALSE(ads.at("banner_bg_title").get<std::string>().empty()) << key;
    }
}

TEST(Settings, TheSampleDocumentsListFourGamesWhoseIconsAreInTheirFilesFolder) {
    const std::filesystem::path sample = MAKEOVER_SERVER_SAMPLE_DIR;
    const auto loaded = studio_server::load_settings(sample / "settings.json");
    ASSERT_TRUE(loaded.settings) << loaded.error;
    for (const auto& [key, game] : loaded.settings->games) {
        std::ifstream in(sample / "documents" / key / "config.json");
        // With exceptions off, a missing or malformed document gives a discarded value, which is
        // not an object, so the next line reports it with its key.
        const auto document = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(document.is_object()) << key;
        const auto& games = document.at("more_games");
        // Four entries in all, with game_1 to game_4 each looked up below, leave no room for an
        // entry of another name.
        EXPECT_EQ(games.size(), 4u);
        for (int i = 1; i <= 4; ++i) {
            const std::string file = games.at("game_" + std::to_string(i)).at("file_name");
            const std::string url = document.at("resources").at(file);
            // For key k and file a.png the address must end in /files/k/a.png, matching
            // documents/k/files/a.png on disk, which is checked next.
            EXPECT_TRUE(url.ends_with("/files/" + key + "/" + file)) << url;
            // file_size throws when the icon is missing, and a file of 1000 bytes or fewer fails
            // too.
            EXPECT_GT(std::filesystem::file_size(sample / "documents" / key / "files" / file),
                      1000u);
        }
    }
}

}  // namespace
