/*
 * Runs the engine in an SDL window until the window is closed, the game asks to exit, or the frame
 * limit or script ends. A single loop object drains SDL's events, turns mouse and finger input
 * into touches, sends keys to the text field or to the game, and paces frames at 60 a second.
 * Interactive runs step the engine from this loop; in a script run the driver steps it and calls
 * back here after each frame, with user input dropped. The platform must be attached before the
 * loop starts, so that its layer can take touches first.
 */
#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "desktop_window.hpp"
#include "engine/desktop.hpp"

namespace engine {
namespace {

// Different ids let the engine tell a mouse press from a finger that is down at the same time.
constexpr int mouse_touch_id = 1;
constexpr int finger_touch_id = 2;

class DesktopLoop {
  public:
    DesktopLoop(Engine& engine, DesktopPlatform& platform, DesktopWindow& window)
        : engine_(engine), platform_(platform), window_(window) {
        SDL_StopTextInput();  // SDL starts with text input on; only the text field wants it
        next_deadline_ = SDL_GetPerformanceCounter();
    }
    // Handles every waiting event; with `user_input` off (a script runs) touches and keys are
    // dropped but window events still count.
    void pump(bool user_input);
    bool closed() const { return closed_; }
    bool suspended() const { return suspended_; }
    void draw_frame();
    // Shows what the renders since the last present changed; nothing when nothing did.
    void present() {
        window_.present(engine_.renderer().frame(), engine_.renderer().take_damage());
    }
    // Sleeps until the next frame is due, handling events as they come.
    void wait_for_next_frame(bool user_input);

  private:
    void handle(const SDL_Event& e, bool user_input);
    void window_event(const SDL_WindowEvent& e);
    void key(const SDL_KeyboardEvent& e);
    void edit(const SDL_Keysym& key);
    void touch(TouchPhase phase, Point p, int id);
    void set_suspended(bool suspended);
    void sync_text_input();

    Engine& engine_;
    DesktopPlatform& platform_;
    DesktopWindow& window_;
    bool closed_ = false, suspended_ = false, mouse_down_ = false, text_input_ = false;
    SDL_FingerID finger_ = 0;
    bool finger_down_ = false;
    Uint64 next_deadline_ = 0;
};

// Taken with SDL_PeepEvents rather than SDL_PollEvent: a poll stops at the marker that SDL's
// event wait leaves in the queue, which would hold back events pushed after it until the next
// frame.
void DesktopLoop::pump(bool user_input) {
    // SDL_PeepEvents does not gather input by itself, so the queue has to be filled first.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        handle(e, user_input);
    // Done once after the whole batch, since any of the events may have started or ended editing.
    sync_text_input();
}

// Works in two stages: closing, window and background events always count, while input is dropped
// during scripts and while suspended. The order matters, because the event that ends a suspension
// has to get through.
void DesktopLoop::handle(const SDL_Event& e, bool user_input) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            return;
        case SDL_WINDOWEVENT:
            window_event(e.window);
            return;
        case SDL_APP_DIDENTERBACKGROUND:
            set_suspended(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            set_suspended(false);
            return;
        default:
            break;
    }
    if (!user_input || suspended_)
        return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key);
            break;
        case SDL_TEXTINPUT:
            platform_.type_text(e.text.text);
            break;
        case SDL_TEXTEDITING:
            // A negative start would turn into a huge size_t, so it is raised to 0.
            platform_.set_composition(e.edit.text, size_t(std::max(0, e.edit.start)));
            break;
        case SDL_TEXTEDITING_EXT:  // a composition longer than the plain event carries
            if (e.editExt.text) {
                platform_.set_composition(e.editExt.text, size_t(std::max(0, e.editExt.start)));
                // SDL allocates the extended text for the receiver, who has to free it.
                SDL_free(e.editExt.text);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also report a mouse; their own finger events are used instead.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
            // Capture keeps motion and release events coming when the pointer leaves the window,
            // so a drag that ends outside still gets its end.
            SDL_CaptureMouse(mouse_down_ ? SDL_TRUE : SDL_FALSE);
            touch(mouse_down_ ? TouchPhase::began : TouchPhase::ended,
                  window_.to_content(e.button.x, e.button.y), mouse_touch_id);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is mere hovering and makes no touch.
            if (mouse_down_ && e.motion.which != SDL_TOUCH_MOUSEID)
                touch(TouchPhase::moved, window_.to_content(e.motion.x, e.motion.y),
                      mouse_touch_id);
            break;
        case SDL_FINGERDOWN:
            if (finger_down_)
                break;  // one touch at a time
            finger_down_ = true;
            finger_ = e.tfinger.fingerId;
            touch(TouchPhase::began, window_.finger_to_content(e.tfinger.x, e.tfinger.y),
                  finger_touch_id);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Only the finger that began the touch may move or end it; a second finger stays
            // ignored until that one lifts.
            if (!finger_down_ || e.tfinger.fingerId != finger_)
                break;
            // The flag is updated first and then picks the phase: motion keeps it set and gives
            // moved, a lift clears it and gives ended.
            finger_down_ = e.type == SDL_FINGERMOTION;
            touch(finger_down_ ? TouchPhase::moved : TouchPhase::ended,
                  window_.finger_to_content(e.tfinger.x, e.tfinger.y), finger_touch_id);
            break;
        default:
            break;
    }
}

