// The studio's server beside its peers, in one run, and the game's cost of handling one answer.
//
// - Config/<peer>/<connections>/<crowd>: GET /api/config with the identity headers (a document
//   of the sample's size), from closed-loop client connections, for a few seconds each. Peers:
//   HAProxy in front of three instances (scripts/cluster, as deployed), one instance direct, and
//   a bare Boost.Beast handler that answers the same body from a fixed string. Crowd "hostile"
//   holds 1,000 idle and 500 slow (a byte a second) connections open to the same port
//   meanwhile. Counters: p50_ms and p99_ms latency, req_per_s, failed. A summary with the ratio
//   of one instance to the bare handler follows the run.
// - ClientUnchangedAnswer: the game's handling of one accepted answer whose document it already
//   has: the proof, the comparison and the revalidation of the document's four files (started on
//   a network that answers at once), with the analytics events built but not sent.
//
// Run the Release build (build/bench/bench_server); haproxy and redis-server must be installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "bare_beast.hpp"
#include "buffered_log.hpp"
#include "config_server.hpp"
#include "digest.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "game/app.hpp"
#include "game/config.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/helper_library.hpp"
#include "load_client.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using makeover::Table;

constexpr size_t kServerThreads = 4;  // each instance's event threads, and the bare handler's
constexpr size_t kClientThreads = 4;
constexpr double kSeconds = 3;

const makeover::AdRecord& google_record() {
    // Built once, on the first call, and kept until the process ends, so the returned reference
    // stays valid. at() throws if the table has no such entry.
    static const auto records = makeover::make_ad_config();
    return records.at("google");
}

// A document like the sample's: ads, rating, platform, four games and their icons.
Table sample_document() {
    Table document{{"ads", {{"home", "on"}, {"spa", "on"}, {"makeup", "on"}, {"dressup", "on"}}},
                   {"rating", {{"enable_popup", "on"}, {"num_times_show", 3}}},
                   {"platform", {{"id_free", "google.free"}, {"id_paid", "google.paid"}}}};
    for (int i = 1; i <= 4; ++i) {
        const std::string file = "icon_" + std::to_string(i) + ".png";
        document["more_games"]["game_" + std::to_string(i)] = {
            {"title", "Game number " + std::to_string(i)},
            {"description", std::string(100, 'd')},
            {"url", "https://example.com/games/" + std::to_string(i)},
            {"file_name", file}};
        document["resources"][file] = "/files/key/" + file;
    }
    return document;
}

nlohmann::json server_settings(int port) {
    const auto& record = google_record();
    return {{"listen", {{"address", "127.0.0.1"}, {"port", port}}},
            {"threads", kServerThreads},
            {"documents", "documents"},
            {"games", {{record.game_key, {{"secret", record.secret}}}}},
            {"relay", {{"sender", "invite@example.com"}, {"outbox", "outbox"}}},
            {"limits", {{"keep_alive_requests", 1000000}}}};
}

// The request the game sends, signed now (good for ten minutes).
std::string config_request() {
    const auto& record = google_record();
    const std::string ticks = std::to_string(std::time(nullptr));
    return "GET /api/config HTTP/1.1\r\nHost: 127.0.0.1\r\nreq_game_key: " + record.game_key +
           "\r\nreq_game_version: 1.0.0-paid\r\nreq_ticks: " + ticks +
           "\r\nreq_build: paid\r\nreq_store: google\r\nreq_device_id: bench\r\n"
           "req_security_hash: " +
           studio_server::security_hash(ticks, record.secret, record.game_key) +
           "\r\nCache-Control: no-cache, no-store, must-revalidate\r\nPragma: no-cache\r\n"
           "Expires: Sat, 12 Oct 2005 05:00:00 GMT\r\n\r\n";
}

