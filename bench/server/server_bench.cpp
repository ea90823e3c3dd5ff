// The configuration server's throughput beside the framework's ceiling, and the game's cost of
// handling one answer.
//
// - Requests/ConfigServer: GET /api/config with the identity headers, answered with a signed
//   document of the sample's size; Requests/BareHttplib: the same path on a bare cpp-httplib
//   server that answers the same body from a fixed string. Both run with the same worker pool
//   and keep-alive, with 8 client threads that each keep one connection open. After the run the
//   ratio of the medians is printed (run with --benchmark_repetitions=5).
// - ClientUnchangedAnswer: the game's handling of one accepted answer whose document it already
//   has: the proof, the comparison and the revalidation of the document's four files (started on
//   a network that answers at once), with the analytics events built but not sent.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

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

namespace {

namespace fs = std::filesystem;
using makeover::Table;

constexpr size_t kWorkers = 16;
constexpr int kClients = 8;

const makeover::AdRecord& google_record() {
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
        document["resources"][file] = "http://127.0.0.1:1/files/key/" + file;
    }
    return document;
}

struct Servers {
    Servers() {
        std::string pattern = (fs::temp_directory_path() / "server-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const auto& record = google_record();
        fs::create_directories(root / "documents" / record.game_key);
        std::ofstream(root / "documents" / record.game_key / "config.json")
            << sample_document().dump();
        const nlohmann::json settings{
            {"listen", {{"address", "127.0.0.1"}, {"port", 0}}},
            {"threads", kWorkers},
            {"documents", "documents"},
            {"games", {{record.game_key, {{"secret", record.secret}}}}},
            {"relay", {{"sender", "invite@example.com"}, {"outbox", "outbox"}}},
            {"limits", {{"keep_alive_requests", 1000000}}}};
        auto loaded = studio_server::parse_settings(settings.dump(), root);
        studio = std::make_unique<studio_server::ConfigServer>(std::move(*loaded.settings));
        studio->on_log = {};
        studio->bind();
        studio->start();

        body = sample_document().dump();
        bare.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
        bare.set_keep_alive_max_count(1000000);
        bare.set_tcp_nodelay(true);
        bare.Get("/api/config", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        bare_port = bare.bind_to_any_port("127.0.0.1");
        bare_thread = std::thread([this] { bare.listen_after_bind(); });
        while (!bare.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Servers() {
        studio.reset();
        bare.stop();
        bare_thread.join();
        fs::remove_all(root);
    }
    fs::path root;
    std::unique_ptr<studio_server::ConfigServer> studio;
    std::string body;
    httplib::Server bare;
    int bare_port = 0;
    std::thread bare_thread;
};

Servers* servers = nullptr;

httplib::Headers identity_headers() {
    const auto& record = google_record();
    const std::string ticks = std::to_string(std::time(nullptr));
    return {
        {"req_game_key", record.game_key},
        {"req_game_version", "1.0.0-paid"},
        {"req_ticks", ticks},
        {"req_build", "paid"},
        {"req_store", "google"},
        {"req_device_id", "bench"},
        {"req_security_hash", studio_server::security_hash(ticks, record.secret, record.game_key)},
        {"Cache-Control", "no-cache, no-store, must-revalidate"},
        {"Pragma", "no-cache"},
        {"Expires", "Sat, 12 Oct 2005 05:00:00 GMT"}};
}

void requests(benchmark::State& state, bool bare) {
    const int port = bare ? servers->bare_port : servers->studio->port();
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const auto headers = identity_headers();
    for (auto _ : state) {
        auto res = client.Get("/api/config", headers);
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(res->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Requests_ConfigServer(benchmark::State& state) {
    requests(state, false);
}
void BM_Requests_BareHttplib(benchmark::State& state) {
    requests(state, true);
}
BENCHMARK(BM_Requests_ConfigServer)->Threads(kClients)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Requests_BareHttplib)->Threads(kClients)->UseRealTime()->MinTime(2);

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

// Keeps the median throughput of both servers and prints their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            auto rate = run.counters.find("items_per_second");
            if ((median || single) && rate != run.counters.end())
                rates[run.run_name.function_name] = rate->second.value;
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Servers running;
    servers = &running;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto studio = reporter.rates.find("BM_Requests_ConfigServer");
    const auto bare = reporter.rates.find("BM_Requests_BareHttplib");
    if (studio != reporter.rates.end() && bare != reporter.rates.end() && bare->second > 0)
        std::printf("ConfigServer / bare cpp-httplib: %.0f / %.0f requests per second = %.2f\n",
                    studio->second, bare->second, studio->second / bare->second);
    benchmark::Shutdown();
    servers = nullptr;
    return 0;
}
