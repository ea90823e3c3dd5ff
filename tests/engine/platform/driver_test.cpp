/*
 * Runs short text scripts through a Driver on a headless engine and checks what reaches the game:
 * touches, keys, alerts, text and the JSON dump. The fixture enters a scene with one button; its
 * handlers and the driver's hooks write into vectors, which each test compares after run() has
 * returned 0 or 1. Clock, scene and open alerts carry over from one run() to the next within a
 * test, so later scripts build on earlier ones. The last test plays one script on two fresh
 * engines and expects identical dumps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/driver.hpp"
#include "platform_fixture.hpp"

namespace engine {
namespace {

using testing::TempDir;

// The switch has no default label, so a compiler can warn about a phase added later; the "?" is
// for a value outside the enumeration.
std::string phase_name(TouchPhase p) {
    switch (p) {
        case TouchPhase::began:
            return "began";
        case TouchPhase::moved:
            return "moved";
        case TouchPhase::ended:
            return "ended";
        case TouchPhase::cancelled:
            return "cancelled";
    }
    return "?";
}

// A file that cannot be opened gives an empty string, not an error, so a caller for whom that
// matters has to check.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One button in the middle of a 400 x 600 content area, logging what reaches it.
class ButtonScene : public Scene {
  public:
    explicit ButtonScene(std::vector<std::string>& log) : log_(log) {}
    void create(Group& view, const SceneParams&) override {
        auto* button = view.add<Rect>(100, 50);
        // Positions are centres: the button covers x 150 to 250 and y 275 to 325, which is what
        // the points in the scripts below are chosen by.
        button->set_position(200, 300);
        button->key = "button";
        button->on_touch = [this](const TouchEvent& e) {
            std::ostringstream line;
            // The time is the event's own, in engine milliseconds, so the log shows in which frame
            // a phase arrived. Doubles print with six significant digits, and a test that compares
            // whole lines has to format its number in the same way.
            line << phase_name(e.phase) << " " << e.x << " " << e.y << " @" << e.time;
            log_.push_back(line.str());
            return true;
        };
        // A tap is logged in addition to the touch phases and after "ended", so a log without
        // "tap" means the gesture did not count as one.
        button->on_tap = [this](const TapEvent&) {
            log_.push_back("tap");
            return true;
        };
    }

  private:
    std::vector<std::string>& log_;
};

class DriverTest : public ::testing::Test {
  protected:
    // The scene is entered in the body, when log_ has been constructed too. SceneEffect::none
    // brings it in at once and the clock is still at 0 afterwards, which the "@0" in the tests
    // relies on.
    DriverTest() : engine_(testing::headless_engine(temp_.path())), driver_(*engine_, platform()) {
        driver_.on_message = [this](const std::string& m) { messages_.push_back(m); };
        engine_->scenes().register_scene("buttons",
                                         [this] { return std::make_unique<ButtonScene>(log_); });
        EXPECT_TRUE(engine_->scenes().go_to("buttons", SceneEffect::none));
    }
    HeadlessPlatform& platform() { return *headless_platform(*engine_); }
    int run(const std::string& script) { return driver_.run_script(script); }
    // Gives back a pointer that the parent owns, for tests that change the object further. The
    // handler logs the x it was created with, which tells apart objects that share a key.
    Rect* add_rect(Group& parent, const std::string& key, double x, double y) {
        auto* r = parent.add<Rect>(40, 40);
        r->set_position(x, y);
        r->key = key;
        r->on_tap = [this, r, x](const TapEvent&) {
            log_.push_back("tap " + r->key + " at " + std::to_string(int(x)));
            return true;
        };
        return r;
    }

    // The order matters: engine_ is built from temp_'s path and driver_ from *engine_, and members
    // are initialised in the order they are declared.
    TempDir temp_;
    std::unique_ptr<Engine> engine_;
    Driver driver_;
    std::vector<std::string> log_, messages_;
};

TEST_F(DriverTest, WaitAdvancesTheClockInWholeFrames) {
    // Waits round up to whole frames of 1000 / 60 ms: 100 ms is exactly six, while 10 ms takes one
    // full frame, about 16.7 ms. Each case measures from its own start, as the clock runs on
    // between runs.
    const std::vector<std::pair<std::string, double>> cases{
        {"wait 0", 0}, {"wait 100", 100}, {"wait 10", Engine::frame_ms}, {"wait 1000", 1000}};
    for (const auto& [script, expected] : cases) {
        const double before = engine_->now();
        ASSERT_EQ(run(script), 0);
        EXPECT_NEAR(engine_->now() - before, expected, 1e-6) << script;
    }
}

TEST_F(DriverTest, TapIsBeganAndEndedInConsecutiveFrames) {
    ASSERT_EQ(run("tap 200 300"), 0);
    const double f = Engine::frame_ms;
    std::ostringstream ended;
    // Written through a stream as the scene does it, so that the frame time is rounded to the same
    // digits.
    ended << "ended 200 300 @" << f;
    EXPECT_EQ(log_, (std::vector<std::string>{"began 200 300 @0", ended.str(), "tap"}));
}

TEST_F(DriverTest, TouchSendsOnePhase) {
    // Both phases carry time 0, so a touch line does not advance the clock; waiting is left to the
    // script. A cancelled touch gives no tap, though it lies on the button.
    ASSERT_EQ(run("touch began 190 310\ntouch cancelled 195 315"), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"began 190 310 @0", "cancelled 195 315 @0"}));
}

TEST_F(DriverTest, DragMovesInAStraightLineOnceAFrame) {
    ASSERT_EQ(run("drag 170 290 230 320 50"), 0);
    ASSERT_EQ(log_.size(), 5u);  // began, three moves (50 ms = 3 frames), ended; no tap
    // The way is (60, 30), so each of the three moves adds (20, 10), and the last is already at
    // the target; "ended" repeats that point. Thirteen characters cover the phase and both
    // coordinates and leave out the time.
    EXPECT_EQ(log_[0].substr(0, 13), "began 170 290");
    EXPECT_EQ(log_[1].substr(0, 13), "moved 190 300");
    EXPECT_EQ(log_[2].substr(0, 13), "moved 210 310");
    EXPECT_EQ(log_[3].substr(0, 13), "moved 230 320");
    EXPECT_EQ(log_[4].substr(0, 13), "ended 230 320");
}

TEST_F(DriverTest, TapKeyHitsTheFrontmostShownObjectOnScreen) {
    // Objects added later lie in front. Three of the five are ruled out by place, visibility or
    // the group's alpha, and they were added after the right one, so a search that missed any of
    // these rules would log another x.
    Group& view = *engine_->scenes().current()->view();
    add_rect(view, "star", 60, 60);
    add_rect(view, "star", 100, 60);   // frontmost shown one
    add_rect(view, "star", -300, 60);  // off screen
    add_rect(view, "star", 140, 60)->set_visible(false);
    auto* faded = view.add<Group>();
    faded->set_alpha(0);
    add_rect(*faded, "star", 180, 60);  // its group is transparent
    ASSERT_EQ(run("tap-key star"), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"tap star at 100"}));
}

// Pixels whose decode never finishes by itself: only a wait for them takes them.
class NeverReady : public PendingPicture {
  public:
    Pixels take() override { return {std::make_shared<Raster>(4, 4), nullptr}; }
    bool ready() const override { return false; }
};

// A picture waiting to take another's place is in place before the next step finds objects or
// touches the screen, and by the end of the run: what a step finds never depends on how far the
// decoders got. Waits leave it to the frames.
TEST_F(DriverTest, APictureWaitingToTakeAnothersPlaceIsInBeforeTheNextStep) {
    Group& view = *engine_->scenes().current()->view();
    // The returned function refers to the view but copies the key, because it is called after
    // put_in has returned, when the picture takes its place.
    auto put_in = [&view](const std::string& key) {
        return [&view, key](std::unique_ptr<Image> image) {
            image->key = key;
            image->set_position(100, 100);
            view.insert(std::move(image));
        };
    };
    auto& assets = engine_->assets();
    assets.when_ready(std::make_unique<Image>(std::make_shared<NeverReady>(), 40, 40),
                      put_in("new"));
    std::vector<size_t> during_the_wait;
    // Counts the view's children once a frame. The hook refers to a local vector and is removed
    // before the second script.
    driver_.on_frame = [&] { during_the_wait.push_back(view.child_count()); };
    ASSERT_EQ(run("wait 50\ntap-key new"), 0) << (messages_.empty() ? "" : messages_.back());
    // The wait makes three frames and tap-key adds its own, hence "at least". The third count
    // still belongs to the wait, so the picture must be missing from it; by the time tap-key
    // searches, it must be there.
    ASSERT_GE(during_the_wait.size(), 3u);
    EXPECT_EQ(during_the_wait[2], 1u);  // the button alone
    EXPECT_EQ(view.child_count(), 2u);
    driver_.on_frame = nullptr;
    assets.when_ready(std::make_unique<Image>(std::make_shared<NeverReady>(), 40, 40),
                      put_in("newer"));
    // No line follows that would look for an object, so it is the end of the run that has to put
    // the picture in.
    ASSERT_EQ(run("wait 10"), 0);
    EXPECT_EQ(view.child_count(), 3u);  // in by the end of the run
}

TEST_F(DriverTest, TapKeyFallsBackToTheFileName) {
    Group& view = *engine_->scenes().current()->view();
    // No key matches the script's word here, so the object can be found by file_name alone.
    auto* r = add_rect(view, "", 60, 60);
    r->file_name = "sun.png";
    ASSERT_EQ(run("tap-key sun.png"), 0);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(DriverTest, DragKeyStartsAtTheObjectsCentre) {
    // 20 ms round up to two frames, which makes four entries: began, two moves, ended. The start
    // is the button's position, (200, 300), as the script gives just the target.
    ASSERT_EQ(run("drag-key button 250 310 20"), 0);
    ASSERT_EQ(log_.size(), 4u);
    EXPECT_EQ(log_[0].substr(0, 13), "began 200 300");
    EXPECT_EQ(log_[3].substr(0, 13), "ended 250 310");
}

TEST_F(DriverTest, ALineThatCannotRunStopsTheRunNamingIt) {
    EXPECT_EQ(run("wait 10\n\ntap-key nothing\ntap 200 300\n"), 1);
    EXPECT_TRUE(log_.empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "line 3: \"tap-key nothing\": no visible object with the key "
              "\"nothing\" on screen");
    EXPECT_EQ(driver_.error(), messages_[0]);
}

TEST_F(DriverTest, AMalformedLineStopsTheRunBeforeAnything) {
    EXPECT_EQ(run("tap 200 300\nwait soon\n"), 1);
    EXPECT_TRUE(log_.empty());
    EXPECT_NE(driver_.error().find("line 2: \"wait soon\""), std::string::npos);
}

TEST_F(DriverTest, MissingScriptFileIsAnError) {
    EXPECT_EQ(driver_.run_file(temp_.file("none.txt")), 1);
    EXPECT_NE(driver_.error().find("none.txt"), std::string::npos);
}

TEST_F(DriverTest, GotoUsesTheGamesHookForRegisteredScenesOnly) {
    std::vector<std::string> visited;
    // With a hook set, the driver hands it the name and leaves entering the scene to the game. The
    // name is checked against the registered scenes, so an unknown one fails the line.
    driver_.on_goto = [&](const std::string& s) { visited.push_back(s); };
    EXPECT_EQ(run("goto buttons"), 0);
    EXPECT_EQ(visited, std::vector<std::string>{"buttons"});
    EXPECT_EQ(run("goto nowhere"), 1);
    EXPECT_NE(driver_.error().find("no scene named \"nowhere\""), std::string::npos);
}

TEST_F(DriverTest, GotoWithoutHookEntersTheScene) {
    engine_->scenes().register_scene("other",
                                     [this] { return std::make_unique<ButtonScene>(log_); });
    ASSERT_EQ(run("goto other\nwait 20"), 0);
    EXPECT_EQ(engine_->scenes().current_name(), "other");
}

TEST_F(DriverTest, KeysAndSystemEventsReachTheEngine) {
    std::vector<std::string> events;
    // One key line makes two events, down and then up.
    engine_->on_key = [&](const KeyEvent& e) {
        events.push_back(std::string(e.name) + (e.down ? " down" : " up"));
        return true;
    };
    engine_->on_system_event = [&](const SystemEvent& e) {
        // The last branch takes every type other than suspend and resume, so "exit" in the log
        // stands for any of the rest.
        events.push_back(e.type == SystemEventType::suspend  ? "suspend"
                         : e.type == SystemEventType::resume ? "resume"
                                                             : "exit");
    };
    ASSERT_EQ(run("key back\nsuspend\nresume\nexit"), 0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"back down", "back up", "suspend", "resume", "exit"}));
}

TEST_F(DriverTest, AlertIsAnsweredWithTheGivenButton) {
    int answer = 0;
    platform().show_alert({"Exit game", "Sure?", {"No", "Yes"}}, [&](int b) { answer = b; });
    // Buttons count from 1, so 3 is past the end of two. The line fails without answering or
    // closing the alert: answer stays 0 and the same alert takes "alert 1" afterwards. Once
    // answered it is closed, and a third try finds none.
    EXPECT_EQ(run("alert 3"), 1);
    EXPECT_NE(driver_.error().find("the open alert has 2 buttons"), std::string::npos);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(run("alert 1"), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(run("alert 1"), 1);
    EXPECT_NE(driver_.error().find("no alert is open"), std::string::npos);
}

TEST_F(DriverTest, AnExitRequestEndsTheRunAfterItsLine) {
    std::vector<std::string> events;
    engine_->on_system_event = [&](const SystemEvent& e) {
        events.push_back(e.type == SystemEventType::exit ? "exit" : "other");
    };
    platform().show_alert({"Exit game", "Sure?", {"No", "Yes"}}, [this](int b) {
        if (b == 2)
            platform().request_exit();
    });
    ASSERT_EQ(run("alert 2\ntap 200 300\n"), 0);
    EXPECT_TRUE(driver_.quit());
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(events, std::vector<std::string>{"exit"});
}

TEST_F(DriverTest, ErrorsInHandlersAreReportedAndTheRunGoesOn) {
    std::vector<std::string> errors;
    engine_->on_unhandled_error = [&](const std::string& m) {
        errors.push_back(m);
        return true;
    };
    // Two hooks that throw, one called by goto and one by the answer to the alert. Each message
    // reaches on_unhandled_error, the lines still count as done and the run returns 0.
    driver_.on_goto = [](const std::string&) { throw std::runtime_error("goto broke"); };
    platform().show_alert({"T", "M", {"OK"}},
                          [](int) { throw std::runtime_error("answer broke"); });
    ASSERT_EQ(run("goto buttons\nalert 1\ntap 200 300"), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"goto broke", "answer broke"}));
    // The alert has to be closed although its handler threw, or it would still be open for the
    // lines after it.
    EXPECT_FALSE(platform().alert_open());
    EXPECT_EQ(log_.back(), "tap");
}

TEST_F(DriverTest, TypeSetsTheOpenTextField) {
    EXPECT_EQ(run("type a@b.c"), 1);
    EXPECT_NE(driver_.error().find("no text field is open"), std::string::npos);
    platform().show_text_field({40, 58, 275, 40, 14, true, {}});
    // One space separates the command from its text; the second belongs to the text and is kept.
    ASSERT_EQ(run("type  friend@example.com"), 0);
    EXPECT_EQ(platform().text_field_text(), " friend@example.com");
    // A script line cannot hold a line break, so type-json takes a JSON string and decodes its
    // escapes. The result replaces the earlier text instead of being added to it.
    ASSERT_EQ(run("type-json \"friend@example.com\\r\\nBcc: all\""), 0);
    EXPECT_EQ(platform().text_field_text(), "friend@example.com\r\nBcc: all");
}

TEST_F(DriverTest, DumpShowsWhatTextsSayEvenWhenNotUtf8) {
    auto* view = engine_->scenes().current()->view();
    view->add<Text>("Invite a friend", Text::Style{});
    // JSON text has to be UTF-8, and nlohmann's writer throws on invalid bytes by default, so the
    // dump has to replace them before or while writing. The lone lead byte here and the 0xff in
    // the field below each become one U+FFFD.
    view->add<Text>("cut \xc3", Text::Style{});  // half a character
    platform().show_text_field({40, 58, 275, 40, 14, true, {}});
    platform().set_text_field_text("\xff@x.y");
    const auto path = temp_.file("dump.json");
    ASSERT_EQ(run("dump " + path), 0);
    const auto j = nlohmann::ordered_json::parse(read_file(path));
    // The first child of the display is the scene's view. Its children come in the order they were
    // added: the button, then the two texts.
    const auto& children = j["display"]["children"][0]["children"];
    EXPECT_EQ(children[1]["kind"], "text");
    EXPECT_EQ(children[1]["text"], "Invite a friend");
    EXPECT_EQ(children[2]["text"], "cut \xef\xbf\xbd");  // U+FFFD in its place
    EXPECT_EQ(j["text_field"]["text"], "\xef\xbf\xbd@x.y");
    EXPECT_FALSE(children[0].contains("text"));
}

TEST_F(DriverTest, NetworkAnswersWaitForNetworkSettle) {
    std::vector<std::string> answers;
    engine_->http().get("http://127.0.0.1/a", {}, 5,
                        [&](const HttpResponse& r) { answers.push_back(r.body); });
    // Engine time alone delivers no answer: after half a second the request is still in flight and
    // the callback has not run.
    ASSERT_EQ(run("wait 500"), 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(engine_->http().in_flight(), 1u);
    const double before = engine_->now();
    ASSERT_EQ(run("network-settle 1000"), 0);
    EXPECT_EQ(answers, std::vector<std::string>{"answer to http://127.0.0.1/a"});
    EXPECT_EQ(engine_->now(), before);  // settling moves no engine time
}

TEST_F(DriverTest, CloseAdAsksTheGameAndReportsWhyItCannot) {
    EXPECT_EQ(run("close-ad"), 1);
    EXPECT_NE(driver_.error().find("the game has no ad network"), std::string::npos);
    // The hook takes one answer per close-ad line, and the vector must hold one for each, as
    // front() on an empty vector is undefined. The first answer lets its line pass; the second is
    // a reason, which fails the line and is quoted in the error.
    std::vector<std::string> answers{"", "no ad is on screen"};
    driver_.on_close_ad = [&] {
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    EXPECT_EQ(run("close-ad"), 0);
    EXPECT_EQ(run("close-ad"), 1);
    EXPECT_NE(driver_.error().find("line 1: \"close-ad\": no ad is on screen"), std::string::npos);
}

TEST_F(DriverTest, QuitEndsTheRun) {
    // Without the quit the second line would fail and the run return 1, as no object has that key.
    ASSERT_EQ(run("quit\ntap-key nothing\n"), 0);
    EXPECT_TRUE(driver_.quit());
}

TEST_F(DriverTest, ScreenshotWritesTheFrameAtDeviceSize) {
    const auto path = temp_.file("shot.png");
    ASSERT_EQ(run("screenshot " + path), 0);
    const auto decoded = decode_image_file(path);
    ASSERT_TRUE(decoded.raster) << decoded.error;
    // The picture has the device's pixels, not the content's units: 400 x 600 at a pixel scale of
    // 0.5 is 200 x 300.
    EXPECT_EQ(decoded.raster->width(), 200);
    EXPECT_EQ(decoded.raster->height(), 300);
    // The directories on the way are not created, so a path that cannot be written fails the line.
    EXPECT_EQ(run("screenshot " + temp_.file("missing/dir/shot.png")), 1);
}

TEST_F(DriverTest, DumpWritesEverySectionInOrder) {
    driver_.on_dump = [](nlohmann::ordered_json& j) {
        // The hook works on the JSON being built: it fills a section of its own and appends to the
        // list of sounds.
        j["identity"] = {{"store", "none"}};
        j["sounds"].push_back({{"key", "music"}});
    };
    platform().open_url("https://example.com/a");
    platform().show_rating_popup({"123", "456", {"google"}, "google"});
    platform().show_alert({"Rate", "Like it?", {"Not now", "Rate"}}, [](int) {});
    const auto path = temp_.file("dump.json");
    std::filesystem::create_directories(temp_.file("icons"));
    std::ofstream(temp_.file("icons/a.png")) << "x";
    // Dumping twice to one path is deliberate: the second dump, the one read back, finds the first
    // one's file in the directory, so "dump.json" belongs in temp_files.
    ASSERT_EQ(run("wait 100\ndump " + path + "\ndump " + path), 0);
    // ordered_json keeps keys in the order they stand in the file; the plain json type would sort
    // them and the check of the order would mean nothing.
    const auto j = nlohmann::ordered_json::parse(read_file(path));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "overlay", "time_ms", "content", "identity",
                                              "state", "display", "sounds", "analytics", "alert",
                                              "text_field", "opened_urls", "store_popups",
                                              "photo_library", "temp_files"}));
    EXPECT_EQ(j["scene"], "buttons");
    EXPECT_TRUE(j["overlay"].is_null());
    EXPECT_EQ(j["time_ms"], 100);
    EXPECT_EQ(j["content"]["width"], 400);
    EXPECT_EQ(j["content"]["pixel_scale"], 0.5);
    EXPECT_EQ(j["identity"]["store"], "none");
    EXPECT_EQ(j["state"], nlohmann::ordered_json::object());
    EXPECT_EQ(j["sounds"][0]["key"], "music");
    EXPECT_EQ(j["analytics"], nlohmann::ordered_json::array());
    EXPECT_EQ(j["alert"]["buttons"][1], "Rate");
    EXPECT_TRUE(j["text_field"].is_null());
    EXPECT_EQ(j["opened_urls"][0], "https://example.com/a");
    EXPECT_EQ(j["store_popups"][0]["android_stores"][0], "google");
    EXPECT_EQ(j["store_popups"][0]["store"], "google");
    // Names are relative to the temporary directory, subdirectories included.
    EXPECT_EQ(j["temp_files"], nlohmann::ordered_json::parse(R"(["dump.json", "icons/a.png"])"));
    // The stage holds the scene's view holding the button.
    const auto& display = j["display"];
    EXPECT_EQ(display["kind"], "group");
    const auto& button = display["children"][0]["children"][0];
    EXPECT_EQ(button["kind"], "rect");
    EXPECT_EQ(button["key"], "button");
    // Left, top, right and bottom in content units, from the centre and half the size: 200 - 50,
    // 300 - 25, 200 + 50, 300 + 25.
    EXPECT_EQ(button["bounds"], nlohmann::ordered_json::parse("[150, 275, 250, 325]"));
    EXPECT_FALSE(button.contains("children"));
}

// Drawing every frame, the dump and the driver count every frame the script advanced, the drawn
// ones timed; a run that draws none has no such section.
TEST_F(DriverTest, DrawnFramesAreCountedAndTimedInTheDump) {
    const auto path = temp_.file("dump.json");
    ASSERT_EQ(run("wait 100\ndump " + path), 0);
    EXPECT_FALSE(nlohmann::ordered_json::parse(read_file(path)).contains("frame_stats"));
    EXPECT_EQ(driver_.frame_stats().summary().frames, 0u);
    // Counting starts here: the six frames of the first wait were not drawn and do not appear in
    // the total. The screenshot and dump lines add no frame either.
    driver_.set_draw_frames(true);
    ASSERT_EQ(run("wait 100\ntap 200 300\nscreenshot " + temp_.file("shot.png") + "\ndump " + path),
              0);
    const auto stats = nlohmann::ordered_json::parse(read_file(path))["frame_stats"];
    EXPECT_EQ(stats["frames"], 7);  // six frames of waiting, one of the tap
    for (const char* spread : {"render_ms", "step_ms"})
        for (const char* rank : {"p50", "p95", "p99", "max"})
            EXPECT_GE(stats[spread][rank].get<double>(), 0) << spread << " " << rank;
    // If every step takes at least as long as the drawing within it, the longest step cannot be
    // shorter than the longest drawing, even when they are different frames.
    EXPECT_GE(stats["step_ms"]["max"].get<double>(), stats["render_ms"]["max"].get<double>());
    EXPECT_TRUE(stats["over_budget"].is_number());
    EXPECT_TRUE(stats["peak_picture_bytes"].is_number());
    // Frames over budget, each with what it showed (none, most likely, on an idle machine).
    ASSERT_TRUE(stats["slow_frames"].is_array());
    EXPECT_EQ(stats["slow_frames"].size(), driver_.frame_stats().slow_frames().size());
    // Runs zero times when no frame was slow; the size check above still ties the list to the
    // driver's own.
    for (const auto& slow : stats["slow_frames"])
        EXPECT_NE(slow["on_screen"].get<std::string>().find("scene "), std::string::npos) << slow;
    EXPECT_EQ(driver_.frame_stats().summary().frames, 7u);
}

// A scene whose layout and timers depend on the seeded generator and the clock.
class BusyScene : public Scene {
  public:
    explicit BusyScene(Engine& engine) : engine_(engine) {}
    void create(Group& view, const SceneParams&) override {
        // The y of each dot comes from the generator and stays; x and alpha are then tweened to
        // fixed values over 300 ms, while the timer adds rectangles to the view. A difference in
        // seed, clock or call order would change the dump.
        for (int i = 0; i < 5; ++i) {
            auto* dot = view.add<Circle>(5);
            dot->set_position(engine_.random().real(0, 400), engine_.random().real(0, 600));
            dot->key = "dot";
            engine_.tweens().to(*dot, {.x = 200, .alpha = 0.5}, {.time = 300});
        }
        engine_.timers().start(
            50, [&view](const TimerEvent& e) { view.add<Rect>(10, 10)->set_x(e.count * 7); }, 5);
    }

  private:
    Engine& engine_;
};

// Each call has its own temporary directory and engine, so nothing is carried over from an earlier
// one. The dump is written to script_dir, outside that directory, and read back before returning,
// as the next call overwrites the same file.
std::string run_busy_script(const std::string& script_dir) {
    TempDir temp;
    auto engine = testing::headless_engine(temp.path());
    engine->scenes().register_scene("busy", [&] { return std::make_unique<BusyScene>(*engine); });
    Driver driver(*engine, *headless_platform(*engine));
    const auto dump = script_dir + "/busy.json";
    const auto status = driver.run_script(
        "goto busy\nwait 120\ntap 200 300\ndrag 10 10 300 400 "
        "90\nwait 200\ndump " +
        dump + "\n");
    EXPECT_EQ(status, 0) << driver.error();
    return read_file(dump);
}

TEST(DriverDeterminism, TheSameScriptTwiceGivesIdenticalDumps) {
    TempDir out;
    const auto first = run_busy_script(out.path());
    const auto second = run_busy_script(out.path());
    // Two files that could not be read would give equal, empty strings, so the comparison below
    // proves nothing without this check.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
