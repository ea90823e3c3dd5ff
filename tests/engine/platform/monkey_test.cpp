// The driver's random player and its invariants, on a small scene of buttons, a draggable
// object, a text field and an alert, with and without a planted fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/monkey.hpp"
#include "engine/tweens.hpp"
#include "platform_fixture.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Buttons that log their taps, one that opens the text field, one an alert; a draggable star.
// With `plant_fault`, a last button destroys its bubble while a tween still drives it.
class Playground : public Scene {
  public:
    Playground(Engine& engine, std::vector<std::string>& log, bool plant_fault)
        : engine_(engine), log_(log), plant_fault_(plant_fault) {}

    void create(Group& view, const SceneParams&) override {
        auto* platform = headless_platform(engine_);
        button(view, "hello", 100, 100, [this] { log_.push_back("hello"); });
        button(view, "field", 300, 100, [platform] {
            platform->show_text_field({200, 500, 300, 40, 16, true, {}});
        });
        button(view, "close_field", 300, 200, [platform] { platform->hide_text_field(); });
        button(view, "ask", 100, 200, [this, platform] {
            platform->show_alert({"Sure?", "", {"Yes", "No"}},
                                 [this](int b) { log_.push_back("answer " + std::to_string(b)); });
        });
        auto* star = view.add<Rect>(60, 60);
        star->key = "star";
        star->set_position(200, 400);
        // Every touch phase is logged, but only a move changes the position, so pressing the star
        // without dragging it leaves it in place.
        star->on_touch = [this, star](const TouchEvent& e) {
            if (e.phase == TouchPhase::moved)
                star->set_position(e.x, e.y);
            log_.push_back("star");
            return true;
        };
        if (plant_fault_)
            button(view, "bubble", 100, 300, [this, &view] {
                auto* bubble = view.add<Circle>(10);
                // The fade must start before the bubble is removed and last long enough to be
                // still running afterwards; that is what leaves a tween without its object.
                engine_.tweens().to(*bubble, {.alpha = 0.0}, {.time = 1000});
                bubble->remove_self();  // the fault: its tween still runs
            });
    }

  private:
    void button(Group& view, const std::string& key, double x, double y,
                std::function<void()> action) {
        auto* r = view.add<Rect>(80, 60);
        r->key = key;
        r->set_position(x, y);
        r->on_tap = [action = std::move(action)](const TapEvent&) {
            action();
            return true;
        };
    }
    Engine& engine_;
    std::vector<std::string>& log_;
    bool plant_fault_;
};

class MonkeyTest : public ::testing::Test {
  public:
    // Builds a fresh engine, driver and scene, and may be called several times in one test. The
    // old driver goes first because it was built on the old engine and its platform, which the
    // next assignment destroys. The logs are not cleared here, so a test that compares runs has to
    // clear them itself.
    void start(bool plant_fault = false, uint64_t seed = 5) {
        driver_.reset();
        engine_ = testing::headless_engine(temp_.path());
        driver_ = std::make_unique<Driver>(*engine_, *headless_platform(*engine_));
        driver_->seed = seed;
        driver_->command_line = "game --headless";
        driver_->monkey_script = script_path();
        driver_->monkey_world.scenes = {"playground"};
        driver_->on_message = [this](const std::string& m) { messages_.push_back(m); };
        driver_->on_report = [this](const std::string& m) { reports_.push_back(m); };
        // The factory runs when the scene is made, possibly again later in a run, after start()
        // has returned. It therefore keeps its own copy of plant_fault.
        engine_->scenes().register_scene("playground", [this, plant_fault] {
            return std::make_unique<Playground>(*engine_, log_, plant_fault);
        });
        ASSERT_TRUE(engine_->scenes().go_to("playground", SceneEffect::none));
    }
    // The failing script goes to a directory of its own, apart from the engine's temporary
    // directory, whose contents the invariants inspect.
    std::string script_path() const { return scratch_.file("failing.script"); }
    std::string joined_messages() const {
        std::string all;
        for (const auto& m : messages_)
            all += m + "\n";
        return all;
    }

    testing::TempDir temp_, scratch_;
    // Declared after the directories and before the driver: members are destroyed in reverse, so
    // the driver goes before the engine it refers to, and the directories outlast both.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
    std::vector<std::string> log_, messages_, reports_;
};

