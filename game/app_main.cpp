// The game's executable: reads the launch options, builds the engine on the desktop or headless
// back end, loads the game and runs its start-up, then hands over to the window or the driver.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/desktop.hpp"
#include "engine/driver.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/launch.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"

namespace {

constexpr const char* app_folder = "makeover";

engine::SystemInfo system_info(const engine::LaunchOptions& o, const makeover::BuildConfig& b) {
    engine::SystemInfo info;
    info.package_name = o.package.value_or(b.package_name);
    info.target_store = o.store.value_or(b.target_store);
    info.version = o.version.value_or(b.version);
    info.platform = o.platform.value_or("");
    info.app_name = b.app_name;
    return info;
}

// A fresh folder for a headless run that names none, so every such run starts clean.
std::string fresh_temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "makeover-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

std::unique_ptr<engine::Driver> make_driver(engine::Engine& engine, makeover::App& app) {
    auto* platform = engine::headless_platform(engine);
    if (!platform)
        return nullptr;
    auto driver = std::make_unique<engine::Driver>(engine, *platform);
    driver->on_goto = [&engine, &app](const std::string& scene) {
        engine.scenes().go_to(scene, engine::SceneEffect::fade, app.game_config().scene_fade_time);
    };
    driver->on_dump = [&app](nlohmann::ordered_json& dump) { app.fill_dump(dump); };
    return driver;
}

int run(const engine::LaunchOptions& options) {
    const auto build = makeover::BuildConfig::compiled();
    engine::EngineOptions engine_options;
    engine_options.screen =
        makeover::Config::make_screen(options.screen_width, options.screen_height);
    engine_options.resource_dir =
        options.resource_dir.empty() ? MAKEOVER_DEFAULT_RESOURCE_DIR : options.resource_dir;
    engine_options.seed = options.seed;

    engine::EngineServices services;
    if (options.headless) {
        engine_options.temp_dir = options.temp_dir.empty() ? fresh_temp_dir() : options.temp_dir;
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
    auto driver = options.script.empty() ? nullptr : make_driver(engine, app);
    app.start();

    if (desktop) {
        engine::DesktopRunOptions run_options;
        run_options.title = build.app_name;
        return engine::run_desktop(engine, *desktop, run_options, driver.get(), options.script);
    }
    if (driver)
        return driver->run_file(options.script);
    engine.step_frame(false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = engine::parse_launch_options(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), engine::launch_usage(argv[0]).c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(engine::launch_usage(argv[0]).c_str(), stdout);
        return 0;
    }
    return run(*parsed.options);
}
