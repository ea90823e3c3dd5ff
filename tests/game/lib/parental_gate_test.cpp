// The parental gate through the driver against the studio's server: every guarded action first
// shows the gate and goes ahead, with its own event, only once the right answer is typed; wrong
// answers are told and spoken with the tries left, draw a new question, and the third closes the
// gate; a pass lasts while the dialog that asked stays open; without the gate every action goes
// ahead at once. Screenshots of the gate at each resolution variant are kept in the build tree
// (screens/) for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/lib/local_settings.hpp"
#include "game/lib/parental_gate.hpp"
#include "game/social/panel_run.hpp"

namespace makeover::testing {
namespace {

const std::string kScreens = std::string(MAKEOVER_BINARY_DIR) + "/screens";

// The answer to the gate's question, read from its words.
int answer_of(const std::string& question) {
    static const std::map<std::string, int> numbers{{"three", 3}, {"four", 4},  {"five", 5},
                                                    {"six", 6},   {"seven", 7}, {"eight", 8},
                                                    {"nine", 9}};
    std::istringstream words(question);
    std::string what, is, first, times, second;
    words >> what >> is >> first >> times >> second;
    second.pop_back();  // the question mark
    EXPECT_EQ(what + " " + is + " _ " + times, "What is _ times") << question;
    return numbers.at(first) * numbers.at(second);
}

// Types a number on the gate's keypad and presses OK.
std::string type_on_gate(int number) {
    std::string script;
    for (char digit : std::to_string(number))
        script += "tap-key gate_key_" + std::string(1, digit) + "\n";
    return script + "tap-key gate_ok\n";
}

// The sample document, with the more-games list and a rating popup every second launch, and
// the settings of a first launch: this one is the second.
void second_launch(DialogRun& run) {
    run.write_document(run.sample());
    run.cache("user_info.json", R"({"rating": {"number_game_sessions": 1}})");
}

DialogRunOptions with_gate(DialogRunOptions o, bool gate = true) {
    o.parental_gate = gate;
    return o;
}

struct GateRun : PanelRun {
    explicit GateRun(const DialogRunOptions& o, bool gate = true)
        : PanelRun(with_gate(o, gate), second_launch) {}
    Json gate() { return dump()["parental_gate"]; }
    int answer() { return answer_of(gate()["question"]); }
    void pass() { run(type_on_gate(answer()) + "wait 450"); }
    void answer_wrong() {
        const int right = answer();
        run(type_on_gate(right == 81 ? 80 : right + 1));
    }
    std::vector<Event> gate_events() { return events({"parental_gate"}); }
};

// A guarded action: how to reach it, the tap that asks for it, and what shows it went ahead.
struct Guarded {
    std::string action;
    DialogRunOptions options;
    std::string reach, ask;
    Event event;
    std::function<bool(DialogRun&)> went_ahead;
};

bool opened_url(DialogRun& run) {
    return !run.game->platform().opened_urls().empty();
}
bool store_page(DialogRun& run) {
    return !run.game->platform().rating_popups().empty();
}
bool invitation_shown(DialogRun& run) {
    return run.dump()["overlay"] == scene_names::send_email_scene;
}
bool photo_saved(DialogRun& run) {
    run.run("wait 1100");
    return !run.game->platform().photo_library().empty();
}

const std::string open_panel =
    std::string(PanelRun::open_menu) + "tap-key icon_take_photo.png\n" + "wait 450\n";

std::vector<Guarded> guarded_actions() {
    const DialogRunOptions free_google{.version = "1.0.0-free"};
    return {
        {"privacy_policy",
         {},
         "goto home\nwait 500\n",
         "tap 48 8\n",
         {"home", "privacy_policy", ""},
         opened_url},
        {"top_nav_rate",
         {},
         PanelRun::open_menu,
         "tap-key icon_rate.png\n",
         {"rate", "top_nav", ""},
         store_page},
        {"top_nav_send_email",
         {},
         PanelRun::open_menu,
         "tap-key icon_send_email.png\n",
         {"top_nav_menu", "send_email_tapped", ""},
         invitation_shown},
        {"social_rate",
         {},
         open_panel,
         "tap-key social/images/icon_rate.png\n",
         {"social", "rate_tapped", ""},
         store_page},
        {"social_send_email",
         {},
         open_panel,
         "tap-key social/images/icon_send_email.png\n",
         {"social", "send_email", ""},
         invitation_shown},
        {"save_photo",
         {},
         open_panel,
         "tap-key social/images/icon_take_picture.png\n",
         {"social", "take_photo_tapped", ""},
         photo_saved},
        {"more_games_game",
         {},
         std::string(PanelRun::open_menu) + "tap-key icon_more_games.png\n" + "wait 450\n",
         "tap-key game_1\n",
         {"more_games", "game_clicked", ""},
         opened_url},
        {"rate_popup",
         free_google,
         "goto makeup\nwait 1500\ntap-key icon_next_scene.png\nwait 600\n",
         "alert 2\n",
         {"rate", "popup_dialog", ""},
         store_page},
    };
}

bool has_event(const std::vector<Event>& events, const Event& wanted) {
    for (const Event& e : events)
        if (e.category == wanted.category && e.action == wanted.action)
            return true;
    return false;
}

TEST(ParentalGate, EachGuardedActionAsksFirstAndGoesAheadOnTheRightAnswer) {
    for (const Guarded& g : guarded_actions()) {
        SCOPED_TRACE(g.action);
        GateRun run(g.options);
        run.run(g.reach);
        run.run(g.ask + "wait 450");
        const Json gate = run.gate();
        ASSERT_TRUE(gate.is_object());
        EXPECT_EQ(gate["action"], g.action);
        EXPECT_FALSE(g.went_ahead(run));
        EXPECT_FALSE(has_event(run.events({g.event.category}), g.event));
        // The question and the shuffled keys are in the dump.
        const Json window = run.dialog();
        const auto texts = texts_in(window);
        EXPECT_NE(std::find(texts.begin(), texts.end(), ParentalGate::title), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), gate["question"]), texts.end());
        for (int digit = 0; digit <= 9; ++digit)
            EXPECT_EQ(nodes_keyed(window, "gate_key_" + std::to_string(digit)).size(), 1u);

