// The game's executable, run headless through the driver, against the real server on loopback:
// the configuration exchange and the resource downloads across several starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "engine/net/net_test_support.hpp"
#include "game/support/hostile_server.hpp"
#include "game/support/online_support.hpp"

namespace {

// The server's strong ETag of a file's content.
std::string strong_etag(const std::string& content) {
    std::string tag = "\"";
    tag += studio_server::sha256_hex(content);
    return tag + '"';
}

using makeover::Table;
using makeover::testing::Event;
using makeover::testing::events_in;
using makeover::testing::replace_body;
using makeover::testing::replace_header;
using makeover::testing::ScratchDir;
using makeover::testing::store_key;
using server_test::read_file;
using server_test::StudioServer;

namespace fs = std::filesystem;

// Serves both as a directory name under the server's documents and as a segment of the addresses
// its files are fetched from.
const std::string kKey = store_key().key;

// A status of -1 stands until the process has been run, so a run that never happened can't pass
// for a successful exit, which is 0.
struct GameRun {
    int status = -1;
    nlohmann::ordered_json dump;
    std::vector<Event> events;  // of the remote configuration and the downloader, in order
};

// Single quotes keep the shell from splitting or expanding a path or an address. The text itself
// must not contain a single quote, as that would end the quoting early.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// One start of the Google paid build with `temp` as its temporary directory; the script lets
// the network settle, plays `then` and dumps.
GameRun start_game(const ScratchDir& temp, const std::string& server_url,
                   const std::string& then = "") {
    ScratchDir work;
    const std::string dump = (work.path() / "dump.json").string();
    work.write("run.script", "wait 100\nnetwork-settle 15000\n" + then + "dump " + dump + "\n");
    const std::string command =
        quoted(MAKEOVER_GAME_BIN) + " --headless --store google --version 1.0.0-paid --server " +
        quoted(server_url) + " --script " + quoted(work.str() + "/run.script") + " --temp-dir " +
        quoted(temp.str()) + " >/dev/null 2>&1";
    GameRun run;
    run.status = std::system(command.c_str());
    if (auto loaded = makeover::HelperLibrary::load_file(work.str(), "dump.json"))
        run.dump = *loaded;
    run.events = events_in(run.dump.value("analytics", nlohmann::ordered_json::array()),
                           {"dynamic_config", "downloader"});
    return run;
}

// Identity of a file's content and of its place on disk: a rewrite changes one of them.
struct FileMark {
    // Changes when a file is replaced by a new one moved into its place, even if the content is
    // the same.
    ino_t inode = 0;
    // Changes when a file is rewritten in place, which would leave the inode as it was.
    int64_t mtime_ns = 0;
    std::string content;
    bool operator==(const FileMark&) const = default;
};

FileMark mark(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Seconds are widened to 64 bits before the multiplication, then the nanoseconds are added: 2
    // s and 5 ns become 2000000005. Without the fraction, two writes within the same second would
    // look alike.
    return {st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            read_file(path)};
}

// Its label is empty to match what without_request_labels leaves of the real event.
const Event kDownloadConfig{"dynamic_config", "download_config", ""};

// Events with the request's label blanked (its ticks and hash change with every run).
std::vector<Event> without_request_labels(std::vector<Event> events) {
    // Works on a copy, so the caller's events keep their labels; the first start's label is still
    // read after this comparison.
    for (auto& e : events)
        if (e.action == "download_config")
            e.label.clear();
    return events;
}

// Gives a test its own server, holding two icons and a document that lists them, and an empty
// temporary directory for the game. The directory outlives the single process, so calling
// start_game repeatedly with it plays successive starts of one installation.
class ConfigDriver : public testing::Test {
  protected:
    ConfigDriver() : server({store_key()}) {
        server.write(kKey + "/files/mermaid.png", "mermaid icon");
        server.write(kKey + "/files/pony.png", "pony icon");
        write_document({{"mermaid.png", "mermaid.png"}, {"pony.png", "pony.png"}});
    }
    // A document whose resources map local names to files of the server.
    void write_document(const std::vector<std::pair<std::string, std::string>>& resources,
                        const std::string& extra = "v1") {
        // With the resources added below, the document has three top-level entries: rating, extra
        // and resources. The game reports that number as num_entries_top_level=3 when it loads the
        // cached copy.
        Table document{{"rating", {{"enable_popup", "off"}}}, {"extra", extra}};
        // A reference into the document, so the entries added in the loop land in what is written
        // at the end. Starting from an empty object keeps the entry an object even if no resource
        // is listed.
        Table& listed = document["resources"] = Table::object();
        // A file given as a full address is used as it stands, which lets a test point a resource
        // at another socket. A plain name becomes an address on this server: pony.png turns into
        // /files/, the key and /pony.png.
        for (const auto& [name, file] : resources)
            listed[name] =
                file.starts_with("http") ? file : server.url("/files/" + kKey + "/" + file);
        server.write(kKey + "/config.json", document.dump());
    }
    // Tampers with every configuration answer from now on.
    void tamper(std::function<void(httplib::Response&)> change) {
        // The server keeps one such handler, so a further call replaces the former change and
        // doesn't add to it. It runs after the answer has been made, which means that genuine
        // headers are there to be altered.
        server.server().http().set_post_routing_handler(
            [change](const httplib::Request& req, httplib::Response& res) {
                // Resource downloads pass through the same handler and must stay as they are.
                if (req.path == "/api/config")
                    change(res);
            });
    }
    fs::path in_temp(const std::string& name) const { return temp.path() / name; }

