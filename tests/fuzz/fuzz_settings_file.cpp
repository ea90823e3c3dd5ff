// The settings file: whatever bytes "user_info.json" holds are read at start-up, the rating
// counters used and the file written back whole, and that file read again as the game's own.
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_loop.hpp"
#include "game/lib/local_settings.hpp"

std::vector<std::string> fuzz::extra_seeds() {
    return {R"({"rating": {"game_sessions": 7, "rate_shown": 1, "dont_show": false}})",
            R"({"rating": {"game_sessions": 1e308, "rate_shown": -9223372036854775809}})",
            R"({"rating": []})", "[]", ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& g = fuzz::game();
    auto& settings = g.app->local_settings();
    g.temp.write(settings.settings_file_name,
                 std::string(reinterpret_cast<const char*>(data), size));
    g.engine->guarded([&] {
        settings.load();
        settings.increment_game_sessions();
        static_cast<void>(settings.can_show_rate_dialog());
        static_cast<void>(settings.get_rate_text());
        static_cast<void>(settings.get_num_times_show());
        settings.increment_rate_shown();
        static_cast<void>(settings.get_number_rate_shown());
        settings.set_rate_dont_bother();
        settings.save();
        // What was written is the game's own file: it must read back as it was.
        const makeover::Table written = settings.settings;
        settings.load();
        if (settings.settings != written)
            fuzz::fail("the settings read back as written");
    });
    return 0;
}