void DesktopLoop::window_event(const SDL_WindowEvent& e) {
    if (e.windowID != window_.id())
        return;
    switch (e.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_.needs_redraw();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            set_suspended(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            set_suspended(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
    }
}

void DesktopLoop::set_suspended(bool suspended) {
    // One change can be reported more than once, as by a minimized and then a hidden event. Only
    // the first gets past here, so the game sees suspend and resume in turn.
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    // The release would be dropped while suspended, so a held mouse touch is cancelled now, before
    // the game hears of the suspension.
    if (suspended && mouse_down_) {
        mouse_down_ = false;
        touch(TouchPhase::cancelled, {}, mouse_touch_id);
    }
    engine_.dispatch_system({suspended ? SystemEventType::suspend : SystemEventType::resume});
}

// While the field is being edited no key reaches the game, releases included. Otherwise Escape and
// the system back key become "back", and repeats are dropped, so holding the key gives one press
// and one release.
void DesktopLoop::key(const SDL_KeyboardEvent& e) {
    const auto code = e.keysym.sym;
    const bool down = e.type == SDL_KEYDOWN;
    if (platform_.editing()) {
        // While the input method composes, these keys are its own.
        if (down && !platform_.composing())
            edit(e.keysym);
        return;
    }
    if ((code == SDLK_ESCAPE || code == SDLK_AC_BACK) && !e.repeat)
        engine_.dispatch_key({"back", down});
}

void DesktopLoop::edit(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key.sym) {
        case SDLK_BACKSPACE:
            return platform_.edit_key(EditKey::backspace);
        case SDLK_DELETE:
            return platform_.edit_key(EditKey::delete_forward);
        case SDLK_LEFT:
            return platform_.edit_key(EditKey::left, shift);
        case SDLK_RIGHT:
            return platform_.edit_key(EditKey::right, shift);
        case SDLK_HOME:
            return platform_.edit_key(EditKey::home, shift);
        case SDLK_END:
            return platform_.edit_key(EditKey::end, shift);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return platform_.stop_editing();  // the back key closes the keyboard first
        default:
            break;
    }
    // Plain letters end here because their text arrives separately as SDL_TEXTINPUT.
    if (!command)
        return;
    if (key.sym == SDLK_a)
        platform_.edit_key(EditKey::select_all);
    // With nothing selected the clipboard keeps what it had.
    if ((key.sym == SDLK_c || key.sym == SDLK_x) && !platform_.selected_text().empty())
        SDL_SetClipboardText(platform_.selected_text().c_str());
    if (key.sym == SDLK_x)
        platform_.edit_key(EditKey::backspace);  // erases the selection just copied
    if (key.sym == SDLK_v && SDL_HasClipboardText())
        if (char* pasted = SDL_GetClipboardText()) {
            // Pasted text takes the same path as typed text, so it too ends a composition; the
            // copy from SDL is freed afterwards.
            platform_.type_text(pasted);
            SDL_free(pasted);
        }
}

// The alert and the text field get the first say; only a touch they leave goes to the game.
void DesktopLoop::touch(TouchPhase phase, Point p, int id) {
    if (platform_.take_touch(phase, p.x, p.y))
        return;
    engine_.guarded([&] { engine_.input().touch(phase, p.x, p.y, id, engine_.now()); });
}

void DesktopLoop::sync_text_input() {
    // Compared with the state last given to SDL, so text input is started or stopped only when
    // editing changes.
    if (platform_.editing() == text_input_)
        return;
    text_input_ = platform_.editing();
    if (!text_input_) {
        SDL_StopTextInput();
        return;
    }
    // The input method shows its choices below the field.
    SDL_Rect field = window_.content_to_window(platform_.text_field_bounds());
    // Set before text input starts, so the input method already knows where the field is.
    SDL_SetTextInputRect(&field);
    SDL_StartTextInput();
}

void DesktopLoop::draw_frame() {
    // Comes before the step, so the native layer has been brought to the top by the time the frame
    // is drawn.
    platform_.before_frame();
    engine_.step_frame(true);
    present();
}

void DesktopLoop::wait_for_next_frame(bool user_input) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / 60;
    // The deadline moves on from the previous deadline, not from the present time. A frame that
    // took 20 ms is thus followed by a shorter wait, and the average rate holds.
    next_deadline_ += period;
    Uint64 now = SDL_GetPerformanceCounter();
    // Five periods are about 83 ms. A smaller delay is made up by frames with little or no wait; a
    // larger one restarts the schedule from now.
    if (now > next_deadline_ + 5 * period) {
        next_deadline_ = now;  // far behind (a debugger, a slow frame): do not race to catch up
        return;
    }
    // The process sleeps in SDL's event wait: an event wakes it early and is handled at once.
    while (now < next_deadline_ && !closed_) {
        // Multiplied before dividing to keep the precision: with a frequency of 1,000,000,000 a
        // full period of 16,666,666 ticks gives 16 ms. Less than a millisecond left gives 0 and
        // ends the wait; the deadline itself stays exact, so the error does not add up.
        const Uint64 left_ms = (next_deadline_ - now) * 1000 / frequency;
        if (left_ms == 0)
            return;
        // A null event pointer leaves the event in the queue for pump to take. The loop then
        // sleeps for whatever time remains.
        if (SDL_WaitEventTimeout(nullptr, int(left_ms)) == 1)
            pump(user_input);
        now = SDL_GetPerformanceCounter();
    }
}

