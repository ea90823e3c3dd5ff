#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/files.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Plays nothing; its one visible effect is the "audio" entry that each update adds to the log,
// marking when the frame reaches the sound step.
class RecordingAudio : public Audio {
  public:
    explicit RecordingAudio(Log& log) : log_(log) {}
    SoundId load(const std::string&) override { return 0; }
    double length_ms(SoundId) const override { return 0; }
    int find_free_channel() const override { return 1; }
    bool play(int, SoundId, int, double) override { return false; }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    bool is_playing(int) const override { return false; }
    bool is_paused(int) const override { return false; }
    void update(double) override { log_.push_back("audio"); }

  private:
    Log& log_;
};

// Keeps the callbacks of both request kinds and answers them with an empty response at the next
// poll, so tests need no network and a reply arrives at a known point in the frame.
class RecordingHttp : public Http {
  public:
    explicit RecordingHttp(Log& log) : log_(log) {}
    void get(const std::string&, const HttpHeaders&, double,
             std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        pending_.push_back(std::move(on_done));
    }
    void download(const std::string&, const HttpHeaders&, const std::string&, double,
                  std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        pending_.push_back(std::move(on_done));
    }
    void poll() override {
        log_.push_back("http");
        // The list is taken out before the callbacks run, so one that makes a new request adds to
        // a fresh list instead of the one being looped over. That request is answered at the
        // following poll.
        auto answers = std::exchange(pending_, {});
        for (auto& a : answers)
            a(HttpResponse{});
    }
    size_t in_flight() const override { return pending_.size(); }

  private:
    Log& log_;
    std::vector<std::function<void(const HttpResponse&)>> pending_;
};

// The members are public because scenes defined inside the tests call back into the fixture, as
// WithSquare does with square().
class EngineTest : public testing::Test {
  public:
    EngineTest() {
        EngineServices services;
        services.audio = std::make_unique<RecordingAudio>(log);
        services.http = std::make_unique<RecordingHttp>(log);
        engine = std::make_unique<Engine>(EngineOptions{}, std::move(services));
        engine->console().set_output([this](const std::string& line) { console.push_back(line); });
        engine->on_unhandled_error = [this](const std::string& message) {
            errors.push_back(message);
            // Returning true marks the error as handled, which keeps it off the console; tests
            // that want it printed replace this hook.
            return true;
        };
    }
    // A 100 x 100 square at (x, y) in `parent` that records each touch and consumes it.
    Rect* square(Group& parent, const std::string& name, double x, double y) {
        auto* r = parent.add<Rect>(100, 100);
        r->set_position(x, y);
        r->on_touch = [this, name](const TouchEvent& e) {
            // Only the press is recorded, so a tap leaves one entry although both of its phases
            // are consumed.
            if (e.phase == TouchPhase::began)
                touched.push_back(name);
            return true;
        };
        return r;
    }
    // Press and release share one touch id and one moment; the clock does not move, so a tap needs
    // no frame to take effect.
    void tap(double x, double y) {
        engine->input().touch(TouchPhase::began, x, y, 1, engine->now());
        engine->input().touch(TouchPhase::ended, x, y, 1, engine->now());
    }

    // Declared before the engine, and so destroyed after it: the services inside the engine hold
    // references to `log`.
    Log log, console, errors, touched;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, FrameRunsTimersTweensAudioAndNetworkInThatOrder) {
    // The tween is registered before the timer but must finish after it, which shows that the
    // order comes from the frame and not from registration. With zero delays both are due in the
    // first frame.
    Rect r(10, 10);
    engine->tweens().to(r, {.x = 1.0}, {.time = 0, .on_complete = [this](DisplayObject&) {
                                            log.push_back("tween");
                                        }});
    engine->timers().start(0, [this](const TimerEvent&) { log.push_back("timer"); });
    engine->step_frame(false);
    EXPECT_EQ(log, (Log{"timer", "tween", "audio", "http"}));
    EXPECT_DOUBLE_EQ(engine->now(), Engine::frame_ms);
}

