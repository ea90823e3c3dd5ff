/*
 * Runs a script of touches, waits, checks and captures against the engine. The whole text is
 * parsed first; then the commands run in order until one fails, a quit is set or the game asks to
 * exit. Waits, taps and drags move the engine on frame by frame, while most other commands act
 * between frames. Each command except a wait first lets pending pictures settle, so its result
 * does not hang on decoder timing. When frames are drawn for measurement, a step clock times them,
 * and work that is no part of a frame is kept out of it.
 */
#include "engine/driver.hpp"

#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "engine/files.hpp"

namespace engine {
namespace {

constexpr size_t max_script_bytes = size_t(16) << 20;

// Rounds up to whole frames: 100 ms gives 6 and 101 ms gives 7, while 0 gives none.
int frames_for(double ms) {
    // The tolerance keeps exact multiples of a frame (100 ms = 6 frames) from rounding up.
    return int(std::ceil(ms / Engine::frame_ms - 1e-9));
}

// A word other than the three tested here counts as began.
TouchPhase phase_named(const std::string& name) {
    if (name == "moved")
        return TouchPhase::moved;
    if (name == "ended")
        return TouchPhase::ended;
    if (name == "cancelled")
        return TouchPhase::cancelled;
    return TouchPhase::began;
}

// Walks up to the root, since a hidden or fully transparent parent hides the object as well.
bool shown(const DisplayObject& object) {
    for (const DisplayObject* o = &object; o; o = o->parent())
        if (!o->visible() || o->alpha() <= 0)
            return false;
    return true;
}

// The object's own key wins; the file name serves only when that key is empty.
const std::string& catalogue_key(const DisplayObject& object) {
    return object.key.empty() ? object.file_name : object.key;
}

}  // namespace

Driver::Driver(Engine& engine, HeadlessPlatform& platform)
    : on_message([](const std::string& m) { std::cerr << m << '\n'; }),
      on_report([](const std::string& m) { std::cout << m << std::endl; }),
      engine_(engine),
      platform_(platform) {}

int Driver::run_file(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = read_file(path, max_script_bytes, &why);
    if (!text) {
        error_ = "cannot read the script " + path + " (" + why + ")";
        if (on_message)
            on_message(error_);
        return 1;
    }
    return run_script(*text);
}

int Driver::run_script(std::string_view script) {
    auto parsed = parse_driver_script(script);
    // A script with a syntax error runs none of its commands, not even those before the error.
    if (!parsed.error.empty()) {
        error_ = parsed.error;
        if (on_message)
            on_message(error_);
        return 1;
    }
    restart_step_clock();
    next_frame_ = step_start_;
    // A run ends with what the game saved on the disk, for whoever reads the files next, and with
    // the pictures asked for in place.
    struct SavesFinished {
        // As a destructor this also runs when a command fails and the loop returns early. Pictures
        // are settled first, then the saves are finished.
        Driver& driver;
        ~SavesFinished() {
            driver.settle_pictures();
            driver.engine_.assets().saves().finish();
        }
    } saves_finished{*this};
    for (const auto& command : parsed.commands) {
        // Lets on_screen name the running command. Done holds a reference to the pointer itself
        // and clears it on each way out of the pass, so it cannot outlive the parsed commands.
        command_ = &command;
        struct Done {
            const DriverCommand*& running;
            ~Done() { running = nullptr; }
        } done{command_};
        if (auto reason = execute(command); !reason.empty())
            return fail(command, reason);
        // These commands can take long in real time, and without a restart the next frame would be
        // charged for it.
        if (command.name == "screenshot" || command.name == "dump" ||
            command.name == "network-settle")
            restart_step_clock();
        if (quit_)
            break;
        // When the game asks to leave, it gets the exit event before the run ends; a quit command
        // ends the run without one.
        if (platform_.exit_requested()) {
            engine_.dispatch_system({SystemEventType::exit});
            quit_ = true;
            break;
        }
    }
    return 0;
}

int Driver::fail(const DriverCommand& command, const std::string& reason) {
    error_ = "line " + std::to_string(command.line) + ": \"" + command.text + "\": " + reason;
    if (on_message)
        on_message(error_);
    return 1;
}

void Driver::frame() {
    // A frame callback needs a picture to show, so it turns drawing on even when draw_frames_ is
    // off.
    engine_.step_frame(draw_frames_ || on_frame);
    if (draw_frames_) {
        const auto now = std::chrono::steady_clock::now();
        const Renderer& renderer = engine_.renderer();
        // The time runs from step_start_, so it covers what the command did since the last frame
        // as well as the step itself. The description is passed as a function and need not be
        // built for every frame.
        frame_stats_.add(std::chrono::duration<double, std::milli>(now - step_start_).count(),
                         renderer.last_render_ms(),
                         engine_.assets().held_bytes() + renderer.prepared_bytes(),
                         [this] { return on_screen(); });
        step_start_ = now;
        if (at_frame_rate_)
            wait_for_next_frame();
    }
    if (on_frame)
        on_frame();
}

// "scene spa (changing), overlay none, line 12 \"wait 500\", redrew 2073600 px in 1 box,
// 41 objects": what a slow frame showed and what the script was doing.
std::string Driver::on_screen() const {
    const Scenes& scenes = engine_.scenes();
    const std::string scene = scenes.current_name(), overlay = scenes.overlay_name();
    const Renderer::Stats& drawn = engine_.renderer().last_stats();
    std::string text = "scene " + (scene.empty() ? "none" : scene) +
                       (scenes.transitioning() ? " (changing)" : "") + ", overlay " +
                       (overlay.empty() ? "none" : overlay);
    // No command is set for frames stepped outside a script.
    if (command_)
        text += ", line " + std::to_string(command_->line) + " \"" + command_->text + "\"";
    return text + ", redrew " + std::to_string(std::llround(drawn.damaged_pixels)) + " px in " +
           std::to_string(drawn.regions) + (drawn.regions == 1 ? " box, " : " boxes, ") +
           std::to_string(drawn.objects_drawn) + " objects";
}

// The step of the next frame starts when it is due; one far behind (a long frame) is not raced
// to catch up.
void Driver::wait_for_next_frame() {
    using namespace std::chrono;
    const auto period =
        duration_cast<steady_clock::duration>(duration<double, std::milli>(Engine::frame_ms));
    // Due times are added up from the previous due time, so small delays even out over the
    // following frames.
    next_frame_ += period;
    if (steady_clock::now() > next_frame_ + 5 * period)
        next_frame_ = steady_clock::now();
    std::this_thread::sleep_until(next_frame_);
    // Taken after the sleep, so idle time is not counted in the next frame.
    step_start_ = steady_clock::now();
}

void Driver::advance(double ms) {
    for (int i = frames_for(ms); i > 0; --i)
        frame();
}

void Driver::send_touch(TouchPhase phase, double x, double y) {
    engine_.guarded([&] { engine_.input().touch(phase, x, y, 1, engine_.now()); });
}

// The frame in between lets the game see the press before the release. No frame follows the
// release, so its effects show once a later command runs frames.
void Driver::tap(double x, double y) {
    send_touch(TouchPhase::began, x, y);
    frame();
    send_touch(TouchPhase::ended, x, y);
}

void Driver::drag(double x1, double y1, double x2, double y2, double ms) {
    send_touch(TouchPhase::began, x1, y1);
    // At least one move is sent, even for 0 ms. A drag of 100 ms from x 0 to 60 makes 6 moves, at
    // 10, 20 and so on up to 60, with a frame before each and one more before the release: 7
    // frames.
    const int steps = std::max(1, frames_for(ms));
    for (int i = 1; i <= steps; ++i) {
        frame();
        const double t = double(i) / steps;
        send_touch(TouchPhase::moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    frame();
    send_touch(TouchPhase::ended, x2, y2);
}

// Finds the frontmost shown object with the given key and taps or drags from its centre. Answers
// an empty string on success, otherwise the reason, which ends the script.
std::string Driver::touch_key(const DriverCommand& command) {
    const Screen& screen = engine_.screen();
    const Bounds on_screen = Bounds::of(screen.screen_origin_x(), screen.screen_origin_y(),
                                        screen.screen_origin_x() + screen.actual_content_width(),
                                        screen.screen_origin_y() + screen.actual_content_height());
    const DisplayObject* found = nullptr;
    Point centre;
    // Depth-first order is drawing order: the last match is the frontmost.
    for (const DisplayObject* object : descendants(engine_.stage())) {
        if (catalogue_key(*object) != command.word || !shown(*object))
            continue;
        const Bounds box = object->content_bounds();
        const Point c{box.center_x(), box.center_y()};
        // The centre is the point touched, so an object whose centre lies off the screen is passed
        // over even if an edge of it shows.
        if (box.empty() || !on_screen.contains(c))
            continue;
        found = object;
        centre = c;
    }
    if (!found)
        return "no visible object with the key \"" + command.word + "\" on screen";
    if (command.name == "tap-key") {
        tap(centre.x, centre.y);
    } else {
        // For a drag the numbers are the end point's x and y, then the duration in ms.
        const auto& n = command.numbers;
        drag(centre.x, centre.y, n[0], n[1], n[2]);
    }
    return {};
}

// Delivers network answers without stepping a frame. Running out of time is no failure: the answer
// is empty either way, and the script goes on.
std::string Driver::settle_network(double ms) {
    auto* held = dynamic_cast<HeadlessHttp*>(&engine_.http());
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    for (;;) {
        // HeadlessHttp has its answers delivered explicitly, while any other client is polled.
        // This comes before the deadline test, so a limit of 0 still does one round.
        engine_.guarded([&] { held ? held->deliver() : engine_.http().poll(); });
        engine_.stage().collect();
        if (engine_.http().in_flight() == 0 || std::chrono::steady_clock::now() >= deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Pictures that take another's place once decoded are in place before the next step reads or
// touches the tree, so that what a step finds never depends on the decoders' timing. A device's
// frames give those decodes their time; the wait here is no part of a frame's step.
void Driver::settle_pictures() {
    const auto start = std::chrono::steady_clock::now();
    engine_.guarded([&] { engine_.assets().finish_when_ready(); });
    engine_.stage().collect();
    // Moves the start on by the time spent: after a wait of 30 ms, a step of 10 ms still counts as
    // 10 and not 40.
    step_start_ += std::chrono::steady_clock::now() - start;
}

// Carries out one command and answers an empty string or the reason it failed. The numbers are
// read without a check of how many there are, so the parser must have supplied as many as each
// command uses.
std::string Driver::execute(const DriverCommand& c) {
    const auto& n = c.numbers;
    if (c.name != "wait")
        settle_pictures();
    if (c.name == "wait") {
        advance(n[0]);
    } else if (c.name == "touch") {
        send_touch(phase_named(c.word), n[0], n[1]);
    } else if (c.name == "tap") {
        tap(n[0], n[1]);
    } else if (c.name == "drag") {
        drag(n[0], n[1], n[2], n[3], n[4]);
    } else if (c.name == "tap-key" || c.name == "drag-key") {
        return touch_key(c);
    } else if (c.name == "goto") {
        if (!engine_.scenes().has_scene(c.word))
            return "no scene named \"" + c.word + "\"";
        engine_.guarded([&] {
            if (on_goto)
                on_goto(c.word);
            else  // known to exist: checked above
                static_cast<void>(engine_.scenes().go_to(c.word, SceneEffect::none));
        });
    } else if (c.name == "key") {
        // A key is pressed and released, as a keyboard or a phone's button reports it.
        engine_.dispatch_key({c.word.c_str(), true});
        engine_.dispatch_key({c.word.c_str(), false});
    } else if (c.name == "suspend" || c.name == "resume" || c.name == "exit") {
        const auto type = c.name == "suspend"  ? SystemEventType::suspend
                          : c.name == "resume" ? SystemEventType::resume
                                               : SystemEventType::exit;
        engine_.dispatch_system({type});
    } else if (c.name == "alert") {
        if (!platform_.alert_open())
            return "no alert is open";
        // Starts as true, so only an explicit refusal by answer_alert is reported as a wrong
        // button number.
        bool answered = true;
        engine_.guarded([&] { answered = platform_.answer_alert(int(n[0])); });
        if (!answered)
            return "the open alert has " + std::to_string(platform_.open_alert()->buttons.size()) +
                   " buttons";
    } else if (c.name == "type" || c.name == "type-json") {
        if (!platform_.text_field_open())
            return "no text field is open";
        // The word becomes the whole text of the field; it is not added to what was there.
        platform_.set_text_field_text(c.word);
    } else if (c.name == "network-settle") {
        return settle_network(n[0]);
    } else if (c.name == "close-ad") {
        if (!on_close_ad)
            return "the game has no ad network";
        std::string reason;
        engine_.guarded([&] { reason = on_close_ad(); });
        return reason;
    } else if (c.name == "screenshot") {
        // Earlier frames may have been stepped without drawing, so the stage is rendered now.
        engine_.renderer().render(engine_.stage());
        if (!engine_.renderer().screenshot_png(c.word))
            return "cannot write the screenshot " + c.word;
    } else if (c.name == "dump") {
        // The dump lists the temporary files: as the saves asked for so far leave them.
        engine_.assets().saves().finish();
        // Text that is not valid UTF-8 (typed, or from the network) is written replaced.
        const auto text =
            dump_state().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!write_file_atomically(c.word, text + "\n"))
            return "cannot write the dump " + c.word;
    } else if (c.name == "quit") {
        // Only sets a flag: run_script sees it after this command and still finishes pictures and
        // saves on its way out.
        quit_ = true;
    } else if (c.name == "monkey") {
        return monkey(uint64_t(n[0]));
    } else if (c.name == "invariants") {
        return check_invariants();
    }
    return {};
}

}  // namespace engine
