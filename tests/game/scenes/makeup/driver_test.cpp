// The game's executable driven into the makeup scene by a script: what the dump shows of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::ScratchDir;

namespace {

using Json = nlohmann::ordered_json;

// Single quotes make the shell take a path literally, spaces included. The string itself must hold
// no single quote.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs in the scratch directory with the output dropped. The result is 0 only when both the change
// of directory and the game succeed.
int run_in(const ScratchDir& dir, const std::string& args) {
    const std::string command = "cd " + quoted(dir.str()) + " && " + quoted(MAKEOVER_GAME_BIN) +
                                " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// Parents go in before their children, and emplace keeps the first node of a repeated key, such as
// the remover's. The map points into the dump, which must outlive it.
void collect(const Json& node, std::map<std::string, const Json*>& by_key) {
    if (node.at("key").is_string())
        by_key.emplace(node.at("key").get<std::string>(), &node);
    if (node.contains("children"))
        for (const auto& child : node.at("children"))
            collect(child, by_key);
}

bool played(const Json& dump, const std::string& key) {
    for (const auto& sound : dump.at("sounds"))
        if (sound.at("key") == key)
            return true;
    return false;
}

// An entry may be a bare name or an object with a "name"; both are accepted.
bool has_temp_file(const Json& dump, const std::string& name) {
    for (const auto& file : dump.at("temp_files"))
        if ((file.is_string() && file == name) ||
            (file.is_object() && file.value("name", "") == name))
            return true;
    return false;
}

TEST(MakeupDriver, FirstVisitFlickAndNextArrow) {
    ScratchDir dir;
    const std::string script =
        std::string(MAKEOVER_SOURCE_DIR) + "/tests/game/scenes/makeup/first_visit.script";
    // A failed run ends the test here, before any dump is read.
    ASSERT_EQ(run_in(dir, "--headless --seed 1 --script " + quoted(script) + " --temp-dir " +
                              quoted(dir.str())),
              0);
    const auto first = makeover::HelperLibrary::load_file(dir.str(), "makeup_first_visit.json");
    ASSERT_TRUE(first);
    std::map<std::string, const Json*> by_key;
    collect(first->at("display"), by_key);
    // The tools and trays are found by their catalogue keys.
    for (const char* key :
         {"hair_comb_table.png", "contacts_container_table.png", "eyeliner_table_3",
          "eyeshadow_brush_table", "blush_table_cloth", "mascara_table_closed_3",
          "mascara_table_color_1_type_4", "lipstick_table_10", "makeup_remover",
          "necklace_table.png", "earing_box_table.png", "gem_box_table.png", "crown_table.png",
          "table.png"})
        EXPECT_TRUE(by_key.count(key)) << key;
    const auto& state = first->at("state");
    // The state holds names without the extension, while the display's keys carry it.
    EXPECT_TRUE(by_key.count(state.at("selected_hair_file_name").get<std::string>() + ".png"));
    EXPECT_TRUE(by_key.count(state.at("selected_contacts_file_name").get<std::string>() + ".png"));
    // The flick turned the desk to its second page.
    ASSERT_TRUE(by_key.count("desk_items"));
    const double actual_width = first->at("content").at("actual_width").get<double>();
    // One page step to the left, 1.25 actual widths, is where page 2 rests.
    EXPECT_NEAR(by_key.at("desk_items")->at("x").get<double>(), -1.25 * actual_width, 0.01);
    EXPECT_TRUE(played(*first, "desk_swipe"));

    // A second dump from the same run, read for the head picture among the temporary files.
    const auto after = makeover::HelperLibrary::load_file(dir.str(), "makeup_moved_on.json");
    ASSERT_TRUE(after);
    EXPECT_TRUE(has_temp_file(*after, "makeup_head.png@2x.png")) << after->at("temp_files");
}

}  // namespace
