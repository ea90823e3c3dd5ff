// The layout files in content/layout are where every catalogue record stands, and a catalogue the
// game saved (after the layout overlay moved pictures) merges back into them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/resource_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Ordered = nlohmann::ordered_json;
using content_test::read_file;
using content_test::resources;

const fs::path& layouts() {
    static const fs::path dir = fs::path(MAKEOVER_SOURCE_DIR) / "content/layout";
    return dir;
}

Ordered read_ordered(const fs::path& path) {
    return Ordered::parse(read_file(path), nullptr, false);
}

std::vector<std::string> lines_of(const fs::path& path) {
    std::istringstream in(read_file(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using Scratch = content_test::ScratchDir;

int content_gen(const std::vector<std::string>& args) {
    std::vector<std::string> argv{MAKEOVER_CONTENT_GEN};
    argv.insert(argv.end(), args.begin(), args.end());
    return content_test::finish(content_test::start(argv));
}

TEST(ContentLayout, CataloguesTakeTheirRecordsFromTheLayoutFiles) {
    for (const std::string& scene : content_test::scene_tables()) {
        const Ordered layout = read_ordered(layouts() / (scene + ".json"));
        ASSERT_TRUE(layout.is_object()) << scene;
        // The same records, in the same order, with the same four numbers.
        EXPECT_EQ(layout, read_ordered(resources() / "json" / (scene + ".json"))) << scene;
    }
}

// The game saves its whole table: every record, the fields the game added, the moved percentages
// at two decimals. Merging takes exactly the moved records; a regenerated resource directory then
// has them, and the game places the picture there.
TEST(ContentLayout, ASavedCatalogueMergesBackAndTheNextGenerationPlacesIt) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path layout_dir = scratch.path() / "layout",
                   saved = scratch.path() / "json/home.json";
    fs::copy(layouts(), layout_dir);
    fs::create_directories(saved.parent_path());
    Ordered table = read_ordered(resources() / "json/home.json");
    for (auto& [key, record] : table.items())
        record["image_path"] = "images/home/" + key;
    table["title.png"]["center_x_perc"] = 51.11;
    table["model_ivy.png"]["center_y_perc"] = 47.37;
    std::ofstream(saved) << table.dump();

    ASSERT_EQ(content_gen({"--merge-layout", saved.string(), "--layout", layout_dir.string()}), 0);
    const auto before = lines_of(layouts() / "home.json"),
               after = lines_of(layout_dir / "home.json");
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(after[i].substr(0, after[i].find(':')));
    EXPECT_EQ(changed, (std::vector<std::string>{R"(  "model_ivy.png")", R"(  "title.png")"}));
    for (const std::string& scene : content_test::scene_tables()) {
        if (scene == "home")
            continue;
        EXPECT_EQ(read_file(layout_dir / (scene + ".json")),
                  read_file(layouts() / (scene + ".json")))
            << scene;
    }
    // Merging again changes nothing.
    const std::string merged = read_file(layout_dir / "home.json");
    ASSERT_EQ(content_gen({"--merge-layout", saved.string(), "--layout", layout_dir.string()}), 0);
    EXPECT_EQ(read_file(layout_dir / "home.json"), merged);

    const fs::path out = scratch.path() / "resources";
    ASSERT_EQ(content_gen({"--out", out.string(), "--layout", layout_dir.string()}), 0);
    const Ordered generated = read_ordered(out / "json/home.json");
    EXPECT_EQ(generated["title.png"]["center_x_perc"], 51.11);
    EXPECT_EQ(generated["model_ivy.png"]["center_y_perc"], 47.37);

#ifdef MAKEOVER_GAME_BIN
    // The game on the new resources: 400 x 712 content, so x = 51.11 * 4.5 - 25.
    const fs::path script = scratch.path() / "look.txt", dump = scratch.path() / "dump.json";
    std::ofstream(script) << "wait 1000\ndump " << dump.string() << "\n";
    ASSERT_EQ(content_test::finish(content_test::start({MAKEOVER_GAME_BIN, "--headless", "--screen",
                                                        "800x1424", "--resource-dir", out.string(),
                                                        "--script", script.string()})),
              0);
    const auto tree = nlohmann::json::parse(read_file(dump), nullptr, false);
    ASSERT_TRUE(tree.is_object());
    int found = 0;
    const auto visit = [&found](const nlohmann::json& node, const auto& self) -> void {
        if (node.contains("key") && node["key"] == "title.png") {
            EXPECT_NEAR(node["x"].get<double>(), 51.11 * 4.5 - 25, 0.001);
            ++found;
        }
        if (node.contains("children"))
            for (const auto& child : node["children"])
                self(child, self);
    };
    visit(tree["display"], visit);
    EXPECT_EQ(found, 1);
#endif
}

// A layout that lacks a record the generator makes (or holds one it does not make) stops the
// generation: the build fails instead of placing a picture at the origin.
TEST(ContentLayout, AGenerationStopsAtALayoutThatDoesNotMatch) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path layout_dir = scratch.path() / "layout";
    fs::copy(layouts(), layout_dir);
    std::string show = read_file(layout_dir / "show.json");
    const auto girl = show.find(",\n  \"girl.png\"");
    ASSERT_NE(girl, std::string::npos);
    show.erase(girl, show.find('\n', girl + 2) - girl);
    std::ofstream(layout_dir / "show.json", std::ios::trunc) << show;
    const fs::path out = scratch.path() / "resources";
    EXPECT_NE(content_gen({"--out", out.string(), "--layout", layout_dir.string()}), 0);
    EXPECT_FALSE(fs::exists(out / "json/show.json"));
}

}  // namespace