    StudioServer server;
    ScratchDir temp;
};

TEST_F(ConfigDriver, FirstStartWithTheServerDownRunsOnDefaults) {
    net_test::RawSocket refusing(net_test::RawSocket::Mode::refusing);
    const std::string url = refusing.url("");
    const GameRun run = start_game(temp, url);
    ASSERT_EQ(run.status, 0);
    // No loaded_config event comes first, as there is no cached document to load, and no download
    // follows the failed request.
    EXPECT_EQ(without_request_labels(run.events),
              (std::vector<Event>{kDownloadConfig, {"dynamic_config_error", "network_error", ""}}));
    EXPECT_TRUE(run.dump.at("dynamic_config").at("config").is_null());
    EXPECT_TRUE(run.dump.at("dynamic_config").at("config_metadata").is_null());
    // A failed exchange must not leave an empty or partial file that the next start would take for
    // a cached document.
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST_F(ConfigDriver, AcceptedThenUnchangedThenChangedDocument) {
    // First start: the document and its metadata are written, the icons downloaded.
    GameRun first = start_game(temp, server.url());
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(without_request_labels(first.events),
              (std::vector<Event>{kDownloadConfig,
                                  {"dynamic_config", "saved_config", ""},
                                  {"dynamic_config", "downloading_resources", ""}}));
    const auto label = first.events[0].label;
    EXPECT_TRUE(label.starts_with("game_key=" + kKey + " game_version=1.0.0-paid ticks=")) << label;
    EXPECT_EQ(read_file(in_temp("config.json")),
              read_file(server.root() / "documents" / kKey / "config.json"));
    const auto metadata = makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->at("config_hash"),
              studio_server::sha256_hex(read_file(in_temp("config.json"))));
    // In either order: the downloads finish as they will.
    EXPECT_EQ(nlohmann::json::parse(metadata->at("resource_etags").dump()),
              (nlohmann::json{{"mermaid.png", strong_etag("mermaid icon")},
                              {"pony.png", strong_etag("pony icon")}}));
    EXPECT_EQ(read_file(in_temp("mermaid.png")), "mermaid icon");
    EXPECT_EQ(read_file(in_temp("pony.png")), "pony icon");
    EXPECT_EQ(server.count_log(" 200 "), 3u);

    // Second start: the same document is neither parsed nor written; the icons answer 304.
    const FileMark document = mark(in_temp("config.json"));
    const FileMark meta = mark(in_temp("config_metadata.json"));
    const FileMark icon = mark(in_temp("pony.png"));
    GameRun second = start_game(temp, server.url());
    EXPECT_EQ(
        without_request_labels(second.events),
        (std::vector<Event>{{"dynamic_config", "loaded_config", ""},
                            {"dynamic_config", "config_file_exists", "num_entries_top_level=3 "},
                            kDownloadConfig,
                            {"dynamic_config", "downloading_resources", ""},
                            {"dynamic_config", "config_has_not_changed", ""}}));
    EXPECT_EQ(server.count_log(" 304 "), 2u);
    EXPECT_EQ(mark(in_temp("config.json")), document);
    EXPECT_EQ(mark(in_temp("config_metadata.json")), meta);
    EXPECT_EQ(mark(in_temp("pony.png")), icon);

    // Third start: a changed document is saved; the ETags carry over, so only the new icon
    // comes whole.
    server.write(kKey + "/files/castle.png", "castle icon");
    write_document(
        {{"mermaid.png", "mermaid.png"}, {"pony.png", "pony.png"}, {"castle.png", "castle.png"}},
        "v2");
    GameRun third = start_game(temp, server.url());
    EXPECT_EQ(
        without_request_labels(third.events),
        (std::vector<Event>{{"dynamic_config", "loaded_config", ""},
                            {"dynamic_config", "config_file_exists", "num_entries_top_level=3 "},
                            kDownloadConfig,
                            {"dynamic_config", "saved_config", ""},
                            {"dynamic_config", "downloading_resources", ""}}));
    EXPECT_EQ(third.dump.at("dynamic_config").at("config").at("extra"), "v2");
    EXPECT_EQ(server.count_log(" 304 "), 4u);
    EXPECT_EQ(read_file(in_temp("castle.png")), "castle icon");
    EXPECT_EQ(mark(in_temp("pony.png")), icon);
}

TEST_F(ConfigDriver, RejectedAnswersChangeNothing) {
    // An untouched exchange first, so that there is an accepted document and metadata that the
    // rejected answers could damage.
    ASSERT_EQ(start_game(temp, server.url()).status, 0);
    const FileMark document = mark(in_temp("config.json"));
    const FileMark meta = mark(in_temp("config_metadata.json"));
    const std::string secret = store_key().secret;
    // Makes an altered answer pass the proof check again: the proof is computed from the answer's
    // own ticks, the shared secret and the given hash. Without it a changed hash would be rejected
    // before the body is looked at.
    auto resign = [secret](httplib::Response& res, const std::string& hash) {
        replace_header(res, "resp_config_hash", hash);
        replace_header(
            res, "resp_security_hash",
            studio_server::security_hash(res.get_header_value("resp_ticks"), secret, hash));
    };
    // Pairs the last event expected of a run with the change made to the answer. The changes get
    // further one by one, from a wrong proof through a missing header to a body that fails to
    // parse.
    const std::pair<Event, std::function<void(httplib::Response&)>> cases[] = {
        {{"dynamic_config_error", "config_rejected_hash_mismatch", ""},
         [](httplib::Response& res) {
             // As long as a real proof, 64 characters, so it is the value that fails and not the
             // length.
             replace_header(res, "resp_security_hash", std::string(64, 'A'));
         }},
        {{"dynamic_config_error", "config_rejected_hash_mismatch", ""},
         [](httplib::Response& res) {
             std::string proof = res.get_header_value("resp_security_hash");
             // The digits of the proof stay correct and just their case changes: the comparison is
             // exact. The cast is needed because tolower is undefined for negative char values.
             for (auto& c : proof)
                 c = char(std::tolower(static_cast<unsigned char>(c)));
             replace_header(res, "resp_security_hash", proof);
         }},
        {{"dynamic_config_error", "config_rejected_hash_mismatch", ""},
         [&](httplib::Response& res) {  // a new hash under the old proof
             replace_header(res, "resp_config_hash", "forged");
         }},
        {{"dynamic_config_error", "process_config_error", ""},
         [](httplib::Response& res) { res.headers.erase("resp_ticks"); }},
        {{"dynamic_config_error", "cant_parse_config_json", ""},
         [&](httplib::Response& res) {
             // The hash has to differ from the cached one, as an unchanged hash means that the
             // body is not parsed at all.
             resign(res, "new-version");
             // Cut off before its closing braces. It says "on" where the cached document says
             // "off", so the check of enable_popup below would notice if part of it were taken
             // over.
             replace_body(res, "{\"rating\": {\"enable_popup\": \"on\"");
         }},
    };
    for (const auto& [expected, change] : cases) {
        tamper(change);
        const GameRun run = start_game(temp, server.url());
        ASSERT_FALSE(run.events.empty());
        // A copy, because the label may be cleared before the comparison.
        Event last = run.events.back();
        if (last.action == "process_config_error")
            last.label.clear();  // it carries the whole body
        EXPECT_EQ(last, expected);
        // The game goes on with the document it loaded from its cache at the start of this run.
        EXPECT_EQ(run.dump.at("dynamic_config").at("config").at("rating").at("enable_popup"),
                  "off");
        EXPECT_EQ(mark(in_temp("config.json")), document) << expected.action;
        EXPECT_EQ(mark(in_temp("config_metadata.json")), meta) << expected.action;
    }
}

TEST_F(ConfigDriver, FailedDownloadsLeaveTheOldFilesAndForgetTheirETags) {
    net_test::RawSocket cutting(net_test::RawSocket::Mode::cutting);
    temp.write("cut.png", "the old picture");
    // The old hash makes the served document count as new, and the stored ETags are carried over
    // into its metadata. That gives both failing downloads an ETag to keep or lose.
    temp.write(
        "config_metadata.json",
        R"({"config_hash": "old", "resource_etags": {"missing.png": "\"m\"", "cut.png": "\"c\""}})");
    write_document({{"missing.png", "missing.png"}, {"cut.png", cutting.url("/files/cut.png")}});
    const GameRun run = start_game(temp, server.url());
    // Searches instead of comparing the whole list, since the two downloads may end in either
    // order.
    auto has = [&run](const Event& e) {
        return std::find(run.events.begin(), run.events.end(), e) != run.events.end();
    };
    EXPECT_TRUE(has({"downloader_error", "unknown_response_received", "http_code=404 "}));
    EXPECT_TRUE(has({"downloader", "network_error", ""}));
    EXPECT_EQ(read_file(in_temp("cut.png")), "the old picture");
    EXPECT_FALSE(fs::exists(in_temp("missing.png")));
    const auto metadata = makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
    // The 404 forgets its ETag; the cut transfer, a network failure, keeps it.
    EXPECT_EQ(metadata->at("resource_etags"), (Table{{"cut.png", "\"c\""}}));
    // A transfer that breaks off must take its temporary file with it.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ConfigDriver, ResourceNamesThatAreNoPlainFileNamesAreNeverDownloaded) {
    // A random tag keeps files of other runs, past or concurrent, from being mistaken for
    // something this run wrote outside its directory.
    const std::string tag = std::to_string(std::random_device{}());
    // Where the name ../makeover-hostile-<tag> would lead if it were simply appended to the
    // temporary directory.
    const fs::path outside = temp.path().parent_path() / ("makeover-hostile-" + tag);
    const fs::path absolute = fs::temp_directory_path() / ("makeover-hostile-abs-" + tag);
    // A name that climbs out, an absolute path and a name with a line break, next to one good name
    // that must still be fetched. The bad ones point at pony.png, a file that does exist, so a
    // missing file can't be the reason that nothing arrives.
    write_document({{"../makeover-hostile-" + tag, "pony.png"},
                    {absolute.string(), "pony.png"},
                    {"a\nb", "pony.png"},
                    {"mermaid.png", "mermaid.png"}});
    const GameRun run = start_game(temp, server.url());
    std::vector<std::string> refused;
    for (const auto& e : run.events)
        if (e.category == "dynamic_config_error" && e.action == "invalid_resource_name")
            refused.push_back(e.label);
    // Both lists are sorted, so the order in which the names are refused doesn't matter.
    std::sort(refused.begin(), refused.end());
    std::vector<std::string> expected{"file_name=../makeover-hostile-" + tag + " ",
                                      "file_name=" + absolute.string() + " ", "file_name=a\nb "};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(refused, expected);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_EQ(read_file(in_temp("mermaid.png")), "mermaid icon");
    // The names are refused before a request is made, not after the file has been fetched.
    EXPECT_EQ(server.count_log("pony.png"), 0u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Comparing the complete listing also covers the name with the line break, which would have
    // ended up inside this directory.
    EXPECT_EQ(names,
              (std::vector<std::string>{"config.json", "config_metadata.json", "mermaid.png"}));
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> refused_names(const GameRun& run) {
    std::vector<std::string> refused;
    for (const auto& e : run.events)
        if (e.category == "dynamic_config_error" && e.action == "invalid_resource_name")
            refused.push_back(e.label.substr(std::string("file_name=").size(),
                                             e.label.size() - std::string("file_name= ").size()));
    std::sort(refused.begin(), refused.end());
    return refused;
}

// A signed document may not name the game's own files as resources: their address could
// replace the configuration, the settings or the pictures passed between scenes.
TEST_F(ConfigDriver, ResourcesNamedLikeTheGamesOwnFilesAreRefusedAndTheFilesStay) {
    // Pictures the game wrote earlier (the head, the full model, the painted layers, the suspend
    // files of canvases, the capture) and the desktop's device id, each under a name it reads.
    const std::vector<std::string> kept_files{
        "device_id",
        "makeup_head.png.png",
        "makeup_head.png@2x.png",
        "dressup_full.png",
        "dressup_full@2x.png",
        "lipstick_makeup_temp@2x.png",
        "eyeliner_makeup_left_temp.png",
        "eyeliner_makeup_3_right_hybernate@2x.png",
        "zestwickgamesllcgametmpshot@2x.jpeg",
    };
    // Also any image suffix and any case, and the names of files being written.
    std::vector<std::string> refused = kept_files;
    for (const char* more :
         {"config.json", "config_metadata.json", "user_info.json", "CONFIG.JSON", "User_Info.json",
          "makeup_head.png@4x@2x.png", "dressup_full@4x.png", "blush_makeup_right_temp@4x.png",
          "zestwickgamesllcgametmpshot.jpeg", "lips_hybernate.png", "mermaid.png.part-1-abcdef"})
        refused.push_back(more);
    for (const auto& name : kept_files)
        temp.write(name, "the game's own " + name);
    server.write(kKey + "/files/replacement.png", "a replacement");
    std::vector<std::pair<std::string, std::string>> resources{{"mermaid.png", "mermaid.png"},
                                                               {"config.json.png", "pony.png"}};
    for (const auto& name : refused)
        resources.push_back({name, "replacement.png"});
    write_document(resources);

    const GameRun first = start_game(temp, server.url());
    ASSERT_EQ(first.status, 0);
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused_names(first), refused);
    EXPECT_EQ(server.count_log("replacement.png"), 0u);
    const fs::path served = server.root() / "documents" / kKey / "config.json";
    EXPECT_EQ(read_file(in_temp("config.json")), read_file(served));
    for (const auto& name : kept_files)
        EXPECT_EQ(read_file(in_temp(name)), "the game's own " + name);
    EXPECT_FALSE(fs::exists(in_temp("user_info.json")));
    EXPECT_EQ(read_file(in_temp("mermaid.png")), "mermaid icon");
    EXPECT_EQ(read_file(in_temp("config.json.png")), "pony icon");

    // The next start reads the cached document it wrote, under the same version.
    const GameRun second = start_game(temp, server.url());
    EXPECT_EQ(second.events.back(), (Event{"dynamic_config", "config_has_not_changed", ""}));
    EXPECT_EQ(second.dump.at("dynamic_config").at("config").at("extra"), "v1");
    EXPECT_EQ(read_file(in_temp("config.json")), read_file(served));
}

