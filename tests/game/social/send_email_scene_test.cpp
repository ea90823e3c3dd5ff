// The invitation dialog through the driver, against the studio's relay on loopback.
#include <gtest/gtest.h>

#include "game/social/dialog_run.hpp"

namespace {

using makeover::testing::DialogRun;
using makeover::testing::DialogRunOptions;
using makeover::testing::Event;
using makeover::testing::inside;
using makeover::testing::Json;
using makeover::testing::nodes_keyed;
using makeover::testing::nodes_where;
using makeover::testing::texts_in;

const std::string kTooLongOrShort = "The email address you have entered is too long or too short!";
const std::string kInvalid = "You have entered an invalid email!";

// Opens the dialog from the spa's top menu, as a player does.
void open_from_menu(DialogRun& run) {
    run.run(
        "tap-key button_ruby.png\nwait 1500\ntap-key images/misc/icon_expand.png\nwait 400\n"
        "tap-key icon_send_email.png\nwait 450");
}

// The dialog's own events ("email"), without the relay client's.
std::vector<Event> dialog_events(DialogRun& run) {
    std::vector<Event> own;
    for (const auto& e : run.events({"email"}))
        if (e.category == "email")
            own.push_back(e);
    return own;
}

// "@" and "." placed so that the address is exactly `bytes` long.
std::string address_of(size_t bytes) {
    const std::string end = "@example.org";
    return std::string(bytes - end.size(), 'a') + end;
}

TEST(SendEmailScene, EveryAddressEndsInTheExactAlertOrAtTheRelayUnchanged) {
    struct Case {
        std::string what, typed;  // a line of the script that types the address
        std::string alert;        // empty: the address goes to the relay as it was typed
        std::string relayed;
    };
    const Case cases[] = {
        {"nothing typed", "", kTooLongOrShort, ""},
        {"three bytes with @", "type a@b", kTooLongOrShort, ""},
        {"four bytes without .", "type a@bc", kInvalid, ""},
        {"no @", "type friend.example.org", kInvalid, ""},
        {"the dot before the @", "type a.b@c", "", "a.b@c"},
        {"exactly 100 bytes", "type " + address_of(100), "", address_of(100)},
        {"101 bytes", "type " + address_of(101), kTooLongOrShort, ""},
        // The blanks count towards the length and go out with the address; HTTP itself takes
        // a header's value without its surrounding blanks, so the relay reads it without them.
        {"three bytes without blanks", "type a@.", kTooLongOrShort, ""},
        {"the same with blanks", "type  a@. ", "", "a@."},
        {"surrounding blanks", "type   friend@example.org  ", "", "friend@example.org"},
        {"outside ASCII",
         "type \xc3\xa9l\xc3\xa8ve@\xc3\xa9"
         "cole.fr",
         "",
         "\xc3\xa9l\xc3\xa8ve@\xc3\xa9"
         "cole.fr"},
        {"CR LF and a header", R"(type-json "friend@example.org\r\nBcc: all@example.org")",
         kInvalid, ""},
        {"a lone LF", R"(type-json "friend@example.org\n")", kInvalid, ""},
        {"another control character", R"(type-json "friend@exa\u0001mple.org")", kInvalid, ""},
    };
    DialogRun run;
    run.start();
    open_from_menu(run);
    for (const auto& c : cases) {
        if (!c.typed.empty())
            run.run(c.typed);
        const size_t relayed_before = run.relayed().size();
        run.run("tap-key social/images/icon_send_email_action.png\nnetwork-settle 10000");
        const Json dump = run.dump();
        if (!c.alert.empty()) {
            EXPECT_EQ(
                dump["alert"],
                (Json{{"title", "Error"}, {"message", c.alert}, {"buttons", Json::array({"OK"})}}))
                << c.what;
            EXPECT_EQ(dump["overlay"], "send_email_scene") << c.what;  // it stays open
            EXPECT_EQ(run.relayed().size(), relayed_before) << c.what;
            run.run("alert 1");
            continue;
        }
        EXPECT_TRUE(dump["alert"].is_null()) << c.what;
        ASSERT_EQ(run.relayed().size(), relayed_before + 1) << c.what;
        EXPECT_EQ(run.relayed().back(), c.relayed) << c.what;
        EXPECT_EQ(dialog_events(run).back(), (Event{"email", "sent", ""})) << c.what;
        run.run("wait 450");
        EXPECT_TRUE(run.dump()["overlay"].is_null()) << c.what;  // closed after sending
        EXPECT_TRUE(run.dump()["text_field"].is_null()) << c.what;
        // Open again: nothing typed survives.
        run.run("tap-key icon_send_email.png\nwait 450");  // the menu is still open
        EXPECT_EQ(run.dump()["text_field"]["text"], "") << c.what;
    }
    // Only the sent addresses became invitations, each answered by the relay.
    size_t answered = 0;
    for (const auto& e : run.events({"emailer"}))
        answered += e.action == "email_sent";
    EXPECT_EQ(answered, 5u);
}

TEST(SendEmailScene, CancelAndTheCloseCircleSendNothing) {
    DialogRun run;
    run.start();
    open_from_menu(run);
    EXPECT_EQ(run.events({"top_nav_menu"}).back(),
              (Event{"top_nav_menu", "send_email_tapped", ""}));
    run.run("type friend@example.org\ntap-key social/images/icon_cancel.png\nwait 450");
    EXPECT_TRUE(run.dump()["overlay"].is_null());
    EXPECT_EQ(dialog_events(run), (std::vector<Event>{{"email", "send_cancelled", ""}}));
    run.game->app->send_email_scene().show_dialog();
    run.run(
        "wait 450\ntype friend@example.org\ntap-key dialog_close\nwait 450\nnetwork-settle 1000");
    EXPECT_TRUE(run.dump()["overlay"].is_null());
    EXPECT_EQ(dialog_events(run).size(), 1u);  // the close circle logs nothing
    EXPECT_TRUE(run.relayed().empty());
}

TEST(SendEmailScene, TheInvitationNamesTheGameOrGameWithoutAName) {
    for (const std::string name : {"Princess Makeover", ""}) {
        DialogRun run({.app_name = name});
        run.start();
        run.game->app->send_email_scene().show_dialog();
        run.run("wait 450");
        const std::string shown = name.empty() ? "Game" : name;
        const auto texts = texts_in(run.dialog());
        EXPECT_EQ(texts,
                  (std::vector<std::string>{
                      "X", "Invite a friend", "To:", "Subject:", shown,
                      "Hello, \r\n \r\nCheck out the cool new game I found, it's called " + shown +
                          ". It is such a nice game, I really like it. You should give "
                          "it a try!",
                      "Download game", "Bye"}));
        // The field stands where the form leaves room for it, with the e-mail keyboard.
        EXPECT_EQ(run.dump()["text_field"], (Json{{"x", 200 - 182 + 40 + 137.5},
                                                  {"y", 356 - 224 + 80 + 58 + 20},
                                                  {"width", 275},
                                                  {"height", 40},
                                                  {"font_size", 14},
                                                  {"email_keyboard", true},
                                                  {"placeholder", "friend@example.com"},
                                                  {"text", ""}}));
    }
}

// The field is framed on the white form and shows a grey address while it is empty (drawn by
// the desktop's native layer); after Send a note says the invitation is on its way and fades by
// itself while the dialog closes as before. Kept in the build tree (screens/) at a phone's and a
// tablet's size.
TEST(SendEmailScene, TheFieldIsFramedWithAHintAndSendingIsConfirmed) {
    const std::string screens = std::string(MAKEOVER_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(screens);
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{768, 1024}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        DialogRun run({.pixel_width = w, .pixel_height = h, .desktop_platform = true});
        run.start();
        open_from_menu(run);
        run.run("screenshot " + screens + "/send_email_" + size + ".png");
        Json d = run.dump();
        const auto frame = nodes_keyed(d["display"], "to_textbox_frame");
        ASSERT_EQ(frame.size(), 1u) << size;
        // The frame stands just around the native field, so that its border shows beside it.
        const Json field = d["text_field"];
        const double fx = field["x"], fy = field["y"], fw = field["width"], fh = field["height"];
        const Json around = Json::array({fx - fw / 2, fy - fh / 2, fx + fw / 2, fy + fh / 2});
        EXPECT_TRUE(inside(around, frame[0]["bounds"])) << size;
        EXPECT_FALSE(inside(frame[0]["bounds"], around)) << size;
        const auto hints = nodes_where(d["display"], [](const Json& n) {
            return n.value("text", "") == "friend@example.com";
        });
        ASSERT_EQ(hints.size(), 1u) << size;
        EXPECT_TRUE(inside(hints[0]["bounds"], frame[0]["bounds"])) << size;
        run.run("type a");
        EXPECT_TRUE(
            nodes_where(run.dump()["display"],
                        [](const Json& n) { return n.value("text", "") == "friend@example.com"; })
                .empty())
            << size;
        run.run(
            "type -friend@example.org\ntap-key social/images/icon_send_email_action.png\n"
            "wait 450\nscreenshot " +
            screens + "/invitation_sent_" + size + ".png");
        d = run.dump();
        EXPECT_TRUE(d["overlay"].is_null()) << size;  // closed as before
        const auto notes = nodes_keyed(d["display"], "confirmation");
        ASSERT_EQ(notes.size(), 1u) << size;
        EXPECT_EQ(texts_in(notes[0]), std::vector<std::string>{"Invitation sent!"}) << size;
        const double aw = d["content"]["actual_width"], ah = d["content"]["actual_height"];
        const double ox = (aw - double(d["content"]["width"])) / 2;
        const double oy = (ah - double(d["content"]["height"])) / 2;
        EXPECT_TRUE(inside(notes[0]["bounds"], Json::array({-ox, -oy, aw - ox, ah - oy})));
        run.run("wait 2500");
        EXPECT_TRUE(nodes_keyed(run.dump()["display"], "confirmation").empty()) << size;
    }
}

}  // namespace
