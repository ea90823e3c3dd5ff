// A fresh game on a headless engine for one test: its own temporary and resource directories,
// the console captured line by line. Brings every module's header, as tests reach into them all.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/raster.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/cutscene.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/emailer.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/img_button.hpp"
#include "game/lib/net_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_debug.hpp"
#include "game/lib/render_setup.hpp"
#include "game/lib/top_menu.hpp"
#include "game/names.hpp"
#include "game/social/more_games_button.hpp"
#include "game/social/more_games_scene.hpp"
#include "game/social/send_email_scene.hpp"

namespace makeover::testing {

namespace fs = std::filesystem;

// A second instance of a module beside the game's own, made from the same parts.
inline PaintedImage fresh_painted_image(App& app) {
    auto& e = app.engine();
    return PaintedImage(app.render(), app.helper_library().catalogues(), app.helper_library(),
                        e.assets(), e.renderer(), e.timers(), e.stage(), e.console());
}
inline AdsLibrary fresh_ads_library(App& app) {
    auto& e = app.engine();
    return AdsLibrary(app.helper_library(), app.helper_library().plugin_loader(),
                      app.analytics_library(), app.audio_library(), app.dynamic_config(),
                      app.render_setup(), e.screen(), e.stage(), e.console());
}

// A directory removed with its content when the object goes.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "makeover-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }
    // A plain opaque picture of the given pixel size.
    void write_png(const std::string& relative, int width = 4, int height = 4) const {
        fs::create_directories((path_ / relative).parent_path());
        engine::Raster raster(width, height);
        for (int i = 0; i < width * height; ++i)
            raster.data()[i] = 0xffffffffu;
        if (!engine::write_png(raster, (path_ / relative).string()))
            throw std::runtime_error("cannot write " + relative);
    }
    // A silent 16-bit mono WAV of the given length.
    void write_wav(const std::string& relative, double seconds) const {
        fs::create_directories((path_ / relative).parent_path());
        const uint32_t rate = 22050, samples = uint32_t(rate * seconds), data = samples * 2;
        std::ofstream out(path_ / relative, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        u32(36 + data);
        out << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out << "data";
        u32(data);
        out << std::string(data, '\0');
    }

  private:
    fs::path path_;
};

// While it lives, no file of this process may grow past `bytes`: a write beyond fails, as on a
// full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
};

struct GameOptions {
    int pixel_width = 800, pixel_height = 1424;  // 400 x 712 content, no bars, "@2x"
    std::string resource_dir;                    // empty: a scratch directory
    engine::SystemInfo info{"", "none", "1.0.0-paid", "test-device", "Linux", "Test"};
    uint64_t seed = 1;
    BuildConfig build = BuildConfig::compiled();
    // The desktop platform, whose native layer draws alerts and the text field into the stage.
    bool desktop_platform = false;
    // Pictures decoded on the asset service's workers, as on a device.
    bool decode_ahead = false;
    // Makes the HTTP client in place of curl (held back by the headless one as always).
    std::function<std::unique_ptr<engine::Http>()> make_http;
};

// `options` on a screen of the given pixel size.
inline GameOptions screen_options(int pixel_width, int pixel_height, GameOptions options = {}) {
    options.pixel_width = pixel_width;
    options.pixel_height = pixel_height;
    return options;
}

// The generated resources, as the build of `store` at `version`.
inline GameOptions build_options(const std::string& store, const std::string& version) {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    o.info.target_store = store;
    o.info.version = version;
    return o;
}

class TestGame {
  public:
    explicit TestGame(GameOptions options = {}) {
        engine::EngineOptions eo;
        eo.screen = Config::make_screen(options.pixel_width, options.pixel_height);
        eo.resource_dir = options.resource_dir.empty() ? resources.str() : options.resource_dir;
        eo.temp_dir = temp.str();
        eo.seed = options.seed;
        eo.decode_ahead = options.decode_ahead;
        auto services = engine::make_headless_services(
            options.info, options.make_http ? options.make_http() : nullptr);
        if (options.desktop_platform)
            services.platform =
                std::make_unique<engine::DesktopPlatform>(options.info, temp.str() + "/photos");
        engine = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
        if (auto* desktop = engine::desktop_platform(*engine))
            desktop->attach(*engine);
        capture_console();
        app = std::make_unique<App>(*engine, options.build);
    }
    ~TestGame() {
        app.reset();
        engine.reset();
    }

    engine::HeadlessPlatform& platform() { return *engine::headless_platform(*engine); }
    void capture_console() {
        engine->console().set_output([this](const std::string& line) { console.push_back(line); });
    }
    bool logged(const std::string& line) const {
        for (const auto& l : console)
            if (l == line)
                return true;
        return false;
    }
    size_t count_logged(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : console)
            n += l == line;
        return n;
    }
    // A tap at a content point: a touch going down and up at once.
    void tap(double x, double y) {
        const double t = engine->now();
        engine->input().touch(engine::TouchPhase::began, x, y, 1, t);
        engine->input().touch(engine::TouchPhase::ended, x, y, 1, t);
    }

    ScratchDir resources, temp;  // declared first: they outlive the engine
    std::vector<std::string> console;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<App> app;
};

}  // namespace makeover::testing
