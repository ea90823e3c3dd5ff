/*
 * Checks how HelperLibrary saves and loads JSON files, and which inputs it turns down. The fixture
 * gives each test a directory of its own, where files are either saved through the library or
 * written raw to imitate damaged ones. A failed load shows as an empty result, not as an
 * exception. The last test runs the loader over a whole folder of parsing samples.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/lib/helper_library.hpp"

using makeover::HelperLibrary;
using makeover::Table;
namespace fs = std::filesystem;

namespace {

class JsonFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running side by side do not share files.
        dir =
            fs::temp_directory_path() /
            ("makeover_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be loaded straight away. Binary mode keeps the bytes as given.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(JsonFiles, SaveThenLoadKeepsOrderAndValues) {
    const Table t = Table::parse(R"({"zeta": [1, 2], "alpha": {"x": true}, "s": "é"})");
    ASSERT_TRUE(HelperLibrary::save_file(dir.string(), "t.json", t));
    auto back = HelperLibrary::load_file(dir.string(), "t.json");
    ASSERT_TRUE(back);
    // Comparing the dumped text also catches a change in key order.
    EXPECT_EQ(back->dump(), t.dump());
}

TEST_F(JsonFiles, SaveReplacesEarlierContentAndLeavesNoTemporaryFile) {
    // The old text is longer on purpose: overwriting without truncating would leave its tail
    // behind the new JSON.
    write("t.json", R"({"old": "content that is longer than the new one"})");
    ASSERT_TRUE(HelperLibrary::save_file(dir.string(), "t.json", Table{{"new", 1}}));
    EXPECT_EQ(HelperLibrary::load_file(dir.string(), "t.json")->dump(), R"({"new":1})");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(JsonFiles, SaveToAMissingDirectoryIsSkipped) {
    EXPECT_FALSE(HelperLibrary::save_file((dir / "absent").string(), "t.json", Table{{"a", 1}}));
    EXPECT_FALSE(fs::exists(dir / "absent"));
}

TEST_F(JsonFiles, SaveOfInvalidUtf8DoesNotThrow) {
    const Table t = {{"bad", std::string("\xff\xfe")}};
    ASSERT_TRUE(HelperLibrary::save_file(dir.string(), "t.json", t));
    // What the invalid bytes turn into is left open; the file just has to be loadable.
    EXPECT_TRUE(HelperLibrary::load_file(dir.string(), "t.json"));
}

TEST_F(JsonFiles, MissingEmptyTruncatedAndNonJsonFilesGiveNone) {
    write("empty.json", "");
    write("truncated.json", R"({"a": [1, 2)");
    write("text.json", "not json at all");
    for (const char* name : {"missing.json", "empty.json", "truncated.json", "text.json"})
        EXPECT_FALSE(HelperLibrary::load_file(dir.string(), name)) << name;
    EXPECT_FALSE(HelperLibrary::load_file(dir.string(), ""));  // the directory itself
}

TEST_F(JsonFiles, DirectoriesAndDeeplyNestedDocumentsGiveNone) {
    fs::create_directory(dir / "folder.json");
    // The limit lies between the two files: 64 nested arrays load and 65 do not.
    write("deep.json", std::string(65, '[') + std::string(65, ']'));
    write("fine.json", std::string(64, '[') + std::string(64, ']'));
    EXPECT_FALSE(HelperLibrary::load_file(dir.string(), "folder.json"));
    EXPECT_FALSE(HelperLibrary::load_file(dir.string(), "deep.json"));
    EXPECT_TRUE(HelperLibrary::load_file(dir.string(), "fine.json"));
}

TEST(JsonTestSuite, RejectsNAcceptsYAndSurvivesI) {
    const fs::path suite = fs::path(MAKEOVER_TEST_DATA_DIR) / "json-test-suite/test_parsing";
    ASSERT_TRUE(fs::is_directory(suite)) << suite;
    int counted = 0;
    for (const auto& entry : fs::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        const auto table = HelperLibrary::load_file(suite.string(), name);
        // Names starting with n_ must be refused and those with y_ accepted. For the others either
        // result will do, as long as the call returns.
        if (name.starts_with("n_")) {
            EXPECT_FALSE(table) << name;
        } else if (name.starts_with("y_")) {
            EXPECT_TRUE(table) << name;
        }
        ++counted;
    }
    // Guards against a nearly empty folder, with which the loop would pass having tested little.
    EXPECT_GT(counted, 300);
}

}  // namespace