TEST_F(EngineTest, TweenStartedByATimerRunsItsFullTimeFromThatFrame) {
    Rect r(10, 10);
    int frames = 0;
    bool done = false;
    engine->timers().start(100, [&](const TimerEvent&) {
        engine->tweens().to(r, {.x = 100.0},
                            {.time = 100, .on_complete = [&](DisplayObject&) { done = true; }});
    });
    engine->advance(100);  // the timer fires on frame 6 (100 ms)
    // Tweens run after timers within a frame, yet the new tween has not moved: its time counts
    // from the frame that started it. At 60 frames a second its 100 ms then take six further
    // frames.
    EXPECT_EQ(r.x(), 0);
    // The limit of 100 frames makes a tween that does not complete fail the test instead of
    // hanging it.
    while (!done && frames < 100) {
        engine->step_frame(false);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(r.x(), 100);
}

TEST_F(EngineTest, AdvanceStepsWholeFramesOnTheClock) {
    int ticks = 0;
    // The final 0 keeps the timer repeating. It fires at most once a frame, so a 1 ms timer ticks
    // 60 times in a second, not 1000.
    engine->timers().start(
        1, [&](const TimerEvent&) { ++ticks; }, 0);
    engine->advance(1000);
    EXPECT_EQ(ticks, 60);
    // A tolerance is needed because the clock is a sum of 60 fractional frame lengths.
    EXPECT_NEAR(engine->now(), 1000, 1e-9);
    engine->advance(10);  // less than a frame still moves one frame
    EXPECT_EQ(ticks, 61);
}

TEST_F(EngineTest, GuardedHandsTheMessageToTheHook) {
    engine->guarded([] { throw std::runtime_error("boom"); });
    // A thrown int carries no message, so the hook receives a fixed text instead.
    engine->guarded([] { throw 42; });
    EXPECT_EQ(errors, (Log{"boom", "unknown error"}));
    EXPECT_TRUE(console.empty());
}

// Covers the three ways an error stays unhandled: the hook declines it, the hook itself throws, or
// there is no hook. Each must still leave one console line.
TEST_F(EngineTest, ErrorsNotMarkedHandledArePrinted) {
    engine->on_unhandled_error = [](const std::string&) { return false; };
    engine->guarded([] { throw std::runtime_error("first"); });
    // The hook's own exception must not escape guarded(), or the test would end here.
    engine->on_unhandled_error = [](const std::string&) -> bool { throw 1; };
    engine->guarded([] { throw std::runtime_error("second"); });
    engine->on_unhandled_error = nullptr;
    engine->guarded([] { throw std::runtime_error("third"); });
    ASSERT_EQ(console.size(), 3u);
    EXPECT_NE(console[0].find("first"), std::string::npos);
    EXPECT_NE(console[2].find("third"), std::string::npos);
}

struct Throwing : Scene {
    void create(Group&, const SceneParams&) override { throw std::runtime_error("scene"); }
};

// The expected list follows the order in which the handlers are triggered. The first three fail
// within a single frame, so an exception in the timer step must not keep the tweens or the network
// from running.
TEST_F(EngineTest, ExceptionsFromEveryKindOfHandlerReachTheHookAndTheLoopGoesOn) {
    Rect target(10, 10);
    engine->timers().start(0, [](const TimerEvent&) { throw std::runtime_error("timer"); });
    engine->tweens().to(target, {.x = 1.0}, {.time = 0, .on_complete = [](DisplayObject&) {
                                                 throw std::runtime_error("tween");
                                             }});
    engine->http().get("http://example.invalid/", {}, 1,
                       [](const HttpResponse&) { throw std::runtime_error("network"); });
    engine->step_frame(false);

    auto* r = engine->stage().add<Rect>(100, 100);
    r->set_position(50, 50);
    r->on_touch = [](const TouchEvent&) -> bool { throw std::runtime_error("touch"); };
    engine->input().touch(TouchPhase::began, 50, 50, 1, engine->now());
    // The handler threw on the press but still receives the cancel, hence two "touch" entries.
    engine->input().touch(TouchPhase::cancelled, 50, 50, 1, engine->now());

    engine->on_key = [](const KeyEvent&) -> bool { throw std::runtime_error("key"); };
    engine->dispatch_key(KeyEvent{"back", true});
    engine->on_system_event = [](const SystemEvent&) { throw std::runtime_error("system"); };
    engine->dispatch_system(SystemEvent{SystemEventType::suspend});

    engine->scenes().register_scene("bad", [] { return std::make_unique<Throwing>(); });
    // The scene change reports success even though create() throws; the failure is seen only
    // through the hook.
    EXPECT_TRUE(engine->scenes().go_to("bad", SceneEffect::none));

    EXPECT_EQ(errors,
              (Log{"timer", "tween", "network", "touch", "touch", "key", "system", "scene"}));
    engine->advance(100);
    // Further frames add no errors, so a handler that failed is not run again.
    EXPECT_EQ(errors.size(), 8u);
}

// An open overlay takes touches away from the scene beneath it and also from objects placed
// directly on the stage. Of the first three taps only the one on the dialog counts; once it is
// hidden the other two squares respond again.
TEST_F(EngineTest, OverlayIsModal) {
    struct Plain : Scene {
        void create(Group&, const SceneParams&) override {}
    };
    auto& scenes = engine->scenes();
    scenes.register_scene("play", [] { return std::make_unique<Plain>(); });
    scenes.register_scene("dialog", [] { return std::make_unique<Plain>(); });
    EXPECT_TRUE(scenes.go_to("play", SceneEffect::none));
    square(*scenes.find("play")->view(), "play", 50, 50);
    auto* above = square(engine->stage(), "above", 250, 250);

    EXPECT_TRUE(scenes.show_overlay("dialog", SceneEffect::none));
    square(*scenes.overlay_view(), "dialog", 150, 150);
    tap(50, 50);
    tap(250, 250);
    tap(150, 150);
    EXPECT_EQ(touched, (Log{"dialog"}));

    scenes.hide_overlay(SceneEffect::none);
    tap(50, 50);
    tap(250, 250);
    EXPECT_EQ(touched, (Log{"dialog", "play", "above"}));
    // Showing and hiding the overlay must leave the stage's own object in front.
    EXPECT_EQ(engine->stage().index_of(above), engine->stage().child_count() - 1);
}

TEST_F(EngineTest, TouchesAreIgnoredDuringATransition) {
    struct WithSquare : Scene {
        explicit WithSquare(EngineTest& t) : test(t) {}
        // Recording the scene's name tells which scene got the tap, as both squares sit at the
        // same place.
        void create(Group& view, const SceneParams&) override { test.square(view, name(), 50, 50); }
        EngineTest& test;
    };
    auto& scenes = engine->scenes();
    for (const char* name : {"a", "b"})
        scenes.register_scene(name, [this] { return std::make_unique<WithSquare>(*this); });
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    // The fade lasts 200 ms, so the taps at 0 and 100 ms are dropped and the one at 200 ms reaches
    // the new scene.
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 200));
    tap(50, 50);
    engine->advance(100);
    tap(50, 50);
    engine->advance(100);
    tap(50, 50);
    EXPECT_EQ(touched, (Log{"b"}));
}