        run.pass();
        EXPECT_TRUE(run.gate().is_null());
        EXPECT_TRUE(g.went_ahead(run));
        EXPECT_TRUE(has_event(run.events({g.event.category}), g.event));
        EXPECT_EQ(run.gate_events(),
                  (std::vector<Event>{{"parental_gate", "passed", "action=" + g.action + " "}}));
    }
}

TEST(ParentalGate, ThreeWrongAnswersCloseItAndNothingHappens) {
    for (const Guarded& g : guarded_actions()) {
        SCOPED_TRACE(g.action);
        GateRun run(g.options);
        run.run(g.reach);
        run.run(g.ask + "wait 450");
        EXPECT_EQ(run.gate()["feedback"], "");
        const std::string tries_left[] = {"", "Try again! 2 tries left", "Try again! 1 try left"};
        for (int wrong = 1; wrong <= 2; ++wrong) {
            const std::string question = run.gate()["question"];
            run.answer_wrong();
            const Json gate = run.gate();
            ASSERT_TRUE(gate.is_object());
            EXPECT_EQ(gate["wrong_answers"], wrong);
            EXPECT_EQ(gate["entry"], "");  // cleared, with a new question drawn
            // Told on the gate and spoken.
            EXPECT_EQ(gate["feedback"], tries_left[wrong]);
            const auto texts = texts_in(run.dialog());
            EXPECT_NE(std::find(texts.begin(), texts.end(), tries_left[wrong]), texts.end());
            int spoken = 0;
            const Json dump = run.dump();
            for (const auto& sound : dump["sounds"])
                spoken += sound["key"] == ParentalGate::try_again_voice;
            EXPECT_EQ(spoken, wrong);
        }
        run.answer_wrong();
        run.run("wait 450");
        EXPECT_TRUE(run.gate().is_null());
        EXPECT_TRUE(nodes_keyed(run.dump()["display"], "parental_gate").empty());
        EXPECT_FALSE(g.went_ahead(run));
        EXPECT_FALSE(has_event(run.events({g.event.category}), g.event));
        EXPECT_EQ(run.gate_events(),
                  (std::vector<Event>{{"parental_gate", "failed", "action=" + g.action + " "}}));
    }
}

