// Every driver script played by the real game at the three picture resolutions, in the paid and
// the free build, with the console captured: the game never reports a picture, mask, sound,
// emitter or resource file that the generated resource directory lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.hpp"
#include "game/game_config.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/main.hpp"
#include "game/support/test_game.hpp"

namespace {

namespace fs = std::filesystem;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

// The side menu counts a series by asking for its items in turn until one is missing, so the
// name one past the last item of a series is asked for by design.
bool ends_a_series(makeover::App& app, std::string_view name) {
    constexpr std::string_view marker = "_accessory_";
    const size_t at = name.rfind(marker);
    if (at == std::string_view::npos)
        return false;
    const std::string_view number = name.substr(at + marker.size());
    int n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (error != std::errc() || end != number.data() + number.size() || n < 2)
        return false;
    const std::string last =
        std::string(name.substr(0, at + marker.size())) + std::to_string(n - 1);
    for (const std::string& scene : makeover::Main::preloaded_catalogues())
        if (const makeover::Table* table = app.helper_library().get_scene_table(scene))
            if (makeover::Render::resolve_key(*table, last) != last)
                return true;
    return false;
}

// Whether a console line reports a name or resource file the game could not find.
bool reports_missing(TestGame& game, std::string_view line) {
    // A scene without a mask table is normal: the game asks for one and does without.
    if (line.starts_with("Unable to load json table: ") && line.ends_with("_mask.json"))
        return false;
    for (std::string_view prefix : {"Unable to find image: ", "Missing table for image "})
        if (line.starts_with(prefix))
            return !ends_a_series(*game.app, line.substr(prefix.size()));
    for (std::string_view prefix :
         {"Missing image while calling ",
          "Unable to load json table: ", "Unable to find audio with key: ", "Unable to load sound ",
          "Unable to load particle file: ", "Unable to read particle file: ",
          "Unable to load particle texture: ", "Unable to make emitter: ", "Not an emitter table: ",
          "Particle file is not valid JSON: ", "Particle parameters ", "Unable to read picture",
          "Unable to read mask"})
        if (line.starts_with(prefix))
            return true;
    // Files of the temporary directory (saved paintings, captures) may rightly not exist yet.
    for (std::string_view prefix : {"Missing picture file: ", "Missing mask file: "})
        if (line.starts_with(prefix))
            return !line.substr(prefix.size()).starts_with(game.temp.str());
    return false;
}

std::vector<std::string> missing_lines(TestGame& game) {
    std::vector<std::string> lines;
    for (const std::string& line : game.console)
        if (reports_missing(game, line))
            lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// The driver scripts of the game's end-to-end tests, wherever under their folder they lie.
std::vector<fs::path> driver_scripts() {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(MAKEOVER_DRIVER_SCRIPTS_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".script")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script with the files its screenshots and dumps write moved into `dir`.
std::string writing_into(const std::string& script, const fs::path& dir) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        for (const char* command : {"screenshot ", "dump "})
            if (line.starts_with(command))
                line = command + (dir / line.substr(std::string_view(command).size())).string();
        out += line + "\n";
    }
    return out;
}

struct Resolution {
    const char* suffix;
    int pixel_width, pixel_height;  // 400 x 712 content units at 1, 2 and 3 pixels a unit
};
constexpr Resolution resolutions[] = {{"", 400, 712}, {"@2x", 800, 1424}, {"@4x", 1200, 2136}};

struct Identity {
    const char* name;
    const char* store;
    const char* version;
};
constexpr Identity identities[] = {{"paid", "none", "1.0.0-paid"}, {"free", "google", "1.0-free"}};

GameOptions options_for(const Resolution& resolution, const Identity& identity) {
    GameOptions o;
    o.pixel_width = resolution.pixel_width;
    o.pixel_height = resolution.pixel_height;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    o.info.target_store = identity.store;
    o.info.version = identity.version;
    o.seed = 7;
    // The ad breaks go straight on, so the scripts play the same in both flavours.
    o.build.simulated_ads = "error";
    return o;
}

struct ScriptRun {
    fs::path script;
    Resolution resolution;
    Identity identity;
};

void PrintTo(const ScriptRun& run, std::ostream* out) {
    *out << run.script.filename() << " " << run.identity.name << " " << run.resolution.suffix;
}

std::vector<ScriptRun> every_run() {
    std::vector<ScriptRun> runs;
    for (const fs::path& script : driver_scripts())
        for (const Resolution& resolution : resolutions)
            for (const Identity& identity : identities)
                runs.push_back({script, resolution, identity});
    return runs;
}

std::string run_name(const ::testing::TestParamInfo<ScriptRun>& info) {
    std::string name = info.param.script.stem().string() + "_" + info.param.identity.name + "_" +
                       (*info.param.resolution.suffix ? info.param.resolution.suffix + 1 : "1x");
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class EveryScript : public ::testing::TestWithParam<ScriptRun> {};

TEST_P(EveryScript, FindsEveryResourceItAsksFor) {
    const ScriptRun& run = GetParam();
    TestGame game(options_for(run.resolution, run.identity));
    ASSERT_EQ(game.engine->screen().image_suffix(), run.resolution.suffix);
    game.app->start();
    // Start-up switches the console off, as a shipped game's must be; the test listens again.
    game.capture_console();

    makeover::App& app = *game.app;
    engine::Driver driver(*game.engine, game.platform());
    driver.on_goto = [&](const std::string& scene) {
        const bool entered = game.engine->scenes().go_to(scene, engine::SceneEffect::fade,
                                                         app.game_config().scene_fade_time);
        EXPECT_TRUE(entered) << scene;
    };
    driver.on_dump = [&app](nlohmann::ordered_json& dump) { app.fill_dump(dump); };
    driver.on_message = [](const std::string& message) { ADD_FAILURE() << message; };
    const makeover::testing::ScratchDir written;
    ASSERT_EQ(driver.run_script(writing_into(read_text(run.script), written.path())), 0)
        << driver.error();

    // Still listening at the end: nothing switched the console off again during the run.
    app.log("end of script");
    ASSERT_FALSE(game.console.empty());
    EXPECT_EQ(game.console.back(), "end of script");
    const std::vector<std::string> missing = missing_lines(game);
    EXPECT_TRUE(missing.empty()) << run.script.filename() << " asked for what is not there:\n"
                                 << joined(missing);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EveryScript, ::testing::ValuesIn(every_run()), run_name);

// The lines the check looks for are the ones the game really prints for a missing name or file.
TEST(MissingResourceLines, EveryKindOfMissingNameIsReported) {
    TestGame game;
    game.resources.write("json/spa.json", R"({"gone.png": {"img_width_px": 4}})");
    game.resources.write("json/audio.json",
                         R"({"gone": {"file_path": "sounds/gone.wav", "preload": true}})");
    game.resources.write("particle_effects/bare.json", R"({"textureFileName": "gone.png"})");
    auto& app = *game.app;
    app.helper_library().preload_json("spa");
    struct Ask {
        const char* what;
        std::function<void()> ask;
    };
    const Ask asks[] = {
        {"uncatalogued picture", [&] { (void)app.render().new_image("spa", "absent"); }},
        {"catalogued picture without a file", [&] { (void)app.render().new_image("spa", "gone"); }},
        {"mask file", [&] { (void)app.render().new_mask("spa_paint_mask", "gone@2x.png"); }},
        {"uncatalogued sound", [&] { app.audio_library().play_audio("absent"); }},
        {"sound without a file", [&] { app.audio_library().preload(); }},
        {"emitter file", [&] { (void)app.particle_effects().new_emitter("absent.json"); }},
        {"emitter texture", [&] { (void)app.particle_effects().new_emitter("bare.json"); }},
    };
    for (const Ask& a : asks) {
        game.console.clear();
        a.ask();
        EXPECT_FALSE(missing_lines(game).empty()) << a.what << ":\n" << joined(game.console);
    }
    // A painting not saved yet is no missing resource.
    game.console.clear();
    (void)game.engine->assets().new_image("x_hybernate.png", 4, 4, engine::Assets::Dir::temp);
    EXPECT_FALSE(game.console.empty());
    EXPECT_TRUE(missing_lines(game).empty()) << joined(game.console);
}

}  // namespace
