// The engine context: owns every engine service, drives the frame loop and is the boundary
// where exceptions escaping handlers are caught.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/console.hpp"
#include "engine/display.hpp"
#include "engine/http.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/scenes.hpp"
#include "engine/screen.hpp"
#include "engine/timers.hpp"
#include "engine/tweens.hpp"

namespace engine {

struct EngineOptions {
    Screen screen{};
    // The temporary directory is made (owner only) when missing, and cleared of temporary files
    // that writers killed mid-way left behind (engine/files.hpp).
    std::string resource_dir{}, temp_dir{};
    uint64_t seed = 1;
    // Pictures are decoded on worker threads ahead of the frame that first draws them, as a
    // device must to keep its frames on time; off, each is decoded where it is asked for.
    // Either way the first frame that shows a picture shows it whole, with the same pixels
    // (a large picture later drawn resized is resampled from its copy for its first size).
    bool decode_ahead = false;
};

struct EngineServices {
    // A missing service is replaced by one that does nothing.
    std::unique_ptr<Platform> platform{};
    std::unique_ptr<Audio> audio{};
    std::unique_ptr<Http> http{};
};

class Engine {
  public:
    static constexpr double frame_ms = 1000.0 / 60.0;

    Engine(EngineOptions options, EngineServices services);
    ~Engine();

    const Screen& screen() const;
    Stage& stage();
    Renderer& renderer();
    Assets& assets();
    Timers& timers();
    Tweens& tweens();
    Input& input();
    Scenes& scenes();
    Console& console();
    Random& random();
    Particles& particles();
    Platform& platform();
    Audio& audio();
    Http& http();

    double now() const;
    // One frame: clock + frame_ms, timers, tweens, particles, audio, network answers, finished
    // picture decodes, deferred frees, canvas requests; draws when `draw` is set.
    void step_frame(bool draw = true);
    // Frame by frame until `ms` have passed.
    void advance(double ms, bool draw = false);

    // Runs `fn`, catching anything it throws and handing it to the unhandled-error hook.
    void guarded(const std::function<void()>& fn);
    // Answer true to mark the error handled; unhandled ones are printed and the loop goes on.
    std::function<bool(const std::string& message)> on_unhandled_error;

    void dispatch_key(const KeyEvent& e);
    void dispatch_system(const SystemEvent& e);
    std::function<bool(const KeyEvent&)> on_key;  // answers whether it handled the key
    std::function<void(const SystemEvent&)> on_system_event;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
