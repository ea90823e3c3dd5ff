// The game's executable plays the whole makeover for each model through a script: home, spa,
// makeup, dress-up, show and back home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ios>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/raster.hpp"
#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

using makeover::Table;
using makeover::testing::ScratchDir;

namespace {

// Paths go into a shell command, and the single quotes keep spaces in them from splitting an
// argument. A path must hold no single quote of its own.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Every object of a dumped display tree, depth first.
void collect(const Table& node, std::vector<const Table*>& out) {
    // A node is stored before its children, so the list runs in the order of the dump. The
    // pointers lead into the dumped table, which must therefore outlive the list.
    out.push_back(&node);
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it)
            collect(child, out);
}

// A missing or non-text key gives an empty string, so nodes without a key can be compared like the
// others.
std::string key_of(const Table& node) {
    const auto it = node.find("key");
    return it != node.end() && it->is_string() ? it->get<std::string>() : "";
}

// The dumped model group: the group whose first child is the body.
const Table* model_group(const std::vector<const Table*>& nodes, const std::string& model) {
    // The test for an empty list must come before front(), which needs at least one child. The
    // first group that matches is returned, or null if there is none.
    for (const Table* n : nodes)
        if (auto it = n->find("children"); it != n->end() && !it->empty())
            if (key_of(it->front()) == "body_" + model + ".png")
                return n;
    return nullptr;
}

// Bounds are stored as left, top, right, bottom, so the width is entry 2 less entry 0 and the
// height entry 3 less entry 1.
double width(const Table& node) {
    return node.at("bounds")[2].get<double>() - node.at("bounds")[0].get<double>();
}
double height(const Table& node) {
    return node.at("bounds")[3].get<double>() - node.at("bounds")[1].get<double>();
}

// A node's bounds as a pixel box of the screenshot taken with that dump.
struct PixelBox {
    int x0, y0, x1, y1;
};
// Bounds are measured from the content area, but a screenshot starts at the edge of the real
// screen, so half of the surplus is added before scaling. With content 400 wide on an actual width
// of 450 and a scale of 2, x = 0 lands on pixel (0 + 25) * 2 = 50.
PixelBox pixel_box(const Table& dumped, const Table& node) {
    const Table& c = dumped.at("content");
    const double scale = c.at("pixel_scale").get<double>();
    const double ox = (c.at("actual_width").get<double>() - c.at("width").get<double>()) / 2;
    const double oy = (c.at("actual_height").get<double>() - c.at("height").get<double>()) / 2;
    const auto& b = node.at("bounds");
    auto px = [&](int i, double o) { return int(std::lround((b[i].get<double>() + o) * scale)); };
    return {px(0, ox), px(1, oy), px(2, ox), px(3, oy)};
}

// How many pixels of the box lie within `tolerance` of `rgb` on every channel.
int pixels_near(const engine::Raster& shot, PixelBox box, uint32_t rgb, int tolerance = 16) {
    // Splits the colour into its channels: 0xFF7F5E becomes 255, 127 and 94.
    const int want[3] = {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
    int count = 0;
    // The box is cut to the screenshot, so an object partly off screen reads no pixel outside it.
    // The right and bottom edges are not counted.
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, shot.height()); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, shot.width()); ++x) {
            const auto p = shot.rgba(x, y);
            count += std::abs(p.r - want[0]) <= tolerance && std::abs(p.g - want[1]) <= tolerance &&
                     std::abs(p.b - want[2]) <= tolerance;
        }
    return count;
}

// Gives the first match in depth-first order, or null. The pointer leads into the table passed in,
// so that table has to be kept in a variable while the result is used.
const Table* find_key(const Table& dumped, const std::string& key) {
    std::vector<const Table*> nodes;
    collect(dumped.at("display"), nodes);
    for (const Table* n : nodes)
        if (key_of(*n) == key)
            return n;
    return nullptr;
}