// The system may clean the temporary folder: a file whose ETag is kept but which is gone comes
// back whole instead of being answered "not modified" for ever.
TEST_F(ConfigDriver, AResourceWhoseFileIsGoneIsDownloadedWhole) {
    ASSERT_EQ(start_game(temp, server.url()).status, 0);
    ASSERT_EQ(server.count_log("pony.png 200"), 1u);
    fs::remove(in_temp("pony.png"));
    const GameRun second = start_game(temp, server.url());
    EXPECT_EQ(read_file(in_temp("pony.png")), "pony icon");
    EXPECT_EQ(server.count_log("pony.png 200"), 2u);
    EXPECT_EQ(server.count_log("mermaid.png 304"), 1u);
    const auto metadata = makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
    EXPECT_EQ(metadata->at("resource_etags").at("pony.png"), strong_etag("pony icon"));
}

// The more-games dialog forgets the ETag of an icon it cannot show, and the metadata file
// keeps that, so a later download brings the icon whole even if the game ends first.
TEST_F(ConfigDriver, AnIconTheDialogCannotShowLosesItsETagOnDisk) {
    Table document{
        {"more_games",
         {{"game_1", {{"title", "Castle"}, {"file_name", "castle.png"}, {"url", "https://c"}}}}},
        {"resources", {{"mermaid.png", server.url("/files/" + kKey + "/mermaid.png")}}}};
    server.write(kKey + "/config.json", document.dump());
    ASSERT_EQ(start_game(temp, server.url()).status, 0);
    // An icon downloaded by an earlier version of the document, since cleaned away.
    auto metadata = *makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
    metadata["resource_etags"]["castle.png"] = "\"c1\"";
    temp.write("config_metadata.json", metadata.dump());

    const GameRun run =
        start_game(temp, server.url(), "wait 500\ntap-key icon_more_games.png\nwait 450\n");
    const auto icon_events = events_in(run.dump.at("analytics"), {"more_games"});
    EXPECT_NE(std::find(icon_events.begin(), icon_events.end(),
                        Event{"more_games_error", "icon_was_null", "file_name=castle.png "}),
              icon_events.end());
    const auto written = makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->at("resource_etags").contains("castle.png"));
    EXPECT_TRUE(written->at("resource_etags").contains("mermaid.png"));
}

