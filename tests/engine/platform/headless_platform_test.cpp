/*
 * Exercises HeadlessPlatform, which records what is asked of a device so that a test can read it
 * back, and HeadlessHttp, which keeps answers until told to hand them over. Each test builds its
 * own object, so no state passes between them. A test first makes the requests a game would make,
 * such as show_alert or show_text_field, then plays the user's part with answer_alert or
 * set_text_field_text, and finally reads the record. The photo tests write a real file first,
 * because saving depends on the file being there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "engine/headless.hpp"
#include "platform_fixture.hpp"

namespace engine {
namespace {

TEST(HeadlessPlatform, FillsDeviceIdAndPlatformOnlyWhenMissing) {
    HeadlessPlatform blank(SystemInfo{});
    EXPECT_FALSE(blank.info().device_id.empty());
    EXPECT_EQ(blank.info().platform, real_platform_name());
    HeadlessPlatform given(SystemInfo{"pkg", "google", "1.0", "id-1", "Android", "Game"});
    EXPECT_EQ(given.info().device_id, "id-1");
    EXPECT_EQ(given.info().platform, "Android");
    EXPECT_EQ(given.info().package_name, "pkg");
}

TEST(HeadlessPlatform, AlertsWaitTheirTurn) {
    HeadlessPlatform p(SystemInfo{});
    std::vector<std::string> answers;
    p.show_alert({"First", "", {"OK"}},
                 [&](int b) { answers.push_back("first " + std::to_string(b)); });
    p.show_alert({"Second", "", {"No", "Yes"}},
                 [&](int b) { answers.push_back("second " + std::to_string(b)); });
    ASSERT_TRUE(p.alert_open());
    EXPECT_EQ(p.open_alert()->title, "First");
    // Buttons are numbered from 1, so both 2 and 0 are out of range here. A refused answer leaves
    // the alert open and runs no callback: the answer 1 that follows still reaches "First", and
    // the log holds just two entries.
    EXPECT_FALSE(p.answer_alert(2));  // the first alert has one button
    EXPECT_FALSE(p.answer_alert(0));
    EXPECT_TRUE(p.answer_alert(1));
    EXPECT_EQ(p.open_alert()->title, "Second");
    EXPECT_TRUE(p.answer_alert(2));
    EXPECT_FALSE(p.alert_open());
    EXPECT_EQ(p.open_alert(), nullptr);
    EXPECT_FALSE(p.answer_alert(1));
    EXPECT_EQ(answers, (std::vector<std::string>{"first 1", "second 2"}));
}

TEST(HeadlessPlatform, AnAnswerMayOpenTheNextAlert) {
    HeadlessPlatform p(SystemInfo{});
    // The callback queues a new alert while answer_alert is still running. "One" must already be
    // off the queue by then, or closing it afterwards could take "Two" away as well.
    p.show_alert({"One", "", {"OK"}}, [&](int) { p.show_alert({"Two", "", {"OK"}}, nullptr); });
    EXPECT_TRUE(p.answer_alert(1));
    ASSERT_TRUE(p.alert_open());
    EXPECT_EQ(p.open_alert()->title, "Two");
    EXPECT_TRUE(p.answer_alert(1));  // no callback: nothing to call
}

TEST(HeadlessPlatform, TextFieldStartsEmptyEachTimeItIsShown) {
    HeadlessPlatform p(SystemInfo{});
    // With no field open the text is dropped, and setting it does not open one.
    p.set_text_field_text("ignored");
    EXPECT_FALSE(p.text_field_open());
    p.show_text_field({40, 58, 275, 40, 14, true, {}});
    EXPECT_EQ(p.text_field_text(), "");
    p.set_text_field_text("a@b.c");
    EXPECT_EQ(p.text_field_text(), "a@b.c");
    EXPECT_TRUE(p.text_field()->email_keyboard);
    p.hide_text_field();
    EXPECT_FALSE(p.text_field_open());
    p.show_text_field({});
    EXPECT_EQ(p.text_field_text(), "");
}

TEST(HeadlessPlatform, RecordsTheOutsideWorldsRequests) {
    testing::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is saved.
    std::ofstream(dir.file("capture.jpg")) << "jpeg";
    HeadlessPlatform p(SystemInfo{});
    p.open_url("https://example.com");
    p.show_rating_popup({"1", "2", {"google", "amazon"}, "amazon"});
    EXPECT_TRUE(p.save_to_photo_library(dir.file("capture.jpg")));
    // A missing file and a directory are both refused, and neither leaves an entry in
    // photo_library().
    EXPECT_FALSE(p.save_to_photo_library(dir.file("missing.jpg")));
    EXPECT_FALSE(p.save_to_photo_library(dir.path()));
    EXPECT_EQ(p.opened_urls(), std::vector<std::string>{"https://example.com"});
    ASSERT_EQ(p.rating_popups().size(), 1u);
    EXPECT_EQ(p.rating_popups()[0].android_stores[1], "amazon");
    EXPECT_EQ(p.photo_library(), std::vector<std::string>{"capture.jpg"});
    EXPECT_FALSE(p.exit_requested());
    p.request_exit();
    EXPECT_TRUE(p.exit_requested());
}

TEST(HeadlessPlatform, EveryPhotoIsRecordedUnderANameOfItsOwn) {
    testing::TempDir dir;
    std::ofstream(dir.file("shot.jpeg")) << "jpeg";
    // Each app name gets a fresh platform, so numbering starts over. The extension comes from the
    // source file, and an empty app name falls back to the source file's own name. In the last
    // case the outer spaces and final dot go, while the slash and the tab become underscores,
    // giving a_b_c.
    for (const auto& [app_name, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Princess Makeover",
              {"Princess Makeover.jpeg", "Princess Makeover-2.jpeg", "Princess Makeover-3.jpeg"}},
             {"", {"shot.jpeg", "shot-2.jpeg", "shot-3.jpeg"}},
             {" a/b\tc. ", {"a_b_c.jpeg", "a_b_c-2.jpeg", "a_b_c-3.jpeg"}}}) {
        SystemInfo info;
        info.app_name = app_name;
        HeadlessPlatform p(info);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(p.save_to_photo_library(dir.file("shot.jpeg")));
        EXPECT_EQ(p.photo_library(), expected) << app_name;
    }
}

// A long run keeps the latest thousand requests of each kind; a photo's name never comes back,
// even once the record has forgotten it.
TEST(HeadlessPlatform, RecordsKeepTheLatestThousand) {
    testing::TempDir dir;
    std::ofstream(dir.file("shot.png")) << "png";
    SystemInfo info;
    info.app_name = "Game";
    HeadlessPlatform p(info);
    const size_t most = HeadlessPlatform::recorded_requests;
    // With a limit of 1000 this makes 1020 requests, so the first 20 drop out and the oldest one
    // kept is number 21.
    for (size_t i = 1; i <= most + 20; ++i) {
        p.open_url("https://example.com/" + std::to_string(i));
        p.show_rating_popup({});
        ASSERT_TRUE(p.save_to_photo_library(dir.file("shot.png")));
    }
    EXPECT_EQ(p.opened_urls().size(), most);
    EXPECT_EQ(p.opened_urls().front(), "https://example.com/21");
    EXPECT_EQ(p.rating_popups().size(), most);
    ASSERT_EQ(p.photo_library().size(), most);
    EXPECT_EQ(p.photo_library().front(), "Game-21.png");
    EXPECT_EQ(p.photo_library().back(), "Game-1020.png");
}

TEST(HeadlessHttp, HoldsAnswersBackUntilDelivered) {
    HeadlessHttp http(std::make_unique<testing::FakeHttp>());
    int answers = 0;
    http.get("http://127.0.0.1/x", {}, 1, [&](const HttpResponse&) { ++answers; });
    http.download("http://127.0.0.1/y", {}, "/nonexistent/y", 1,
                  [&](const HttpResponse&) { ++answers; });
    // Polling alone must not run the callbacks; both requests stay counted as in flight until
    // deliver().
    http.poll();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(http.in_flight(), 2u);
    http.deliver();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(http.in_flight(), 0u);
}

}  // namespace
}  // namespace engine
