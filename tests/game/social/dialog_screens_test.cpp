// Both dialogs on a 1080 x 1920 phone with the desktop's native layer, which draws the text
// field: every text inside its box, nothing beyond the window. The screenshots are kept in the
// build tree (screens/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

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

std::string repeated(const std::string& letter, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += letter;
    return text;
}

// The rows of the open catalogue, each its rounded rectangle and its two texts.
struct Row {
    const engine::Rect* box = nullptr;
    const engine::Text *title = nullptr, *description = nullptr;
};

void collect_rows(const engine::Group& group, std::vector<Row>& rows) {
    for (size_t i = 0; i < group.child_count(); ++i) {
        const auto* child = dynamic_cast<const engine::Group*>(group.child_at(i));
        if (!child)
            continue;
        const auto* box = child->child_count() == 4
                              ? dynamic_cast<const engine::Rect*>(child->child_at(0))
                              : nullptr;
        if (box && box->width() == 350)
            rows.push_back({box, dynamic_cast<const engine::Text*>(child->child_at(2)),
                            dynamic_cast<const engine::Text*>(child->child_at(3))});
        else
            collect_rows(*child, rows);
    }
}

// How many lines a text takes, from the height of one line in its style.
int lines_of(const engine::Text& text) {
    const double line = engine::Text("Ag", text.style()).height();
    return int(std::lround(text.height() / line));
}

// Titles of 30 bytes and descriptions of 125 bytes (each cut there, with "...") of the widest
// letters: every title on one line, every description on three at most, both inside the row
// with a few units to spare, one above the other and centred together on the row's height.
TEST(DialogScreens, TheWidestTitlesAndDescriptionsStayInsideTheirRows) {
    DialogRun run = phone();
    makeover::Table document = run.sample();
    const std::pair<std::string, std::string> games[] = {
        {repeated("W", 40), repeated("W", 200)},
        {repeated("@", 30), repeated("@", 125)},
        {repeated("\xd0\x96", 20), repeated("\xd0\xa9", 80)},  // Cyrillic, two bytes each
        {repeated("WM", 15), repeated("MW ", 60)},
        {"Pony", "A short line."},
    };
    auto& listed = document["more_games"] = makeover::Table::object();
    int n = 0;
    for (const auto& [title, description] : games)
        listed["game_" + std::to_string(++n)] = {{"title", title},
                                                 {"description", description},
                                                 {"url", "https://example.com/" + title},
                                                 {"file_name", "more_game_mermaid.png"}};
    run.write_document(document);
    run.start();
    std::filesystem::create_directories(kScreens);
    run.run("tap-key icon_more_games.png\nwait 450\nscreenshot " + kScreens +
            "/more_games_widest.png");
    std::vector<Row> rows;
    collect_rows(run.game->engine->stage(), rows);
    ASSERT_EQ(rows.size(), std::size(games));
    constexpr double margin = 4;
    for (const Row& row : rows) {
        ASSERT_TRUE(row.title && row.description);
        const engine::Bounds box = row.box->content_bounds();
        const engine::Bounds title = row.title->content_bounds();
        const engine::Bounds description = row.description->content_bounds();
        const std::string what = row.title->text();
        EXPECT_EQ(lines_of(*row.title), 1) << what;
        EXPECT_LE(lines_of(*row.description), 3) << what;
        for (const engine::Bounds& text : {title, description}) {
            EXPECT_GE(text.x_min, box.x_min + margin) << what;
            EXPECT_LE(text.x_max, box.x_max - margin + 0.01) << what;
            EXPECT_GE(text.y_min, box.y_min + margin - 0.01) << what;
            EXPECT_LE(text.y_max, box.y_max - margin + 0.01) << what;
        }
        EXPECT_LT(title.y_max, description.y_min) << what;
        EXPECT_NEAR(title.y_min - box.y_min, box.y_max - description.y_max, 0.5) << what;
    }
    // The sizes the texts had room for: the short ones keep theirs.
    EXPECT_EQ(rows.back().title->style().size, 16);
    EXPECT_EQ(rows.back().description->style().size, 12);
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
