// The analytics collector into SQLite, beside /api/config on the same instance in the same run:
// Collector/<batch_hits>. For a few seconds, 64 closed-loop connections send the game's hits
// (GET /collect?v=1&…) while 8 others ask for the configuration. Counters: hits_per_s (taken,
// answered 204), answered_per_s (204 and the 503 of a shed hit), written_per_s (committed to the
// database in that time), shed, batches, hit_p99_ms, config_per_s and config_p99_ms. The batch size
// that writes every hit taken with none shed is the one to set in analytics.batch_hits.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "buffered_log.hpp"
#include "config_server.hpp"
#include "digest.hpp"
#include "load_client.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kKey = "de49b4ec-480d-4d04-87c5-9aeff03948e3";
const std::string kSecret = "GAjaBPIiVUeEeVli9PK0lM4T8jsRy7v8";
constexpr double kSeconds = 3;

std::string hit_request() {
    return "GET /collect?v=1&tid=UA-51234876-3&cid=0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0&aip=1"
           "&an=Princess%20Makeover&av=1.0.0-free&t=event&ec=makeup&ea=accessory_menu"
           "&el=item%3Dhair_makeup_3%20 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "User-Agent: Princess Makeover\r\n\r\n";
}

std::string config_request() {
    const std::string ticks = std::to_string(std::time(nullptr));
    return "GET /api/config HTTP/1.1\r\nHost: 127.0.0.1\r\nreq_game_key: " + kKey +
           "\r\nreq_game_version: 1.0.0-free\r\nreq_ticks: " + ticks +
           "\r\nreq_build: free\r\nreq_store: google\r\nreq_device_id: bench\r\n"
           "req_security_hash: " +
           studio_server::security_hash(ticks, kSecret, kKey) + "\r\n\r\n";
}

void BM_Collector(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "collector-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "documents" / kKey);
    std::ofstream(root / "documents" / kKey / "config.json")
        << R"({"ads": {"home": "on"}, "rating": {"enable_popup": "on"}})";
    const nlohmann::json settings{
        {"listen", {{"address", "127.0.0.1"}, {"port", 0}}},
        {"threads", 4},
        {"documents", "documents"},
        {"games", {{kKey, {{"secret", kSecret}, {"ga_property_id", "UA-51234876-3"}}}}},
        {"relay", {{"sender", "invite@example.com"}, {"outbox", "outbox"}}},
        {"analytics",
         {{"batch_hits", state.range(0)}, {"hits_per_peer", 1000000000}, {"queue_hits", 20000}}},
        {"limits", {{"keep_alive_requests", 1000000}}}};
    {
        auto loaded = studio_server::parse_settings(settings.dump(), root);
        studio_server::ConfigServer server(std::move(*loaded.settings));
        studio_server::BufferedLog log(::open("/dev/null", O_WRONLY));
        server.on_log = [&log](const std::string& line) { log.write(line); };
        if (!server.bind()) {
            state.SkipWithError("the server did not start");
            return;
        }
        server.start();
        for (auto _ : state) {
            const auto before = server.hits().counters();
            auto config = std::async(std::launch::async, [&] {
                return server_bench::run_load(server.port(), config_request(), 8, kSeconds, 1);
            });
            const auto hits = server_bench::run_load(server.port(), hit_request(), 64, kSeconds, 3);
            const auto configs = config.get();
            const auto after = server.hits().counters();
            state.SetIterationTime(hits.seconds);
            state.counters["answered_per_s"] = hits.per_second();
            state.counters["hits_per_s"] = double(after.accepted - before.accepted) / hits.seconds;
            state.counters["written_per_s"] = double(after.written - before.written) / hits.seconds;
            state.counters["shed"] = double(after.shed - before.shed);
            state.counters["batches"] = double(after.batches - before.batches);
            state.counters["hit_p99_ms"] = hits.p99_ms;
            state.counters["config_per_s"] = configs.per_second();
            state.counters["config_p99_ms"] = configs.p99_ms;
        }
    }
    fs::remove_all(root);
}
BENCHMARK(BM_Collector)
    ->ArgName("batch_hits")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
