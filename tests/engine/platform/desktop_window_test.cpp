// The one test that opens a real window: under the user's X display, or under an Xvfb server
// started here when there is none.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "../../../engine/src/platform/desktop_window.hpp"
#include "engine/audio_backends.hpp"
#include "engine/desktop.hpp"
#include "platform_fixture.hpp"

namespace engine {
namespace {

// Gives a test a display for as long as the object lives. With DISPLAY set it uses that one and
// leaves pid_ at -1, so the destructor touches neither a process nor the variable; otherwise it
// starts Xvfb and exports DISPLAY for SDL to find. Failure does not throw: a fixture has to check
// ready() and can put why() in its skip message.
class XServer {
  public:
    XServer() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            ready_ = true;
            return;
        }
        if (::access("/usr/bin/Xvfb", X_OK) != 0) {
            why_ = "no DISPLAY is set and Xvfb is not installed";
            return;
        }
        start();
        if (!ready_)
            why_ = "no Xvfb server could be started";
    }
    ~XServer() {
        // A positive pid_ means start() forked, even if no display number came back, so a server
        // that stayed silent is stopped and reaped too. Clearing DISPLAY makes the next XServer
        // start its own server instead of taking the number of this dead one.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::unsetenv("DISPLAY");
    }
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }

  private:
    // Xvfb picks a free display itself and writes its number to a pipe, so that test
    // processes running side by side never share or fight over one.
    void start() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // Built before the fork, so that the child has no string to allocate between fork and
        // exec. The child leaves fds[1] open across the exec because Xvfb writes to that
        // descriptor by its number.
        const std::string write_fd = std::to_string(fds[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null_fd = ::open("/dev/null", O_RDWR);
            ::dup2(null_fd, 1);
            ::dup2(null_fd, 2);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", write_fd.c_str(), "-screen", "0",
                    "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd wait_for{fds[0], POLLIN, 0};
        char c = 0;
        // Reads one byte at a time up to the newline: "99" and a newline become DISPLAY ":99".
        // Each byte may take up to 10 seconds. The parent has closed its own write end, so a child
        // that exits early ends the loop at once: poll reports the hang-up and read returns 0.
        // After a failed fork pid_ is -1 and nothing is read.
        while (pid_ > 0 && ::poll(&wait_for, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 &&
               c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) {
            const std::string display = std::string(":").append(number);
            ::setenv("DISPLAY", display.c_str(), 1);
            ready_ = true;
        }
    }

    pid_t pid_ = -1;
    bool ready_ = false;
    std::string why_;
};

// Without a session bus libdbus would start one through the X server, and keep its buffers.
class NoSessionBus {
  public:
    // Remembers whether the variable was absent, so that the destructor removes just what was set
    // here and a real session's address stays as it was.
    NoSessionBus() : set_(!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        if (set_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    }
    ~NoSessionBus() {
        if (set_)
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

  private:
    bool set_;
};

// Finds the window that run_desktop opened, as the tests get no handle to it. SDL returns null for
// an id without a window, so the scan skips the gaps and gives the lowest id in use, or null when
// there is no window.
SDL_Window* the_window() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            return w;
    return nullptr;
}

// Puts a click half into SDL's own queue, so that it takes the same path as a real one. The
// coordinates are in window units, not content units. SDL_PushEvent copies the event, so the local
// may go out of scope.
void push_mouse_button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A desktop platform and an engine on it, under a display of the test's own.
class WindowedEngine : public ::testing::Test {
  protected:
    // A skip here returns before the engine is built and keeps googletest from running the test
    // body, which is why the bodies may dereference engine_ and desktop_ unchecked. The hints have
    // to be set before SDL creates a window or renderer.
    void SetUp() override {
        if (!x.ready())
            GTEST_SKIP() << "desktop window not tested: " << x.why();
        // GL drivers keep allocations past exit that the leak checker would report as ours.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        auto platform = std::make_unique<DesktopPlatform>(SystemInfo{}, temp.file("photos"));
        // Taken before the move, as the unique_ptr is null afterwards. The services carry the
        // platform into the engine, so this pointer owns nothing and must not be used once engine_
        // is gone.
        desktop_ = platform.get();
        EngineServices services{std::move(platform), make_headless_audio(),
                                std::make_unique<testing::FakeHttp>()};
        engine_.emplace(testing::small_screen(temp.path()), std::move(services));
        engine_->console().disable();
    }

    // Members are destroyed in reverse order, so the display outlives the engine and its platform.
    // Were the server to stop first, Xlib's default handler for a lost connection would end the
    // whole test process.
    XServer x;
    NoSessionBus no_bus;
    testing::TempDir temp;
    DesktopPlatform* desktop_ = nullptr;
    std::optional<Engine> engine_;  // goes first
};

TEST_F(WindowedEngine, OpensAndTurnsClicksIntoTouchesUntilClosed) {
    // A trial start of SDL's video, undone at once: a display that is set but cannot be used skips
    // the test instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "desktop window not tested: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Engine& engine = *engine_;
    DesktopPlatform& desktop = *desktop_;
    std::vector<std::string> taps;
    // Positions are centres, so the 40 x 40 button at x 200 covers 180 to 220 and the one at 100
    // covers 80 to 120; they do not overlap. The handler copies the name but refers to taps, which
    // has to live until run_desktop returns.
    auto add_button = [&](const std::string& name, double x) {
        auto* button = engine.stage().add<Rect>(40, 40);
        button->set_position(x, 300);
        button->set_fill_color({0.9f, 0.3f, 0.5f, 1});
        button->on_tap = [&taps, name](const TapEvent&) {
            taps.push_back(name);
            return true;
        };
    };
    add_button("centre", 200);
    add_button("left", 100);
    int exits = 0;
    engine.on_system_event = [&](const SystemEvent& e) {
        exits += e.type == SystemEventType::exit;
    };

    int last_frame = 0;
    DesktopRunOptions options;
    options.title = "smoke test";
    // An upper bound that ends the run if the quit event at frame 10 has no effect.
    options.max_frames = 600;
    // Acts as the user, a few frames apart, so that what one frame pushes or resizes has been
    // dealt with before a later frame relies on it. An ASSERT in here leaves just this callback,
    // not the test, so the run still goes on to its quit event.
    options.on_frame = [&](int frame) {
        last_frame = frame;
        SDL_Window* window = the_window();
        int w = 0, h = 0;
        if (window)
            SDL_GetWindowSize(window, &w, &h);
        if (frame == 1) {
            // Wider than the frame's shape: bars left and right, the frame 300 high and
            // 200 wide in the middle.
            SDL_SetWindowSize(window, 600, 300);
        } else if (frame == 3) {
            // The window's centre shows the content's centre, (200, 300), whatever size the window
            // has by now, so this click does not depend on the resize being done.
            push_mouse_button(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
            push_mouse_button(SDL_MOUSEBUTTONUP, w / 2, h / 2);
        } else if (frame == 4) {
            ASSERT_EQ(w, 600);
            ASSERT_EQ(h, 300);
            // The frame starts at x = (600 - 200) / 2 = 200 and shows 400 x 600 content units in
            // 200 x 300, so x is (250 - 200) * 2 = 100 and y is 150 * 2 = 300: the left button's
            // centre.
            push_mouse_button(SDL_MOUSEBUTTONDOWN, 250, 150);  // content (100, 300)
            push_mouse_button(SDL_MOUSEBUTTONUP, 250, 150);
        } else if (frame == 5) {
            // This point lies in the left bar, at content x (1 - 200) * 2 = -398, so it must add
            // nothing to taps.
            push_mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1);  // outside the button
            push_mouse_button(SDL_MOUSEBUTTONUP, 1, 1);
            desktop.show_alert({"Exit game", "Do you want to exit the game?", {"No", "Yes"}},
                               [](int) {});
        } else if (frame == 8) {
            EXPECT_TRUE(engine.renderer().screenshot_png(temp.file("window.png")));
        } else if (frame == 10) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    EXPECT_EQ(run_desktop(engine, desktop, options), 0);
    // Two names in this order show that both clicks were mapped through the bars and that the one
    // in the bar hit nothing. With last_frame at 10, no frame callback followed the quit event,
    // which reached the engine as one exit.
    EXPECT_EQ(taps, (std::vector<std::string>{"centre", "left"}));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(last_frame, 10);
    EXPECT_GT(engine.now(), 0);
    // For looking at the picture by hand. Without overwrite_existing, copy_file would throw when
    // an earlier run had left a file at that path.
    if (const char* keep = std::getenv("MAKEOVER_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(temp.file("window.png"), keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Typed text and text being composed live in different members of SDL's event union, so the type
// decides which is filled; start has a meaning just for composing. SDL_strlcpy cuts what does not
// fit and still terminates it.
void push_text(Uint32 type, const char* text, int start = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    } else {
        SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
        e.edit.start = start;
    }
    SDL_PushEvent(&e);
}

// Sends the press without a release. The modifier travels in the event itself, so no Shift or Ctrl
// press has to come first.
void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Each frame pushes input and a later one records the outcome in seen, as the events are handled
// between callbacks. The field's text goes from "ana@x." to "ana@xfr" by frame 3, to "na@xfr" and
// the committed character by frame 4, and to twice that by frame 6.
TEST_F(WindowedEngine, TheTextFieldTakesTypingCompositionKeysAndTheClipboard) {
    Engine& engine = *engine_;
    DesktopPlatform& desktop = *desktop_;
    std::vector<std::string> seen;
    DesktopRunOptions options;
    options.max_frames = 600;
    options.on_frame = [&](int frame) {
        int w = 0, h = 0;
        if (SDL_Window* window = the_window())
            SDL_GetWindowSize(window, &w, &h);
        switch (frame) {
            case 1:
                desktop.show_text_field({200, 300, 300, 40, 14, true, {}});
                push_mouse_button(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);  // on the field
                push_mouse_button(SDL_MOUSEBUTTONUP, w / 2, h / 2);
                break;
            case 2:
                push_text(SDL_TEXTINPUT, "ana@x.");
                push_key(SDLK_BACKSPACE);
                push_text(SDL_TEXTINPUT, "fr");
                push_text(SDL_TEXTEDITING, "\xe3\x81\x8b", 1);  // か, being composed
                // Had this key moved the field's caret, the character committed in the next frame
                // would land before the "r" and not at the end.
                push_key(SDLK_LEFT);                            // the input method's
                break;
            case 3:
                seen.push_back(desktop.text_field_text() + "|" + desktop.editor().composition());
                push_text(SDL_TEXTINPUT, "\xe3\x81\x8b");  // committed
                // Home and Delete take off the first "a" and leave the caret at the start, so
                // Shift+End selects the whole text and Ctrl+C copies all of it.
                push_key(SDLK_HOME);
                push_key(SDLK_DELETE);
                push_key(SDLK_END, KMOD_LSHIFT);
                push_key(SDLK_c, KMOD_LCTRL);
                break;
            case 4:
                seen.push_back(desktop.text_field_text() + "|" + desktop.selected_text());
                // End gives up the selection and puts the caret last, so the paste adds a second
                // copy instead of replacing the first.
                push_key(SDLK_END);
                push_key(SDLK_v, KMOD_LCTRL);
                break;
            case 6:
                seen.push_back(desktop.text_field_text());
                push_key(SDLK_RETURN);  // the keyboard closes
                push_text(SDL_TEXTINPUT, "ignored");
                break;
            // The braces are needed: without them the default label would jump past the
            // initialisation of quit, which C++ does not allow.
            case 7: {
                seen.push_back(desktop.editing() ? "editing" : "done");
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                break;
            }
            default:
                break;
        }
    };
    EXPECT_EQ(run_desktop(engine, desktop, options), 0);
    // Backspace took the "."; the composition was not the field's text until committed.
    EXPECT_EQ(seen, (std::vector<std::string>{"ana@xfr|\xe3\x81\x8b",
                                              "na@xfr\xe3\x81\x8b|na@xfr\xe3\x81\x8b",
                                              "na@xfr\xe3\x81\x8bna@xfr\xe3\x81\x8b", "done"}));
}

TEST_F(WindowedEngine, RunsAScriptInTheWindow) {
    Engine& engine = *engine_;
    DesktopPlatform& desktop = *desktop_;
    int answer = 0;
    auto* button = engine.stage().add<Rect>(40, 40);
    button->set_position(200, 300);
    button->on_tap = [&](const TapEvent&) {
        desktop.show_alert({"Rate", "Like it?", {"Not now", "Rate"}}, [&](int b) { answer = b; });
        return true;
    };
    Driver driver(engine, desktop);
    const auto script = temp.file("script.txt");
    // The stream is a temporary that closes, and so flushes, at the end of this statement; the
    // script is complete on disk before run_desktop reads it.
    std::ofstream(script) << "wait 50\ntap 200 300\nalert 2\ndump " << temp.file("d.json") << "\n";

    EXPECT_EQ(run_desktop(engine, desktop, {}, &driver, script), 0) << driver.error();
    // Buttons are counted from 1, so 2 is "Rate". The clock has moved four frames: three for the
    // 50 ms wait and one between the tap's two halves. The alert and dump lines take no engine
    // time.
    EXPECT_EQ(answer, 2);
    EXPECT_NEAR(engine.now(), 4 * Engine::frame_ms, 1e-6);
    EXPECT_TRUE(std::filesystem::exists(temp.file("d.json")));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The frame's shape, as large as the display's usable area holds, never above the frame's size.
TEST(DesktopWindowSize, LargestOfTheFramesShapeThatFits) {
    struct Case {
        int usable_w, usable_h;
        WindowSize expected;
    };
    // The tighter side decides and fractions are dropped: 1050 high gives 720 * 1050 / 1280 =
    // 590.6, so 590; 500 wide gives 1280 * 500 / 720 = 888.9, so 888. The larger display stays at
    // 720 x 1280, and so does a usable area of 0 x 0, which sets no limit.
    for (const Case& c :
         {Case{1920, 1050, {590, 1050}}, Case{3840, 2100, {720, 1280}}, Case{1366, 728, {409, 728}},
          Case{500, 2000, {500, 888}}, Case{720, 1280, {720, 1280}}, Case{0, 0, {720, 1280}}})
        EXPECT_EQ(initial_window_size(720, 1280, c.usable_w, c.usable_h), c.expected)
            << c.usable_w << "x" << c.usable_h;
}

class OpenWindow : public ::testing::Test {
  protected:
    // These tests build a DesktopWindow directly, without run_desktop, so the fixture starts SDL's
    // video itself.
    void SetUp() override {
        if (!x.ready())
            GTEST_SKIP() << "desktop window not tested: " << x.why();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "desktop window not tested: " << SDL_GetError();
    }
    void TearDown() override {
        // googletest calls TearDown after a skipped SetUp too, hence the check. The quit comes
        // before x is destroyed, so SDL lets go of the display while the server still runs.
        if (x.ready())
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    XServer x;
    NoSessionBus no_bus;
};

TEST_F(OpenWindow, OpensAtTheLargestSizeTheDisplayHolds) {
    Screen screen;  // 720 x 1280, larger than the test's display
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    DesktopWindow window(screen, "size");
    ASSERT_TRUE(window.ok()) << window.error();
    SDL_Window* sdl = SDL_GetWindowFromID(window.id());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right);
    // The borders count against the usable area, so they are taken off before fitting. On a usable
    // area of 1280 x 1024 without borders the height decides: 720 * 1024 / 1280 = 576, a window of
    // 576 x 1024.
    const WindowSize expected =
        initial_window_size(720, 1280, usable.w - left - right, usable.h - top - bottom);
    EXPECT_EQ(w, expected.width);
    EXPECT_EQ(h, expected.height);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);
}

// Nothing damaged and nothing lost: nothing is drawn or sent to the display.
TEST_F(OpenWindow, PresentsOnlyWhatChanged) {
    Screen screen;
    screen.pixel_width = 200;
    screen.pixel_height = 300;
    DesktopWindow window(screen, "present");
    ASSERT_TRUE(window.ok()) << window.error();
    Raster frame(200, 300);
    EXPECT_TRUE(window.present(frame, {}));  // a new window is drawn whole
    EXPECT_FALSE(window.present(frame, {}));
    // Damage counts for one call: this present draws, and the next one, given none, has nothing to
    // do.
    EXPECT_TRUE(window.present(frame, {{10, 10, 20, 20}}));
    EXPECT_FALSE(window.present(frame, {}));
    // Stands for a window whose contents were lost: it makes the next present draw although no
    // damage is passed.
    window.needs_redraw();
    EXPECT_TRUE(window.present(frame, {}));
    // The test handles no SDL events between the resize and the next call, and passes no damage
    // either; the new size alone has to bring about the redraw.
    SDL_SetWindowSize(SDL_GetWindowFromID(window.id()), 400, 300);
    EXPECT_TRUE(window.present(frame, {}));  // a resized window has a new framebuffer
    EXPECT_FALSE(window.present(frame, {}));
}

}  // namespace
}  // namespace engine