TEST(ParentalGate, WithoutItEveryActionGoesAheadAtOnce) {
    for (const Guarded& g : guarded_actions()) {
        SCOPED_TRACE(g.action);
        GateRun run(g.options, false);
        run.run(g.reach);
        run.run(g.ask + "wait 450");
        EXPECT_FALSE(run.dump().contains("parental_gate"));
        EXPECT_TRUE(g.went_ahead(run));
        EXPECT_TRUE(has_event(run.events({g.event.category}), g.event));
        EXPECT_TRUE(run.gate_events().empty());
    }
}

TEST(ParentalGate, APassLastsWhileTheDialogThatAskedStaysOpen) {
    GateRun run({});
    const std::string open_more_games = "tap-key icon_more_games.png\nwait 450\n";
    run.run(std::string(PanelRun::open_menu) + open_more_games + "tap-key game_1\nwait 450");
    ASSERT_TRUE(run.gate().is_object());
    EXPECT_TRUE(run.dump()["parental_gate"]["over_dialog"]);
    run.pass();
    // The list stayed open beneath; its other games open at once.
    EXPECT_EQ(run.dump()["overlay"], scene_names::more_games_scene);
    run.run("tap-key game_2\nwait 100\ntap-key game_3\nwait 100");
    EXPECT_TRUE(run.gate().is_null());
    EXPECT_EQ(run.game->platform().opened_urls().size(), 3u);
    // Opened again, the list asks again.
    run.run("tap-key dialog_close\nwait 450\n" + open_more_games + "tap-key game_1\nwait 450");
    EXPECT_TRUE(run.gate().is_object());
    EXPECT_EQ(run.game->platform().opened_urls().size(), 3u);
    EXPECT_EQ(run.gate_events().size(), 1u);

    // Outside a dialog every action asks again.
    run.run("tap-key dialog_close\nwait 450\ntap-key dialog_close\nwait 450");
    EXPECT_TRUE(run.dump()["overlay"].is_null());
    for (int i = 0; i < 2; ++i) {
        run.run("tap-key icon_rate.png\nwait 450");
        ASSERT_TRUE(run.gate().is_object()) << i;
        run.pass();
    }
    EXPECT_EQ(run.game->platform().rating_popups().size(), 2u);
}

TEST(ParentalGate, ItsCloseCircleClosesItAloneAndItSpeaksAsItOpens) {
    GateRun run({});
    run.run(open_panel + "tap-key social/images/icon_rate.png\nwait 450");
    const Json d = run.dump();
    size_t voices = 0;
    for (const auto& sound : d["sounds"])
        voices += sound["key"] == ParentalGate::voice;
    EXPECT_EQ(voices, 1u);
    // The panel's close circle lies under the gate; the gate's is the frontmost.
    run.run("tap-key dialog_close\nwait 450");
    EXPECT_TRUE(run.gate().is_null());
    EXPECT_EQ(run.dump()["overlay"], scene_names::social_scene);
    EXPECT_TRUE(run.game->platform().rating_popups().empty());
    EXPECT_EQ(run.gate_events(),
              (std::vector<Event>{{"parental_gate", "failed", "action=social_rate "}}));
}

TEST(ParentalGate, OnlyTheRunsFirstPhotoAsks) {
    GateRun run({});
    run.run(open_panel + "tap-key social/images/icon_take_picture.png\nwait 450");
    ASSERT_TRUE(run.gate().is_object());
    run.pass();
    run.run("wait 700");
    EXPECT_EQ(run.game->platform().photo_library().size(), 1u);
    run.open_panel();
    run.run("tap-key social/images/icon_take_picture.png\nwait 1100");
    EXPECT_TRUE(run.gate().is_null());
    EXPECT_EQ(run.game->platform().photo_library().size(), 2u);
    EXPECT_EQ(run.gate_events().size(), 1u);
}

