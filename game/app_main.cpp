// The game's executable: reads the launch options, builds the engine on the desktop or headless
// back end, loads the game and runs its start-up, then hands over to the window or the driver.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop.hpp"
#include "engine/driver.hpp"
#include "engine/engine.hpp"
#include "engine/frame_stats.hpp"
#include "engine/headless.hpp"
#include "engine/launch.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/render_debug.hpp"
#include "game/names.hpp"

// Developer options exist only in developer builds; a shipped build (MAKEOVER_SHIPPING) compiles
// them out, so there they are unknown options.
#ifndef MAKEOVER_DEVELOPER_OPTIONS
#define MAKEOVER_DEVELOPER_OPTIONS 1
#endif

namespace {

// Exists in every build; where developer options are compiled out it just keeps its defaults.
struct DeveloperOptions {
    bool layout_debug = false;
};

// Takes the developer options out of the arguments; the engine reads the rest.
DeveloperOptions take_developer_options([[maybe_unused]] std::vector<std::string>& args) {
    DeveloperOptions developer;
#if MAKEOVER_DEVELOPER_OPTIONS
    std::erase_if(args, [&developer](const std::string& arg) {
        // The single `=` is intended: for a match it sets the flag and yields true, so the
        // argument is erased; for other arguments `&&` stops before it.
        return arg == "--layout-debug" && (developer.layout_debug = true);
    });
#endif
    return developer;
}

// Takes the game's own options out of the arguments: `--parental-gate` turns the gate on for
// this run.
bool take_parental_gate(std::vector<std::string>& args) {
    // std::erase returns how many it removed, so a repeated option is taken out completely and
    // still counts as one yes.
    return std::erase(args, std::string("--parental-gate")) > 0;
}

std::string usage(const char* program) {
    std::string text = engine::launch_usage(program);
    text +=
        "Game options:\n"
        "  --parental-gate      ask a grown-up before every way out of the game (this run)\n";
#if MAKEOVER_DEVELOPER_OPTIONS
    // Under the same condition as the parsing above, so the help lists the option only where it
    // works.
    text +=
        "Developer options (compiled out of shipped builds):\n"
        "  --layout-debug       the layout overlay on every scene once it is drawn, console on\n";
#endif
    return text;
}

constexpr const char* app_folder = "makeover";

// Values from the launch options win over the compiled ones. The platform has no compiled value
// and is empty unless given; the app name cannot be overridden.
engine::SystemInfo system_info(const engine::LaunchOptions& o, const makeover::BuildConfig& b) {
    engine::SystemInfo info;
    info.package_name = o.package.value_or(b.package_name);
    info.target_store = o.store.value_or(b.target_store);
    info.version = o.version.value_or(b.version);
    info.platform = o.platform.value_or("");
    info.app_name = b.app_name;
    return info;
}

// A fresh folder for a headless run that names none, so every such run starts clean; it goes
// with the run.
class FreshTempDir {
  public:
    FreshTempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer;
        // /tmp/makeover-XXXXXX might become /tmp/makeover-a1B2c3. If it fails, path_ stays empty
        // and there is nothing to remove later.
        std::string pattern = (std::filesystem::temp_directory_path() / "makeover-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~FreshTempDir() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, or while the other object still uses it.
    FreshTempDir(const FreshTempDir&) = delete;
    FreshTempDir& operator=(const FreshTempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The game's records that a long run must not grow without end: what the driver's dump lists.
std::string records_check(const makeover::App& app) {
    constexpr size_t most = 1000;
    if (const size_t n = app.audio_library().started().size(); n > most)
        return std::to_string(n) + " sound starts are remembered";
    if (const size_t n = app.analytics_library().dump().size(); n > most)
        return std::to_string(n) + " analytics hits are remembered";
    const auto ads = app.ads_library().dump();
    if (const auto& plugin = ads["plugin"]; plugin.is_object())
        for (const auto& [name, record] : plugin.items())
            if (record.is_array() && record.size() > most)
                return std::to_string(record.size()) + " " + name +
                       " of the ad network are remembered";
    return {};
}

// The run's options for the line that plays a random run again: all but --monkey, --seed and
// --script, which that line gives itself.
std::string command_line(const char* program, const std::vector<std::string>& args) {
    std::string line = program;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool skipped = a == "--monkey" || a == "--seed" || a == "--script";
        if (skipped) {
            ++i;
            continue;
        }
        if (a.starts_with("--monkey=") || a.starts_with("--seed=") || a.starts_with("--script="))
            continue;
        line += " " + a;
    }
    return line;
}

std::unique_ptr<engine::Driver> make_driver(engine::Engine& engine, makeover::App& app) {
    auto* platform = engine::headless_platform(engine);
    if (!platform)
        return nullptr;
    auto driver = std::make_unique<engine::Driver>(engine, *platform);
    driver->on_goto = [&app](const std::string& scene) { app.go_to(scene); };
    driver->on_dump = [&app](nlohmann::ordered_json& dump) { app.fill_dump(dump); };
    driver->on_close_ad = [&app] { return app.ads_library().close_test_interstitial(); };
    namespace scenes = makeover::scene_names;
    driver->monkey_world.scenes = {scenes::home, scenes::spa, scenes::makeup, scenes::dressup,
                                   scenes::show};
    driver->monkey_world.ad_closable = [&app] {
        return app.ads_library().test_interstitial_closable();
    };
    // Reading the records means copying them: every 50th check is enough to see one grow.
    driver->monkey_world.invariants = [&app, checks = uint64_t(0)]() mutable {
        return checks++ % 50 == 0 ? records_check(app) : std::string();
    };
    return driver;
}

int run(const engine::LaunchOptions& options, const DeveloperOptions& developer, bool parental_gate,
        const std::string& run_line) {
    auto build = makeover::BuildConfig::compiled();
    build.parental_gate = build.parental_gate || parental_gate;
    if (options.server)
        build.set_server(*options.server);
    if (options.ads)
        build.simulated_ads = *options.ads;
    engine::EngineOptions engine_options;
    engine_options.screen =
        makeover::Config::make_screen(options.screen_width, options.screen_height);
    engine_options.resource_dir =
        options.resource_dir.empty() ? MAKEOVER_DEFAULT_RESOURCE_DIR : options.resource_dir;
    engine_options.seed = options.seed;
    // A window draws every frame; a headless run only when asked to.
    engine_options.decode_ahead = !options.headless || options.draw_frames;

    engine::EngineServices services;
    std::optional<FreshTempDir> fresh_temp_dir;  // outlives the engine and the game
    if (options.headless) {
        if (options.temp_dir.empty())
            engine_options.temp_dir = fresh_temp_dir.emplace().path();
        else
            engine_options.temp_dir = options.temp_dir;
        services = engine::make_headless_services(system_info(options, build));
    } else {
        auto paths = engine::default_desktop_paths(app_folder);
        if (!options.temp_dir.empty())
            paths.temp_dir = options.temp_dir;
        engine_options.temp_dir = paths.temp_dir;
        services = engine::make_desktop_services(system_info(options, build), paths);
    }

    engine::Engine engine(std::move(engine_options), std::move(services));
    auto* desktop = options.headless ? nullptr : engine::desktop_platform(engine);
    if (desktop)
        desktop->attach(engine);
    makeover::App app(engine, build);
    if (developer.layout_debug)
        app.render_debug().attach_to_scenes();
    const bool driven = !options.script.empty() || options.monkey_events > 0;
    auto driver = driven ? make_driver(engine, app) : nullptr;
    if (driver) {
        driver->seed = options.seed;
        driver->command_line = run_line;
    }
    app.start();

    if (desktop) {
        engine::DesktopRunOptions run_options;
        run_options.title = build.app_name;
        return engine::run_desktop(engine, *desktop, run_options, driver.get(), options.script);
    }
    if (driver) {
        driver->set_draw_frames(options.draw_frames, true);
        int result = options.script.empty() ? 0 : driver->run_file(options.script);
        if (result == 0 && options.monkey_events > 0 && !driver->quit())
            result = driver->run_monkey(options.monkey_events);
        // The console is off in a shipped game; the figures asked for go to standard error.
        if (options.draw_frames)
            std::fprintf(stderr, "%s\n", engine::describe(driver->frame_stats().summary()).c_str());
        return result;
    }
    engine.step_frame(false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const DeveloperOptions developer = take_developer_options(args);
    const bool parental_gate = take_parental_gate(args);
    const auto parsed = engine::parse_launch_options(args, uint64_t(std::time(nullptr)));
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usage(argv[0]).c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (parsed.options->monkey_events > 0 && !parsed.options->headless) {
        std::fprintf(stderr, "--monkey plays headless runs only (add --headless)\n");
        return 2;
    }
    return run(*parsed.options, developer, parental_gate,
               command_line(argv[0], std::vector<std::string>(argv + 1, argv + argc)));
}