TEST_F(EngineTest, SameSeedSameRandomNumbers) {
    EngineOptions options;
    options.seed = 7;
    // Drawing from the two engines in turn also shows that each has its own generator; a shared
    // one would hand them different numbers.
    Engine a(options, {}), b(options, {});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.random().integer(0, 1000000), b.random().integer(0, 1000000));
}

TEST_F(EngineTest, MissingServicesAreStandIns) {
    Engine bare(EngineOptions{}, {});
    EXPECT_FALSE(bare.platform().exit_requested());
    EXPECT_EQ(bare.audio().load("nothing.wav"), 0);
    bool answered = false;
    bare.http().get("http://example.invalid/", {}, 1, [&](const HttpResponse& r) {
        answered = true;
        EXPECT_TRUE(r.network_error);
    });
    // The answer must not come from inside get(): the caller sees it on the next frame, as with a
    // real request, and marked as a network error.
    EXPECT_FALSE(answered);
    bare.step_frame(false);
    EXPECT_TRUE(answered);
}

// A phone may stop the process any time after a suspend: what was saved is on the disk by then,
// as it is when the game quits.
TEST_F(EngineTest, SuspendAndExitFinishTheSavesStillWaiting) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("engine_saves_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EngineOptions options;
    options.temp_dir = dir.string();
    Engine e(options, {});
    auto picture = std::make_shared<Raster>(1200, 1200);
    uint32_t seed = 1;
    // Noise compresses badly, so encoding 1.44 million pixels takes long enough for the save to be
    // likely still waiting when the event arrives. The shift by 8 leaves 24 varying colour bits
    // under a full alpha byte.
    for (int i = 0; i < 1200 * 1200; ++i)
        picture->data()[i] = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    const std::string expected = *encode_png(*picture);
    for (const SystemEventType type : {SystemEventType::suspend, SystemEventType::exit}) {
        // Each event gets its own file, so the second pass cannot succeed on what the first one
        // wrote.
        const fs::path file = dir / (type == SystemEventType::exit ? "exit.png" : "suspend.png");
        e.assets().saves().save_png(picture, file.string());
        e.dispatch_system({type});
        // Checked with no frame in between: the save has to be complete by the time
        // dispatch_system returns.
        EXPECT_FALSE(e.assets().saves().pending(file.string()));
        EXPECT_EQ(read_file(file.string(), expected.size() + 1), expected) << file;
    }
    fs::remove_all(dir);
}

// Uses a Console of its own because the fixture redirects its engine's output. Nothing printed
// after disable() may appear.
TEST(Console, DefaultOutputPrintsEachLineToStdout) {
    Console console;
    testing::internal::CaptureStdout();
    console.print("hello");
    console.print("world");
    console.disable();
    console.print("silent");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\nworld\n");
}

}  // namespace
}  // namespace engine
