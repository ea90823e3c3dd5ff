// The deployment of scripts/cluster, run as a studio runs it: redis-server, three instances and
// HAProxy in front. The limits hold across instances, an instance killed under load costs no
// request, and without Redis the relay refuses while the configuration is still served.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "server/process_support.hpp"

namespace {

namespace fs = std::filesystem;
using server_test::Child;
using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;

// Each test gets its own deployment: the fixture writes a game's documents and the settings into a
// scratch folder, starts the cluster script on them and learns ports and process ids from the
// cluster.env the script leaves. Requests go in through the front port, while the tests reach
// behind it by killing processes and reading the instances' logs. Everything hangs on cluster.env,
// so the constructor returns only once that file exists.
const GameKey kGame = server_test::sample_game;

class Cluster : public testing::Test {
  protected:
    // mkdtemp replaces the X's in pattern itself, which is why the string is a writable local. The
    // settings allow three invitations per address, the number the first test uses up.
    Cluster() {
        std::string pattern = (fs::temp_directory_path() / "studio-cluster-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "documents" / kGame.key / "files");
        // The icon is named by its path alone, so the host and port found in the served document
        // must have been added on the way out.
        std::ofstream(root_ / "documents" / kGame.key / "config.json")
            << R"({"resources": {"icon.png": "/files/)" << kGame.key << R"(/icon.png"}})";
        std::ofstream(root_ / "documents" / kGame.key / "files" / "icon.png") << "icon";
        std::ofstream(root_ / "settings.json") << nlohmann::json{
            {"documents", "documents"},
            {"threads", 2},
            {"games", {{kGame.key, {{"secret", kGame.secret}}}}},
            {"relay", {{"sender", "invite@example.com"}, {"outbox", "x"}}},
            {"limits",
             {{"invitations_per_address", 3}}}}.dump();
        script_ = std::make_unique<Child>(
            std::vector<std::string>{"bash", MAKEOVER_SOURCE_DIR "/scripts/cluster", "--port", "0",
                                     "--dir", (root_ / "cluster").string(), "--server-bin",
                                     MAKEOVER_SERVER_BIN, (root_ / "settings.json").string()},
            root_ / "cluster.log");
        // The env file is the sign that the script has finished starting. After 30 seconds without
        // it the script's log goes into the exception, since the folder's name is random and hard
        // to find afterwards.
        if (!server_test::eventually([&] { return fs::exists(root_ / "cluster" / "cluster.env"); },
                                     30))
            throw std::runtime_error("the cluster did not start: " +
                                     server_test::read_file(root_ / "cluster.log"));
        std::istringstream env(server_test::read_file(root_ / "cluster" / "cluster.env"));
        // Each line is split at its first '=' and loses its double quotes: A="1 2" becomes the key
        // A with the value 1 2.
        for (std::string line; std::getline(env, line);) {
            const size_t eq = line.find('=');
            std::string value = line.substr(eq + 1);
            std::erase(value, '"');
            env_[line.substr(0, eq)] = value;
        }
    }
    ~Cluster() override {
        // The script goes before the folder, because the cluster keeps its logs and env file in
        // there. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        script_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    int front() const { return std::stoi(env_.at("FRONT_PORT")); }
    // Reads a list parted by spaces, so "11 12 13" gives three ids. A name absent from cluster.env
    // throws from at().
    std::vector<pid_t> pids(const std::string& name) const {
        std::istringstream in(env_.at(name));
        std::vector<pid_t> out;
        for (pid_t p; in >> p;)
            out.push_back(p);
        return out;
    }
    // "sent", "refused:rate_limited", ... (a new connection: the next instance).
    std::string invite(const std::string& address, const std::string& device) const {
        return server_test::invitation_outcome(front(), address, device);
    }
    // 0 stands for no answer at all, so a dropped connection counts as a failure just like a wrong
    // status.
    int config_status(httplib::Client& client) const {
        auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
        return res ? res->status : 0;
    }
    // The instances whose access log shows `fragment`.
    size_t instances_that_logged(const std::string& fragment) const {
        // Adds one per log that holds the fragment, however often it occurs there: two matches in
        // one log and none in the others give 1.
        size_t count = 0;
        for (int i = 0; i < 3; ++i)
            count += server_test::read_file(root_ / "cluster" /
                                            ("instance-" + std::to_string(i) + ".log"))
                         .find(fragment) != std::string::npos;
        return count;
    }

    fs::path root_;
    std::unique_ptr<Child> script_;
    std::map<std::string, std::string> env_;
};

// Every call uses another device id, so only the limit per address can refuse. The later spellings
// differ in case and in a +tag, yet are refused as the address already used three times.
TEST_F(Cluster, TheFourthInvitationToOneAddressIsRefusedWhicheverInstanceAnswers) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(invite("friend@example.org", "device-" + std::to_string(i)), "sent") << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(
            invite("Friend+" + std::to_string(i) + "@example.org", "device-" + std::to_string(i)),
            "refused:rate_limited")
            << i;
    // Round robin spread them over the instances (whose logs are written every 200 ms).
    EXPECT_TRUE(server_test::eventually(
        [&] { return instances_that_logged("GET /api/emailer 429") >= 2; }));
    // The documents' resources are addressed through HAProxy.
    httplib::Client client("127.0.0.1", front());
    auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("http://127.0.0.1:" + std::to_string(front()) + "/files/"),
              std::string::npos);
}

TEST_F(Cluster, AnInstanceKilledUnderLoadCostsNoRequest) {
    std::atomic<bool> done{false};
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> load;
    // Each thread keeps a client of its own with its connection held open, so the kill can strike
    // connections in use as well as new ones.
    for (int t = 0; t < 4; ++t)
        load.emplace_back([&] {
            httplib::Client client("127.0.0.1", front());
            client.set_keep_alive(true);
            while (!done) {
                (config_status(client) == 200 ? answered : failed)++;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ::kill(pids("INSTANCE_PIDS").at(0), SIGKILL);
    // The load runs on for two seconds after the kill, so requests meet the dead instance's place
    // in the rotation too.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    done = true;
    for (auto& t : load)
        t.join();
    EXPECT_EQ(failed, 0);
    // Without this count, no failures could simply mean that hardly a request was made.
    EXPECT_GT(answered, 100);
}

TEST_F(Cluster, WithoutRedisTheRelayRefusesAndTheConfigurationIsServed) {
    // One invitation passes first, so the refusals below come from the loss of Redis and not from
    // a relay that never worked.
    EXPECT_EQ(invite("first@example.org", "d1"), "sent");
    ::kill(std::stoi(env_.at("REDIS_PID")), SIGTERM);
    // SIGTERM returns before Redis has ended, so the test waits until its port no longer accepts.
    ASSERT_TRUE(server_test::eventually(
        [&] { return !server_test::accepts(std::stoi(env_.at("REDIS_PORT")), 0.01); }));
    // Three new connections, one for each instance in the rotation, with the devices d0, d1 and
    // d2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(invite("friend@example.org", std::string{'d', char('0' + i)}),
                  "refused:unavailable");
    httplib::Client client("127.0.0.1", front());
    EXPECT_EQ(config_status(client), 200);
    EXPECT_EQ(client.Get("/files/" + kGame.key + "/icon.png")->status, 200);
}

}  // namespace
