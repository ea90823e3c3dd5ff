// The generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/resource_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to dir, so the snapshots of two different directories can be compared
// name by name.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = content_test::read_file(entry.path());
    return files;
}

using content_test::ScratchDir;

TEST(ContentGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir first, second;
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    // Both runs are started before either is waited for, so they may overlap in time; each writes
    // to its own directory.
    const pid_t a = content_test::start({MAKEOVER_CONTENT_GEN, "--out", first.path().string()});
    const pid_t b = content_test::start({MAKEOVER_CONTENT_GEN, "--out", second.path().string()});
    ASSERT_EQ(content_test::finish(a), 0);
    ASSERT_EQ(content_test::finish(b), 0);
    const auto one = snapshot(first.path()), two = snapshot(second.path());
    // Two empty outputs would also be identical; this floor rules that out.
    ASSERT_GT(one.size(), 1000u);
    // With equal counts, finding each name of one in two proves that the sets of names match.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        const auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name;
        // A plain comparison keeps whole file contents out of the failure message.
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
}

// The generator is built without the sanitizers in every configuration, so that the resources
// are drawn quickly: its program names none of their runtimes.
TEST(ContentGenerator, IsLinkedWithoutTheSanitizerRuntimes) {
    const std::string program = content_test::read_file(MAKEOVER_CONTENT_GEN);
    ASSERT_GT(program.size(), 1000u);
    for (const char* runtime : {"libasan.so", "libubsan.so", "__asan_init", "__ubsan_handle"})
        EXPECT_EQ(program.find(runtime), std::string::npos) << runtime;
}

}  // namespace