TEST_F(MonkeyTest, PlaysWhatTheScreenOffersAndReportsWhatItReached) {
    start();
    ASSERT_EQ(driver_->run_monkey(1500), 0) << joined_messages();
    ASSERT_EQ(reports_.size(), 1u);
    const std::string& line = reports_[0];
    EXPECT_TRUE(line.starts_with("monkey: 1500 events, seed 5; scenes 1 (playground)")) << line;
    // Every kind that applied was played: taps, drags, the alert, typing into the field.
    for (const char* kind : {" tap ", " drag ", " alert ", " type ", " goto ", " suspend "})
        EXPECT_NE(line.find(kind), std::string::npos) << kind << " in " << line;
    // The four buttons and the star make 5; the bubble button is there only with the planted
    // fault.
    EXPECT_NE(line.find("items 5"), std::string::npos) << line;
    EXPECT_NE(std::find(log_.begin(), log_.end(), "star"), log_.end());
    // Answers count from 1, so 2 is the "No" button. Finding it shows that the player does not
    // just take the first button.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "answer 2"), log_.end());
    // Nothing that could not apply was chosen: there is no ad and no network.
    EXPECT_EQ(line.find("close-ad"), std::string::npos) << line;
    EXPECT_EQ(line.find("network-settle"), std::string::npos) << line;
}

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameRun) {
    std::vector<std::vector<std::string>> logs;
    // The repeated 9 must give identical logs, and 10 a different one, which shows that the seed
    // really steers the play.
    for (uint64_t seed : {9, 9, 10}) {
        log_.clear();
        start(false, seed);
        ASSERT_EQ(driver_->run_monkey(300), 0) << joined_messages();
        logs.push_back(log_);
        driver_.reset();
        engine_.reset();
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(logs[0], logs[2]);
}

TEST_F(MonkeyTest, APlantedFaultIsCaughtWithItsSeedAndItsScriptPlaysItAgain) {
    start(true, 21);
    ASSERT_EQ(driver_->run_monkey(5000), 1);
    const std::string message = driver_->error();
    EXPECT_NE(message.find("of seed 21"), std::string::npos) << message;
    EXPECT_NE(message.find("tweens lost their object"), std::string::npos) << message;
    // Cuts out the number of the failing event: from "event 340 of seed 21" it takes "340". The
    // command suggested in the message must ask for that many events, not the 5000 asked for here.
    const auto event = message.substr(message.find("event ") + 6);
    const std::string events = event.substr(0, event.find(' '));
    EXPECT_NE(message.find("game --headless --monkey " + events + " --seed 21"), std::string::npos)
        << message;
    EXPECT_NE(message.find(script_path()), std::string::npos) << message;
    // The written events lead to the same failure, at the script's final check.
    messages_.clear();
    // A new engine and scene with the same fault, so the script starts from the state in which the
    // random run began.
    start(true, 21);
    EXPECT_EQ(driver_->run_file(script_path()), 1);
    EXPECT_NE(driver_->error().find("\"invariants\": 1 tweens lost their object"),
              std::string::npos)
        << driver_->error();
}

// Each invariant, broken on purpose, as the `invariants` command reports it.
TEST_F(MonkeyTest, EachInvariantNamesWhatIsWrong) {
    // A case damages a freshly started fixture through `breaks`, and `says` is text the error must
    // contain. An empty `says` means that the check must pass.
    struct Case {
        std::function<void(MonkeyTest&)> breaks;
        std::string says;
    };
    // The first case breaks nothing and proves that a fresh start is clean of complaints. The torn
    // files are ones cut short: the JSON ends before its value, and the PNG stops right after its
    // first chunk's name.
    const std::vector<Case> cases{
        {[](MonkeyTest&) {}, ""},
        {[](MonkeyTest& t) { std::ofstream(t.temp_.file("user_info.json.part-1-abcdef")) << "{"; },
         "a stray temporary file in the temporary directory"},
        {[](MonkeyTest& t) { std::ofstream(t.temp_.file("user_info.json")) << "{\"rating\":"; },
         "a torn file in the temporary directory"},
        {[](MonkeyTest& t) { std::ofstream(t.temp_.file("head.png")) << "\x89PNG\r\n\x1a\nIHDR"; },
         "a torn file in the temporary directory"},
        {[](MonkeyTest& t) {
             for (int i = 0; i < 9; ++i)
                 headless_platform(*t.engine_)->show_alert({"A", "", {"OK"}}, {});
         },
         "9 alerts wait to be answered"},
        {[](MonkeyTest& t) {
             // An answer must name one of the alert's buttons, so an alert without buttons could
             // never be closed and would hold up those queued behind it.
             headless_platform(*t.engine_)->show_alert({"Mute", "", {}}, {});
         },
         "the open alert \"Mute\" has no button to answer it"},
        {[](MonkeyTest& t) {
             // The dot stays on the stage, so no tween loses its object and only their number is
             // at fault.
             auto* dot = t.engine_->stage().add<Circle>(2);
             for (int i = 0; i < 1001; ++i)
                 t.engine_->tweens().to(*dot, {.alpha = 0.5}, {.time = 1000});
         },
         "1001 tweens are running"},
        {[](MonkeyTest& t) {
             // The name is added to the driver's list of game scenes as well as registered with
             // the engine. Going to the second scene leaves the first in existence, and the
             // message names both.
             t.driver_->monkey_world.scenes.push_back("second");
             t.engine_->scenes().register_scene("second", [&t] {
                 return std::make_unique<Playground>(*t.engine_, t.log_, false);
             });
             ASSERT_TRUE(t.engine_->scenes().go_to("second", SceneEffect::none));
         },
         "2 game scenes exist at once: playground, second"},
        {[](MonkeyTest& t) {
             // The game can supply a check of its own; the text it returns is reported as the
             // failure.
             t.driver_->monkey_world.invariants = [] { return std::string("the game is sad"); };
         },
         "the game is sad"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        start();
        cases[i].breaks(*this);
        const int result = driver_->run_script("invariants");
        if (cases[i].says.empty()) {
            EXPECT_EQ(result, 0) << driver_->error();
        } else {
            EXPECT_EQ(result, 1) << i;
            EXPECT_NE(driver_->error().find(cases[i].says), std::string::npos)
                << i << ": " << driver_->error();
        }
        // The next case starts in the same directory, so files left by this one would be reported
        // there too. Driver and engine go first, in that order, so that neither is around while
        // their files are deleted.
        driver_.reset();
        engine_.reset();
        for (const auto& entry : fs::directory_iterator(temp_.path()))
            fs::remove_all(entry.path());
    }
}

TEST(MonkeyCommand, CountsAreWholeAndPositive) {
    // Bad counts are refused when the script is parsed, before anything is played. That covers
    // zero, negative, fractional and huge numbers, and also a stray word after invariants, which
    // takes no argument.
    EXPECT_TRUE(parse_driver_script("monkey 3000\ninvariants\n").error.empty());
    for (const char* bad :
         {"monkey", "monkey 0", "monkey -5", "monkey 2.5", "monkey 1e12", "invariants now"})
        EXPECT_FALSE(parse_driver_script(bad).error.empty()) << bad;
}

}  // namespace
}  // namespace engine