// Runs the script with the window following it. Setting on_frame also makes the driver draw each
// frame, which present needs; the callback that was there before is put back afterwards.
int run_script(DesktopLoop& loop, Driver& driver, const std::string& script) {
    auto previous = driver.on_frame;
    driver.on_frame = [&] {
        loop.pump(false);
        // Closing the window ends the script, as it ends an interactive run.
        if (loop.closed())
            driver.stop();
        loop.present();
        loop.wait_for_next_frame(false);
    };
    const int status = driver.run_file(script);
    driver.on_frame = std::move(previous);
    return status;
}

int run_interactive(DesktopLoop& loop, Engine& engine, DesktopPlatform& platform,
                    const DesktopRunOptions& options) {
    // A limit of 0 or less means no limit. Passes made while suspended count too, although they
    // draw nothing.
    for (int frame = 0; options.max_frames <= 0 || frame < options.max_frames; ++frame) {
        if (options.on_frame)
            options.on_frame(frame);
        loop.pump(true);
        if (loop.closed())
            break;
        if (!loop.suspended()) {
            loop.draw_frame();
            if (options.on_presented)
                options.on_presented(frame);
        }
        if (platform.exit_requested())
            break;
        // Runs while suspended as well: this keeps the loop from spinning and lets the event that
        // resumes the game be handled.
        loop.wait_for_next_frame(true);
    }
    // The game is told of an exit when the user or the game itself ended the run, but not when the
    // frame limit ran out.
    if (loop.closed() || platform.exit_requested())
        engine.dispatch_system({SystemEventType::exit});
    return 0;
}

}  // namespace

// Answers 1 when SDL's video or the window cannot be started, otherwise the status of the run. A
// script runs only if there is both a driver and a non-empty script; without either, the run is
// interactive.
int run_desktop(Engine& engine, DesktopPlatform& platform, const DesktopRunOptions& options,
                Driver* driver, const std::string& script) {
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");  // long compositions come whole
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "cannot start the video system: " << SDL_GetError() << '\n';
        return 1;
    }
    int status = 1;
    {
        // The inner block destroys the loop and the window before the video subsystem they depend
        // on is shut down.
        DesktopWindow window(engine.screen(), options.title);
        if (!window.ok()) {
            std::cerr << "cannot open a window: " << window.error() << '\n';
        } else {
            platform.attach(engine);
            DesktopLoop loop(engine, platform, window);
            status = driver && !script.empty() ? run_script(loop, *driver, script)
                                               : run_interactive(loop, engine, platform, options);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Another part of the program, such as audio, may still hold a subsystem, so SDL is closed
    // completely only when none is left.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();  // also closes SDL's own connections (D-Bus) that no subsystem holds
    return status;
}

}  // namespace engine
