// The configuration document and its metadata: a cached pair read back at start-up, and an
// answer of the server accepted (its hash proven) over it, with every reader of the document
// asked for its values and the resource downloads it lists refused.
//
// Input: the document, a line "--", the cached metadata.
#include <string>
#include <string_view>

#include "fuzz_game.hpp"
#include "fuzz_loop.hpp"
#include "game/lib/local_settings.hpp"

std::vector<std::string> fuzz::extra_seeds() {
    return {R"({"ads": {"enabled": true, "providers": ["admob"]}, "rating": {"skip_sessions": 2,)"
            R"( "num_times_show": 3, "rate_text": "Rate?"}, "resources": {"icon.png": )"
            R"("http://127.0.0.1:1/files/icon.png", "../x": "http://127.0.0.1:1/x"},)"
            R"( "more_games": {"game_1": {"title": "A", "file_name": "icon.png"}}})"
            "\n--\n"
            R"({"ticks": "1", "config_hash": "abc", "resource_etags": {"icon.png": "\"e1\""}})",
            "[]\n--\n{\"resource_etags\": []}"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& g = fuzz::game();
    auto& config = g.app->dynamic_config();
    const auto parts = fuzz::split_input({reinterpret_cast<const char*>(data), size});
    const std::string document(parts.first), metadata(parts.second);
    // The cached pair, as a killed earlier run or another program may have left it.
    g.temp.write(config.config_filename, document);
    g.temp.write(config.config_metadata_filename, metadata);
    g.engine->guarded([&] {
        config.load_config();
        g.app->game_config().on_config_processed();
        static_cast<void>(g.app->local_settings().can_show_rate_dialog());
        static_cast<void>(config.get_etag_value("icon.png"));
        config.download_resources(
            config.config ? *config.config : makeover::Table(),
            config.config_metadata ? *config.config_metadata : makeover::Table());
    });
    fuzz::run_frames(2);
    // The same document from the server, its hash proven, over the cached one.
    const std::string ticks = "1700000000", hash = std::to_string(size);
    const std::string proof =
        makeover::DynamicConfig::compute_request_hash(ticks, config.secret.value_or(""), hash);
    g.engine->guarded([&] { config.process_config(document, ticks, hash, proof); });
    fuzz::run_frames(2);
    config.config.reset();
    config.config_metadata.reset();
    return 0;
}