// Plays the script once for the whole suite and shares its exit status and scratch directory
// through static members. The tests only read the files it left, so they do not depend on each
// other's order.
class MakeoverScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<ScratchDir>();
        const std::string script =
            std::string(MAKEOVER_SOURCE_DIR) + "/tests/game/scenes/makeover.script";
        // The ad network answers with errors, so every ad break goes straight on (the breaks
        // have tests of their own).
        const std::string command =
            "cd " + quoted(dir_->str()) + " && " + quoted(MAKEOVER_GAME_BIN) +
            " --headless --store google --version 1.0-free --ads error --seed 7" + " --script " +
            quoted(script) + " --temp-dir " + quoted(dir_->str()) + " >/dev/null 2>&1";
        // Only stored here; each test asserts that it is 0 before it reads any dump.
        status_ = std::system(command.c_str());
    }
    // Dropping the scratch directory has to wait until the last test of the suite, as they all
    // read from it.
    static void TearDownTestSuite() { dir_.reset(); }
    // A dump that cannot be loaded is recorded as a failure under its name and replaced by an
    // empty object; the at() calls of the test then throw and end it.
    static Table dump(const std::string& name) {
        auto table = makeover::HelperLibrary::load_file(dir_->str(), name + ".json");
        EXPECT_TRUE(table) << name;
        return table ? *table : Table::object();
    }
    // Builds the field name from the slot, so "cape" reads selected_cape_file_name. A slot that
    // holds no text, such as null, is given as an empty string.
    static std::string slot(const Table& d, const std::string& name) {
        const auto& v = d.at("state").at("selected_" + name + "_file_name");
        return v.is_string() ? v.get<std::string>() : "";
    }
    static std::unique_ptr<ScratchDir> dir_;
    static int status_;
};

std::unique_ptr<ScratchDir> MakeoverScript::dir_;
// Starts as a failure, so no test can pass on the status unless the script was really run.
int MakeoverScript::status_ = -1;

// The parameter is the model's name, which is also the prefix of the dumps and screenshots that
// belong to her.
class MakeoverOfModel : public MakeoverScript, public ::testing::WithParamInterface<const char*> {};

