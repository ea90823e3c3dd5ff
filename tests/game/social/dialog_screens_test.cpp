// Both dialogs on a 1080 x 1920 phone with the desktop's native layer, which draws the text
// field: every text inside its box, nothing beyond the window. The screenshots are kept in the
// build tree (screens/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/social/dialog_run.hpp"

namespace {

using makeover::testing::DialogRun;
using makeover::testing::inside;
using makeover::testing::Json;
using makeover::testing::nodes_where;

const std::string kScreens = std::string(MAKEOVER_BINARY_DIR) + "/screens";

std::vector<Json> texts(const Json& node) {
    return nodes_where(node, [](const Json& n) { return n["kind"] == "text"; });
}

Json frame_of(const Json& window) {
    return window["children"][0]["children"][0]["bounds"];
}

DialogRun phone() {
    return DialogRun({.pixel_width = 1080, .pixel_height = 1920, .desktop_platform = true});
}

TEST(DialogScreens, TheMoreGamesDialogKeepsEveryTextInItsItem) {
    DialogRun run = phone();
    run.write_document(run.sample());
    run.start();
    std::filesystem::create_directories(kScreens);
    run.run("tap-key icon_more_games.png\nwait 450\nscreenshot " + kScreens +
            "/more_games_dialog.png");
    const Json window = run.dialog();
    const auto items = nodes_where(window, [](const Json& n) {
        return n["kind"] == "group" && n["children"].size() == 4 &&
               n["children"][0]["kind"] == "rounded_rect";
    });
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        const Json box = item["children"][0]["bounds"];
        for (const auto& text : texts(item))
            EXPECT_TRUE(inside(text["bounds"], box)) << text["text"];
        EXPECT_TRUE(inside(box, frame_of(window)));
    }
}

TEST(DialogScreens, TheInvitationKeepsItsTextsInTheFormOneUnderAnother) {
    DialogRun run = phone();
    run.start();
    std::filesystem::create_directories(kScreens);
    run.game->app->send_email_scene().show_dialog();
    run.run("wait 450\ntype friend@example.org");
    // The player touches the field and selects the domain to change it.
    auto& desktop = *engine::desktop_platform(*run.game->engine);
    const engine::Bounds touched = desktop.text_field_bounds();
    desktop.take_touch(engine::TouchPhase::began, touched.x_max - 5, touched.center_y());
    desktop.take_touch(engine::TouchPhase::ended, touched.x_max - 5, touched.center_y());
    for (int i = 0; i < 11; ++i)
        desktop.edit_key(engine::EditKey::left, true);
    EXPECT_EQ(desktop.selected_text(), "example.org");
    run.run("screenshot " + kScreens + "/send_email_dialog.png");
    const Json dump = run.dump();
    const Json window = run.dialog();
    const auto form = nodes_where(window, [](const Json& n) {
        if (n["kind"] != "rounded_rect")
            return false;
        const double width = double(n["bounds"][2]) - double(n["bounds"][0]);
        return width > 359 && width < 361;
    });
    ASSERT_EQ(form.size(), 1u);
    const Json form_box = form[0]["bounds"];
    std::vector<Json> column;  // the texts that start at the form's left margin
    for (const auto& text : texts(window)) {
        if (text["text"] == "X")
            continue;
        EXPECT_TRUE(inside(text["bounds"], frame_of(window))) << text["text"];
        EXPECT_LE(double(text["bounds"][3]), double(form_box[3])) << text["text"];
        if (std::abs(double(text["bounds"][0]) - double(form_box[0]) - 8) < 0.01)
            column.push_back(text);
    }
    ASSERT_EQ(column.size(), 5u);  // "To:", "Subject:", the message, "Download game", "Bye"
    for (size_t i = 1; i < column.size(); ++i)
        EXPECT_LE(double(column[i - 1]["bounds"][3]), double(column[i]["bounds"][1]))
            << column[i - 1]["text"] << " runs into " << column[i]["text"];
    // The native field sits in the form, right of "To:", and shows what was typed.
    const Json& field = dump["text_field"];
    const Json field_box = Json::array({double(field["x"]) - 137.5, double(field["y"]) - 20,
                                        double(field["x"]) + 137.5, double(field["y"]) + 20});
    EXPECT_TRUE(inside(field_box, form_box));
    EXPECT_GT(double(field_box[0]), double(column[0]["bounds"][0]) + 20);
    const auto shown = nodes_where(
        dump["display"], [](const Json& n) { return n.value("text", "") == "friend@example.org"; });
    EXPECT_EQ(shown.size(), 1u);  // drawn by the native layer
}

}  // namespace