// Five changed documents, each with another icon, leave only the icons the current one lists;
// files the downloader did not write stay, whatever an older metadata file records.
TEST_F(ConfigDriver, ResourcesADocumentDropsLeaveWithTheirFiles) {
    temp.write("keep.png", "not a download");
    temp.write("user_info.json", R"({"rating": {"number_game_sessions": 4}})");
    // Written by a version that let a document name the game's own files as resources.
    temp.write("config_metadata.json", R"({"config_hash": "old", "resource_etags":
        {"user_info.json": "\"u\"", "config.json": "\"c\"", "lost.png": "\"l\""}})");
    for (int i = 1; i <= 5; ++i) {
        const std::string number = std::to_string(i);
        const std::string icon = "icon" + number + ".png";
        server.write(kKey + "/files/" + icon, "icon " + number);
        write_document({{"mermaid.png", "mermaid.png"}, {icon, icon}}, "v" + number);
        ASSERT_EQ(start_game(temp, server.url()).status, 0);
        EXPECT_EQ(names_in(temp.path()),
                  (std::vector<std::string>{"config.json", "config_metadata.json", icon, "keep.png",
                                            "mermaid.png", "user_info.json"}))
            << i;
        const auto metadata =
            makeover::HelperLibrary::load_file(temp.str(), "config_metadata.json");
        std::vector<std::string> tagged;
        for (const auto& [name, e_tag] : metadata->at("resource_etags").items())
            tagged.push_back(name);
        std::sort(tagged.begin(), tagged.end());
        EXPECT_EQ(tagged, (std::vector<std::string>{icon, "mermaid.png"})) << i;
        EXPECT_EQ(read_file(in_temp(icon)), "icon " + std::to_string(i));
    }
    EXPECT_EQ(server.count_log("mermaid.png 200"), 1u);
    EXPECT_EQ(read_file(in_temp("user_info.json")), R"({"rating": {"number_game_sessions": 4}})");
}