TEST_P(MakeoverOfModel, EveryStepShowsItsSlotsAndScreen) {
    // Without a clean run the files below may be absent or incomplete, so nothing more is checked.
    ASSERT_EQ(status_, 0);
    const std::string m = GetParam();
    for (const char* shot : {"spa", "makeup", "dressup", "show"})
        EXPECT_TRUE(std::filesystem::exists(dir_->path() / (m + "_" + shot + ".png"))) << shot;

    // What she chose and painted in makeup stays with her through dress-up and the show.
    const std::pair<const char*, const char*> made_up[] = {
        {"hair", "hair_makeup_3"},
        {"eyeliner_right", "eyeliner_makeup_3_right"},
        {"lipstick", "lips_makeup_3"},
        {"necklace", "necklace_makeup_2"}};
    for (const char* step : {"_makeup_done", "_dressup_entry", "_dressup", "_show"}) {
        const Table d = dump(m + step);
        for (const auto& [name, value] : made_up)
            EXPECT_EQ(slot(d, name), value) << step << " " << name;
        // Only the right eyeliner is among the choices above; the left slot must stay empty at
        // every step and not copy the right one.
        EXPECT_EQ(slot(d, "eyeliner_left"), "") << step;
    }

    const Table entry = dump(m + "_dressup_entry");
    EXPECT_EQ(entry.at("scene"), "dressup");
    EXPECT_EQ(entry.at("state").at("selected_model_name"), m);
    EXPECT_EQ(slot(entry, "dress"), "dress_makeup_1");
    bool head_file = false;
    // Searching backwards from position 0 can match only at the very start, so this accepts any
    // entry that begins with the file's name.
    for (const auto& f : entry.at("temp_files"))
        head_file = head_file || f.get<std::string>().rfind("makeup_head.png", 0) == 0;
    EXPECT_TRUE(head_file);

    // At this step the second dress is on and the cape slot is empty; the dump after it has the
    // third cape with the same dress.
    const Table no_cape = dump(m + "_dressup_no_cape");
    EXPECT_EQ(slot(no_cape, "dress"), "dress_makeup_2");
    EXPECT_EQ(slot(no_cape, "cape"), "");

    const Table dressed = dump(m + "_dressup");
    for (const auto& [name, value] : {std::pair{"dress", "dress_makeup_2"},
                                      {"cape", "cape_makeup_3"},
                                      {"shoes", "shoes_makeup_2"},
                                      {"crown", "crown_makeup_1"}})
        EXPECT_EQ(slot(dressed, name), value) << name;
    std::vector<const Table*> nodes;
    collect(dressed.at("display"), nodes);
    const Table* model = model_group(nodes, m);
    ASSERT_NE(model, nullptr);
    std::vector<const Table*> parts;
    // Only the model's own subtree is collected, so pictures with the same key elsewhere in the
    // scene are not counted.
    collect(*model, parts);
    // Each must be found exactly once: 0 would mean a lost layer and 2 the same picture drawn
    // twice.
    int hair = 0, head = 0;
    for (const Table* p : parts) {
        hair += key_of(*p) == "hair_makeup_3.png";
        head += key_of(*p) == "head_" + m + ".png";
    }
    EXPECT_EQ(hair, 1);
    EXPECT_EQ(head, 1);

    // The dress-up head is the painted one: the coral lipstick and the blue eyeliner she was given
    // in makeup show on it, where the same box of her unpainted makeup head had none of them.
    constexpr uint32_t lipstick_3 = 0xFF7F5E, eyeliner_3 = 0x23408E;
    // Each screenshot must be paired with the dump of the same name, since the pixel box is worked
    // out from that dump's bounds and scale.
    const Table before = dump(m + "_makeup");
    const Table* plain_head = find_key(before, "head_" + m + ".png");
    const Table* dressed_head = find_key(dressed, "head_" + m + ".png");
    ASSERT_NE(plain_head, nullptr);
    ASSERT_NE(dressed_head, nullptr);
    const auto plain = engine::decode_image_file((dir_->path() / (m + "_makeup.png")).string());
    const auto painted = engine::decode_image_file((dir_->path() / (m + "_dressup.png")).string());
    ASSERT_TRUE(plain.raster && painted.raster);
    // Each colour is counted in both head boxes. Fewer than 5 pixels before and more than 60 after
    // leaves a wide gap, so a few stray pixels that happen to be close to the colour do not decide
    // the result.
    for (const uint32_t colour : {lipstick_3, eyeliner_3}) {
        const int unpainted = pixels_near(*plain.raster, pixel_box(before, *plain_head), colour);
        const int shown = pixels_near(*painted.raster, pixel_box(dressed, *dressed_head), colour);
        EXPECT_LT(unpainted, 5) << std::hex << colour;
        EXPECT_GT(shown, 60) << std::hex << colour;
    }

    const Table show = dump(m + "_show");
    EXPECT_EQ(show.at("scene"), "show");
    std::vector<const Table*> shown;
    collect(show.at("display"), shown);
    const Table* girl = nullptr;
    // The loop does not stop at a match, so the last object with this key is the one measured.
    for (const Table* n : shown)
        if (key_of(*n) == "dressup_full.png")
            girl = n;
    ASSERT_NE(girl, nullptr);
    // The full picture is one unit larger than the model group in each direction: a group 200 wide
    // gives a picture 201 wide.
    EXPECT_NEAR(width(*girl), width(*model) + 1, 0.01);
    EXPECT_NEAR(height(*girl), height(*model) + 1, 0.01);

    const Table cancelled = dump(m + "_show_cancel");
    // After the cancel step the show must still be the current scene.
    EXPECT_EQ(cancelled.at("scene"), "show");
    const Table home = dump(m + "_home");
    EXPECT_EQ(home.at("scene"), "home");
    // Going home does not clear the look: the cape chosen in dress-up is still in its slot.
    EXPECT_EQ(slot(home, "cape"), "cape_makeup_3");
}

// The three models share the single run of the script, so a run that fails makes all three tests
// fail.
INSTANTIATE_TEST_SUITE_P(Models, MakeoverOfModel, ::testing::Values("hazel", "ruby", "ivy"));

}  // namespace
