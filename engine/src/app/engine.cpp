/*
 * Builds the engine's subsystems, wires them together and drives them one fixed-length frame at a
 * time. Engine time is the number of frames stepped times the frame length, so it moves only when
 * a frame is stepped, whatever the wall clock does. Each step hands that time to the timers,
 * tweens and audio, polls the network and the assets, and then draws. Callbacks into game code run
 * behind one exception barrier, which offers an error to the game's hook first and prints it to
 * the console if the hook does not take it.
 */
#include "engine/engine.hpp"

#include <exception>

#include "engine/files.hpp"
#include "heap_arenas.hpp"
#include "null_services.hpp"

namespace engine {

struct Engine::Impl {
    Impl(Engine& owner, EngineOptions options, EngineServices services);

    // Members in order of need: each is built after (and dies before) what it uses.
    detail::HeapArenas heap_arenas;  // before any thread starts
    Screen screen;
    Console console;
    Random random;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Http> http;
    Assets assets;
    Renderer renderer;
    Particles particles;
    Stage stage;
    Timers timers;
    Tweens tweens;
    Input input;
    Scenes scenes;
    uint64_t frames = 0;

    void prepare_temp_dir();
};

Engine::Impl::Impl(Engine& owner, EngineOptions options, EngineServices services)
    : screen(options.screen),
      random(options.seed),
      platform(services.platform ? std::move(services.platform) : make_null_platform()),
      audio(services.audio ? std::move(services.audio) : make_null_audio()),
      http(services.http ? std::move(services.http) : make_null_http()),
      assets(screen, std::move(options.resource_dir), std::move(options.temp_dir),
             options.decode_ahead, options.save_in_background),
      renderer(screen),
      particles(random, assets),
      input(stage),
      scenes(stage, tweens) {
    // Rethrowing inside guarded() turns a stored exception back into a live one, so its message is
    // extracted in one place. The handler needs the owner's impl_, which is still null while this
    // constructor runs, so it can only serve errors raised afterwards.
    auto report = [&owner](std::exception_ptr e) {
        owner.guarded([&e] { std::rethrow_exception(e); });
    };
    auto log = [this](const std::string& line) { console.print(line); };
    timers.on_error = report;
    tweens.on_error = report;
    input.on_error = report;
    scenes.on_error = report;
    scenes.on_log = log;
    assets.on_log = log;
    audio->on_log = log;
    particles.on_log = log;
    scenes.slide_distance = screen.actual_content_width();
    input.blocked = [this] { return scenes.transitioning(); };
    input.dispatch_root = [this] { return scenes.overlay_view(); };
    prepare_temp_dir();
}

// Every save goes to the temporary directory: it must exist before the first one.
void Engine::Impl::prepare_temp_dir() {
    const std::string& dir = assets.temp_dir();
    if (dir.empty())
        return;
    std::string error;
    // No value means failure, while zero means there was nothing to remove and prints nothing.
    const std::optional<size_t> removed = engine::prepare_temp_dir(dir, &error);
    if (!removed)
        console.print("Temporary directory unusable: " + error);
    else if (*removed > 0)
        console.print("Removed " + std::to_string(*removed) + " unfinished temporary files");
}

Engine::Engine(EngineOptions options, EngineServices services)
    : impl_(std::make_unique<Impl>(*this, std::move(options), std::move(services))) {}

// Defined here, where Impl is a complete type, as deleting it through the unique_ptr requires.
Engine::~Engine() = default;

const Screen& Engine::screen() const {
    return impl_->screen;
}
Stage& Engine::stage() {
    return impl_->stage;
}
Renderer& Engine::renderer() {
    return impl_->renderer;
}
Assets& Engine::assets() {
    return impl_->assets;
}
Timers& Engine::timers() {
    return impl_->timers;
}
Tweens& Engine::tweens() {
    return impl_->tweens;
}
Input& Engine::input() {
    return impl_->input;
}
Scenes& Engine::scenes() {
    return impl_->scenes;
}
Console& Engine::console() {
    return impl_->console;
}
Random& Engine::random() {
    return impl_->random;
}
Particles& Engine::particles() {
    return impl_->particles;
}
Platform& Engine::platform() {
    return *impl_->platform;
}
Audio& Engine::audio() {
    return *impl_->audio;
}
Http& Engine::http() {
    return *impl_->http;
}

double Engine::now() const {
    // Counted in frames so that long runs do not drift.
    return static_cast<double>(impl_->frames) * frame_ms;
}

// The counter goes up first, so the first frame runs at one frame length, not at zero. Each stage
// has its own guard: an exception ends that stage only, and the later ones still run.
void Engine::step_frame(bool draw) {
    Impl& m = *impl_;
    ++m.frames;
    const double t = now();
    m.tweens.set_now(t);
    guarded([&] { m.timers.update(t); });
    guarded([&] { m.tweens.update(t); });
    guarded([&] { m.particles.update(frame_ms); });
    guarded([&] { m.audio->update(t); });
    guarded([&] { m.http->poll(); });
    guarded([&] { m.assets.poll(); });
    m.stage.collect();
    // Without drawing, pending canvas requests are still carried out, so game code relying on them
    // behaves the same.
    guarded([&] {
        if (draw)
            m.renderer.render(m.stage);
        else
            m.renderer.process_canvases(m.stage);
    });
}

// Rounds up to whole frames: with 10 ms frames, advance(25) from 0 steps at 0, 10 and 20 and ends
// at 30. The next call counts from there. Zero or less steps nothing.
void Engine::advance(double ms, bool draw) {
    const double until = now() + ms;
    // A small tolerance so that a whole number of frames' worth of ms is exactly that many.
    while (now() < until - 1e-6)
        step_frame(draw);
}

void Engine::guarded(const std::function<void()>& fn) {
    std::string message;
    try {
        fn();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    bool handled = false;
    try {
        // Only a hook that is set and returns true suppresses the console line.
        handled = on_unhandled_error && on_unhandled_error(message);
    } catch (...) {
        // The hook itself failed: the error stays unhandled and is printed below.
    }
    if (!handled)
        impl_->console.print("Unhandled error: " + message);
}

void Engine::dispatch_key(const KeyEvent& e) {
    guarded([&] {
        if (on_key)
            on_key(e);
    });
    impl_->stage.collect();
}

// A handler that throws does not prevent the saves from being finished, since guarded() swallows
// the exception.
void Engine::dispatch_system(const SystemEvent& e) {
    guarded([&] {
        if (on_system_event)
            on_system_event(e);
    });
    // What the game saved must be on the disk before the process may be stopped.
    if (e.type != SystemEventType::resume)
        impl_->assets.saves().finish();
    impl_->stage.collect();
}

}  // namespace engine
