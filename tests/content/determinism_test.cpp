// The generator writes the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "content/resource_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = content_test::read_file(entry.path());
    return files;
}

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "content_run_XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(ContentGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir first, second;
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    const pid_t a = content_test::start({MAKEOVER_CONTENT_GEN, "--out", first.path().string()});
    const pid_t b = content_test::start({MAKEOVER_CONTENT_GEN, "--out", second.path().string()});
    ASSERT_EQ(content_test::finish(a), 0);
    ASSERT_EQ(content_test::finish(b), 0);
    const auto one = snapshot(first.path()), two = snapshot(second.path());
    ASSERT_GT(one.size(), 1000u);
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        const auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
}

}  // namespace
