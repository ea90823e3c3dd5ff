// The more-games list of the configuration document: shown in its dialog (icons from the
// temporary directory, titles and descriptions cut to size), drawn, scrolled, an item tapped,
// and the dialog closed.
#include <string>

#include "engine/json.hpp"
#include "fuzz_game.hpp"
#include "fuzz_loop.hpp"

namespace {

void touch(engine::TouchPhase phase, double x, double y) {
    auto& engine = *fuzz::game().engine;
    engine.guarded([&] { engine.input().touch(phase, x, y, 1, engine.now()); });
    engine.stage().collect();
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    return {R"({"more_games": {"game_1": {"title": "Pony Salon", "description": "Brush ponies",)"
            R"( "file_name": "icon.png", "url_google": "https://example.com/a"},)"
            R"( "game_2": {"title": "", "file_name": "../../etc/passwd"}, "game_3": 7}})",
            R"({"more_games": []})", R"({"more_games": {"g": {"title": ["x"]}}})"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& g = fuzz::game();
    auto document =
        engine::parse_json<makeover::Table>({reinterpret_cast<const char*>(data), size});
    if (!document)
        return 0;
    g.app->dynamic_config().config = std::move(*document);
    g.engine->guarded([&] { g.app->more_games_scene().open_dialog(); });
    fuzz::run_frames(30);
    g.engine->renderer().render(g.engine->stage());
    const double cx = g.engine->screen().content_width / 2;
    // A scroll up the list, a tap on its first item, and the close circle.
    touch(engine::TouchPhase::began, cx, 400);
    for (double y = 390; y > 250; y -= 35)
        touch(engine::TouchPhase::moved, cx, y);
    touch(engine::TouchPhase::ended, cx, 250);
    fuzz::run_frames(4);
    touch(engine::TouchPhase::began, cx, 200);
    touch(engine::TouchPhase::ended, cx, 200);
    fuzz::run_frames(2);
    g.engine->guarded([&] { g.engine->scenes().hide_overlay(engine::SceneEffect::none); });
    fuzz::run_frames(30);
    g.app->dynamic_config().config.reset();
    return 0;
}