// scripts/cluster in a folder of the run, stopped with it.
class Cluster {
  public:
    explicit Cluster(const fs::path& root) {
        std::ofstream(root / "cluster-settings.json") << server_settings(0).dump();
        const std::string dir = (root / "cluster").string();
        const std::string settings = (root / "cluster-settings.json").string();
        const std::string log = (root / "cluster.log").string();
        std::vector<std::string> argv{"bash",         MAKEOVER_SOURCE_DIR "/scripts/cluster",
                                      "--port",       "0",
                                      "--dir",        dir,
                                      "--server-bin", MAKEOVER_SERVER_BIN,
                                      settings};
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, "bash", &actions, nullptr, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 300 && pid_ > 0 && !fs::exists(dir + "/cluster.env"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream env(dir + "/cluster.env");
        for (std::string line; std::getline(env, line);)
            if (line.starts_with("FRONT_PORT="))
                port_ = std::stoi(line.substr(11));
        if (port_ == 0)
            std::fprintf(stderr, "the cluster did not start (haproxy, redis-server?): see %s\n",
                         log.c_str());
    }
    ~Cluster() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Peers {
    Peers() {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::string pattern = (fs::temp_directory_path() / "server-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const auto& record = google_record();
        fs::create_directories(root / "documents" / record.game_key);
        std::ofstream(root / "documents" / record.game_key / "config.json")
            << sample_document().dump();
        auto loaded = studio_server::parse_settings(server_settings(0).dump(), root);
        direct = std::make_unique<studio_server::ConfigServer>(std::move(*loaded.settings));
        // The access log as in service, buffered, into nothing.
        log = std::make_unique<studio_server::BufferedLog>(::open("/dev/null", O_WRONLY));
        direct->on_log = [this](const std::string& line) { log->write(line); };
        direct->bind();
        direct->start();
        // The bare handler answers the very bytes the server sends.
        body = direct_body();
        bare = std::make_unique<server_bench::BareBeast>(body, kServerThreads);
        cluster = std::make_unique<Cluster>(root);
    }
    ~Peers() {
        cluster.reset();
        bare.reset();
        direct.reset();
        fs::remove_all(root);
    }
    std::string direct_body() const {
        auto document = sample_document();
        for (auto& [name, url] : document["resources"].items())
            url = "http://127.0.0.1:" + std::to_string(direct->port()) + url.get<std::string>();
        return document.dump();
    }
    int port(const std::string& peer) const {
        if (peer == "HAProxy3")
            return cluster->port();
        return peer == "Direct" ? direct->port() : bare->port();
    }

    fs::path root;
    std::unique_ptr<studio_server::BufferedLog> log;
    std::unique_ptr<studio_server::ConfigServer> direct;
    std::string body;
    std::unique_ptr<server_bench::BareBeast> bare;
    std::unique_ptr<Cluster> cluster;
};

Peers* peers = nullptr;

struct Figures {
    double p50_ms, p99_ms, per_second;
    size_t failed;
};
std::map<std::string, Figures>* figures = nullptr;

void BM_Config(benchmark::State& state, const std::string& peer, size_t connections, bool hostile) {
    const int port = peers->port(peer);
    if (port == 0) {
        state.SkipWithError("this peer did not start");
        return;
    }
    const std::string request = config_request();
    for (auto _ : state) {
        std::unique_ptr<server_bench::HostileCrowd> crowd;
        if (hostile) {
            crowd = std::make_unique<server_bench::HostileCrowd>(port, 1000, 500);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        const auto result =
            server_bench::run_load(port, request, connections, kSeconds, kClientThreads);
        state.SetIterationTime(result.seconds);
        state.counters["p50_ms"] = result.p50_ms;
        state.counters["p99_ms"] = result.p99_ms;
        state.counters["req_per_s"] = result.per_second();
        state.counters["failed"] = double(result.failed);
        (*figures)[peer + "/" + std::to_string(connections) + (hostile ? "/hostile" : "/plain")] = {
            result.p50_ms, result.p99_ms, result.per_second(), result.failed};
    }
}

void register_config_benchmarks() {
    for (const char* peer : {"HAProxy3", "Direct", "BareBeast"})
        for (size_t connections : {8, 256})
            for (bool hostile : {false, true})
                benchmark::RegisterBenchmark(
                    ("Config/" + std::string(peer) + "/" + std::to_string(connections) +
                     (hostile ? "/hostile" : "/plain"))
                        .c_str(),
                    [=](benchmark::State& s) { BM_Config(s, peer, connections, hostile); })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
}

// Builds every label and sends nothing.
class QuietAnalytics : public makeover::AnalyticsService {
  public:
    void init(const makeover::AnalyticsSession&) override {}
    void start_tracking() override {}
    void stop_tracking() override {}
    void log_event(const std::string&, const std::string&, const std::string& label) override {
        benchmark::DoNotOptimize(label.data());
    }
    void set_screen(const std::string&) override {}
};

void BM_ClientUnchangedAnswer(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "client-bench-XXXXXX").string();
    const fs::path temp = ::mkdtemp(pattern.data());
    {
        engine::EngineOptions options;
        options.screen = makeover::Config::make_screen(1080, 1920);
        options.temp_dir = temp.string();
        engine::SystemInfo info{"", "google", "1.0.0-paid", "bench-device", "Linux", "Bench"};
        auto services = engine::make_headless_services(info);
        services.http.reset();  // the engine's null network: every transfer fails at once
        engine::Engine engine(std::move(options), std::move(services));
        engine.console().set_output([](const std::string&) {});
        makeover::App app(engine, makeover::BuildConfig::compiled());
        app.helper_library().plugins().add("analytics", [](const makeover::PluginContext&) {
            return std::make_unique<QuietAnalytics>();
        });
        app.analytics_library().init(app.game_config().ad_config);

        const auto& record = google_record();
        const Table document = sample_document();
        const std::string body = document.dump();
        const std::string hash = studio_server::sha256_hex(body);
        const std::string ticks = std::to_string(std::time(nullptr));
        auto& config = app.dynamic_config();
        config.game_key = record.game_key;
        config.secret = record.secret;
        config.config = document;
        config.config_metadata =
            Table{{"ticks", ticks}, {"config_hash", hash}, {"resource_etags", Table::object()}};
        for (int i = 1; i <= 4; ++i)
            (*config.config_metadata)["resource_etags"]["icon_" + std::to_string(i) + ".png"] =
                "\"etag\"";
        engine::HttpResponse answer;
        answer.status = 200;
        answer.body = body;
        answer.headers = {
            {"resp_config_hash", hash},
            {"resp_ticks", ticks},
            {"resp_security_hash", studio_server::security_hash(ticks, record.secret, hash)}};
        for (auto _ : state) {
            config.server_response(answer);
            engine.http().poll();
        }
    }
    fs::remove_all(temp);
}
BENCHMARK(BM_ClientUnchangedAnswer);

void print_summary() {
    if (figures->empty())
        return;
    std::printf("\n%-28s %9s %9s %11s %7s\n", "peer/connections/crowd", "p50 ms", "p99 ms",
                "requests/s", "failed");
    for (const auto& [name, f] : *figures)
        std::printf("%-28s %9.2f %9.2f %11.0f %7zu\n", name.c_str(), f.p50_ms, f.p99_ms,
                    f.per_second, f.failed);
    for (const char* run : {"8/plain", "256/plain", "8/hostile", "256/hostile"}) {
        const auto direct = figures->find(std::string("Direct/") + run);
        const auto bare = figures->find(std::string("BareBeast/") + run);
        if (direct != figures->end() && bare != figures->end() && bare->second.per_second > 0)
            std::printf("one instance / bare Beast handler, %s: %.2f\n", run,
                        direct->second.per_second / bare->second.per_second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::map<std::string, Figures> measured;
    figures = &measured;
    {
        Peers running;
        peers = &running;
        register_config_benchmarks();
        benchmark::RunSpecifiedBenchmarks();
        peers = nullptr;
    }
    print_summary();
    benchmark::Shutdown();
    figures = nullptr;
    return 0;
}