// Refused by the gate, "Rate" counts as "Not now": the popup may come again.
TEST(ParentalGate, TheRatingPopupsRateAnswerStopsThePopupOnlyWhenItGoesAhead) {
    for (const bool pass : {true, false}) {
        GateRun run({.version = "1.0.0-free"});
        run.run("goto makeup\nwait 1500\ntap-key icon_next_scene.png\nwait 600\nalert 2\nwait 450");
        ASSERT_TRUE(run.gate().is_object());
        if (pass)
            run.pass();
        else
            run.run("tap-key dialog_close\nwait 450");
        const Json rating = run.dump()["settings"]["rating"];
        EXPECT_EQ(rating.value("rate_dont_show", false), pass) << rating;
        EXPECT_EQ(run.game->app->local_settings().can_show_rate_dialog(), !pass);
    }
}

// A wrong answer's "Try again" with the tries left stands inside the window, between the question
// and the entry, on a phone and on a tablet; kept in the build tree (screens/).
TEST(ParentalGate, AWrongAnswerIsToldInsideTheWindowOnAPhoneAndATablet) {
    std::filesystem::create_directories(kScreens);
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{768, 1024}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        GateRun run({.pixel_width = w, .pixel_height = h});
        run.run(std::string(PanelRun::open_menu) + "tap-key icon_rate.png\nwait 450");
        run.answer_wrong();
        run.run("wait 100\nscreenshot " + kScreens + "/parental_gate_try_again_" + size + ".png");
        const Json window = run.dialog();
        const Json frame = window["children"][0]["children"][0]["bounds"];
        const auto told = nodes_keyed(window, "gate_feedback");
        ASSERT_EQ(told.size(), 1u) << size;
        EXPECT_EQ(told[0]["text"], "Try again! 2 tries left") << size;
        EXPECT_TRUE(inside(told[0]["bounds"], frame)) << size;
        const auto question = nodes_keyed(window, "gate_question");
        ASSERT_EQ(question.size(), 1u);
        EXPECT_LE(double(question[0]["bounds"][3]), double(told[0]["bounds"][1])) << size;
        const auto key = nodes_keyed(window, "gate_key_0");
        ASSERT_EQ(key.size(), 1u);
        EXPECT_LE(double(told[0]["bounds"][3]), double(key[0]["bounds"][1])) << size;
    }
}

// Vector shapes and text only: the gate is drawn alike at every image variant.
TEST(ParentalGate, IsDrawnWholeOnScreenAtEveryResolution) {
    struct Screen {
        int width, height;
        std::string suffix;
    };
    const std::vector<Screen> screens{{400, 712, ""}, {1080, 1920, "@2x"}, {1440, 2560, "@4x"}};
    std::filesystem::create_directories(kScreens);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.suffix);
        GateRun run({.pixel_width = screen.width, .pixel_height = screen.height});
        run.run(std::string(PanelRun::open_menu) + "tap-key icon_rate.png\nwait 450");
        const Json d = run.dump();
        EXPECT_EQ(d["content"]["image_suffix"], screen.suffix);
        const std::string name = screen.suffix.empty() ? "@1x" : screen.suffix;
        run.run("screenshot " + kScreens + "/parental_gate" + name + ".png");
        const Json window = run.dialog();
        const Json frame = window["children"][0]["children"][0]["bounds"];
        const double w = d["content"]["actual_width"], h = d["content"]["actual_height"];
        const double ox = (w - double(d["content"]["width"])) / 2;
        const double oy = (h - double(d["content"]["height"])) / 2;
        EXPECT_TRUE(inside(frame, Json::array({-ox, -oy, w - ox, h - oy})));
        const auto texts = nodes_where(window, [](const Json& n) { return n["kind"] == "text"; });
        // Title, question, what a wrong answer is told, entry, twelve keys and the circle's X.
        EXPECT_EQ(texts.size(), 17u);
        for (const auto& text : texts) {
            if (text["text"] != "X" && text["bounds"].is_array()) {
                EXPECT_TRUE(inside(text["bounds"], frame)) << text["text"];
            }
        }
        for (const char* key : {"gate_delete", "gate_ok", "gate_key_0", "gate_key_9"}) {
            const auto found = nodes_keyed(window, key);
            ASSERT_EQ(found.size(), 1u) << key;
            EXPECT_TRUE(inside(found[0]["bounds"], frame)) << key;
        }
        run.pass();
        EXPECT_EQ(run.game->platform().rating_popups().size(), 1u);
    }
}

}  // namespace
}  // namespace makeover::testing