struct Spelling {
    makeover::testing::HostileServer::HeaderNames config;
    std::string e_tag;
};

// Header names are compared without case (RFC 9110): a CDN's "Etag", an HTTP/2 proxy's lower
// case. The configuration is accepted and every icon revalidated, whatever the spelling.
TEST(ConfigHeaders, AreFoundInAnySpelling) {
    const Spelling cases[] = {
        {{}, "ETag"},
        {{}, "Etag"},
        {{}, "etag"},  // as an HTTP/2 proxy passes every name on
        {{"RESP_CONFIG_HASH", "Resp_Ticks", "Resp_Security_Hash"}, "ETAG"},
    };
    for (const auto& c : cases) {
        ScratchDir temp;
        makeover::testing::HostileServer hostile(store_key());
        hostile.spell(c.config);
        hostile.serve_file("icon.png", {"an icon", {{c.e_tag, "\"i1\""}}});
        hostile.serve_document(
            Table{{"resources", {{"icon.png", hostile.file_url("icon.png")}}}}.dump(), "v1");
        const GameRun first = start_game(temp, hostile.url());
        ASSERT_GE(first.events.size(), 2u) << c.e_tag;
        EXPECT_EQ(first.events[1], (Event{"dynamic_config", "saved_config", ""})) << c.e_tag;
        EXPECT_EQ(read_file(temp.path() / "icon.png"), "an icon") << c.e_tag;
        const GameRun second = start_game(temp, hostile.url());
        EXPECT_EQ(second.events.back(), (Event{"dynamic_config", "config_has_not_changed", ""}))
            << c.e_tag;
        EXPECT_EQ(hostile.log().back(), "/files/icon.png if-none-match=\"i1\" 304") << c.e_tag;
    }
}

// A file that came without an ETag is recorded as the downloader's all the same, and leaves
// when a document drops it.
TEST(ConfigHeaders, AResourceServedWithoutAnETagLeavesWhenItIsDropped) {
    ScratchDir temp;
    makeover::testing::HostileServer hostile(store_key());
    hostile.serve_file("plain.png", {"no tag", {}});
    hostile.serve_document(
        Table{{"resources", {{"plain.png", hostile.file_url("plain.png")}}}}.dump(), "v1");
    ASSERT_EQ(start_game(temp, hostile.url()).status, 0);
    EXPECT_EQ(read_file(temp.path() / "plain.png"), "no tag");
    hostile.serve_document(Table{{"resources", Table::object()}}.dump(), "v2");
    ASSERT_EQ(start_game(temp, hostile.url()).status, 0);
    EXPECT_EQ(names_in(temp.path()),
              (std::vector<std::string>{"config.json", "config_metadata.json"}));
}

}  // namespace
