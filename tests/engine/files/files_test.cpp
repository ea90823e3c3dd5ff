/*
 * Checks the engine's file helpers against real files: reads bounded by size, writes and copies
 * that replace their target whole, and the preparation of a directory for temporary files. The
 * tests that need a directory build their own Scratch, set files up in it with plain streams, call
 * the engine, then look at the contents and the sorted listing. Comparing whole listings matters
 * as much as comparing contents, because a forgotten temporary file shows up there as an extra
 * name.
 */
#include "engine/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns one fresh directory for the length of a test and removes it with everything inside at the
// end. Keep one object per directory: a copy would hold the same path, and whichever went first
// would delete the files of both.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer; data()
        // of a non-const string gives one.
        path_ = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ec;
        // With an error_code, a failed removal is ignored rather than thrown out of the
        // destructor.
        fs::remove_all(path_, ec);
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller goes on.
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        // A directory is iterated in no specified order; sorting lets tests compare whole listings
        // and pick entries by index.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path path_;
};

// A process id that no process holds: a child that has already been reaped.
pid_t finished_process() {
    const pid_t child = ::fork();
    // The child leaves through _exit so that it runs none of the exit handlers and flushes none of
    // the output buffers it inherited from the test program.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(ReadFile, AnythingButAReadableRegularFileCountsAsMissing) {
    Scratch dir;
    fs::create_directory(dir.path("a_directory"));
    ASSERT_EQ(::mkfifo(dir.path("a_pipe").c_str(), 0600), 0);
    dir.write("big", std::string(100, 'x'));
    // Each is answered at once with a reason; none throws, none waits on a writer. Reading
    // /proc/self/mem from its start fails with an I/O error.
    for (const std::string& path :
         {dir.path("missing"), dir.path("a_directory"), dir.path("a_pipe"),
          std::string("/dev/zero"), std::string("/proc/self/mem"), dir.path("big")}) {
        std::string error;
        // "big" holds 100 bytes, so a limit of 64 refuses it; the last check of this test reads it
        // with a limit of exactly 100, which shows that the limit itself is still allowed.
        EXPECT_FALSE(engine::read_file(path, 64, &error)) << path;
        EXPECT_NE(error, "") << path;
    }
    // "big" and /proc/self/mem are left out here: both are regular files by type, and what fails
    // for them above is the reading, not the kind of file.
    for (const std::string& path : {dir.path("missing"), dir.path("a_directory"),
                                    dir.path("a_pipe"), std::string("/dev/zero")})
        EXPECT_FALSE(engine::open_regular_file(path)) << path;
    EXPECT_EQ(engine::read_file(dir.path("big"), 100), std::string(100, 'x'));
}

TEST(AtomicFile, CommitReplacesTheTargetWhole) {
    Scratch dir;
    dir.write("icon.png", "an older and longer content");
    engine::AtomicFile file(dir.path("icon.png"));
    ASSERT_TRUE(file.write("new", 3));
    // Until the commit the bytes wait under a temporary name naming this process.
    const auto waiting = dir.entries();
    // The target's name is a prefix of the temporary one and so sorts first, which puts the
    // temporary file at index 1.
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_TRUE(waiting[1].starts_with("icon.png.part-" + std::to_string(::getpid()) + "-"))
        << waiting[1];
    EXPECT_TRUE(engine::is_temporary_name(waiting[1]));
    // A second write appends: "new" and "er" make "newer". The old content is longer, so any part
    // of it that survived would show in the comparison.
    ASSERT_TRUE(file.write("er", 2));
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(dir.read("icon.png"), "newer");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST(AtomicFile, CommitWithoutBytesMakesAnEmptyFile) {
    Scratch dir;
    engine::AtomicFile file(dir.path("empty"));
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"empty"});
    EXPECT_EQ(dir.read("empty"), "");
}

TEST(AtomicFile, DroppedOrDiscardedLeavesTargetAndNoTemporaryFile) {
    Scratch dir;
    dir.write("keep", "old");
    {
        // The inner scope ends without commit or discard, so the destructor alone has to remove
        // the temporary file.
        engine::AtomicFile file(dir.path("keep"));
        ASSERT_TRUE(file.write("partial", 7));
        EXPECT_EQ(dir.entries().size(), 2u);
    }
    engine::AtomicFile file(dir.path("keep"));
    ASSERT_TRUE(file.write("partial", 7));
    // This object is still alive when the directory is listed below, so the removal must come from
    // discard itself and not from the destructor.
    file.discard();
    EXPECT_EQ(dir.read("keep"), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep"});
}

TEST(AtomicFile, MissingDirectoryIsReportedNotThrown) {
    Scratch dir;
    engine::AtomicFile file(dir.path("no/such/dir/file"));
    // Construction does not throw for a directory that is not there; the failure comes back from
    // write as false and again from commit as a non-empty text.
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_NE(file.commit(), "");
    std::string error;
    EXPECT_FALSE(engine::write_file_atomically(dir.path("no/such/file"), "x", &error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicFile, CopiesReplaceTheirTargetAndNeedARegularSource) {
    Scratch dir;
    dir.write("photo.png", std::string(200000, 'p'));
    dir.write("copy.png", "old");
    ASSERT_TRUE(engine::copy_file_atomically(dir.path("photo.png"), dir.path("copy.png")));
    EXPECT_EQ(dir.read("copy.png"), std::string(200000, 'p'));
    fs::create_directory(dir.path("folder"));
    // The refused copy must leave the result of the earlier one in place, not an emptied or
    // missing target.
    EXPECT_FALSE(engine::copy_file_atomically(dir.path("folder"), dir.path("copy.png")));
    EXPECT_EQ(dir.read("copy.png"), std::string(200000, 'p'));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"copy.png", "folder", "photo.png"}));
}

TEST(TempDir, AMissingDirectoryIsMadeForItsOwnerOnly) {
    Scratch dir;
    const std::string temp = dir.path("cache/makeover");
    // Neither "cache" nor "makeover" exists yet, so both levels are made. The result counts
    // removed files, hence 0 for a new directory.
    EXPECT_EQ(engine::prepare_temp_dir(temp), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A file where the directory should be is reported, not replaced.
    dir.write("taken", "a file");
    std::string error;
    EXPECT_FALSE(engine::prepare_temp_dir(dir.path("taken"), &error));
    EXPECT_NE(error, "");
}

TEST(TempDir, StartUpRemovesWhatDeadWritersLeftAndNothingElse) {
    Scratch dir;
    const std::string dead = std::to_string(finished_process());
    // The parent serves as a living writer: a process whose parent ends is given another, so this
    // id belongs to a running process.
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // Names with a process id go when that process is dead or is this one: at start-up this
    // process has nothing half written, so its id must come from an earlier holder. The names
    // without an id go by their pattern alone.
    const std::vector<std::string> stale{"head.png.part-" + dead + "-a1B2c3",
                                         "user_info.json.part-" + self + "-Zz9yY8",
                                         "dressup_full@2x.png.part.part",
                                         "dressup_full@2x.png.part",
                                         "config.json.tmp-Ab12Cd",
                                         "device_id.tmp4711",
                                         "icon.png.part-x1y2z3"};
    // These are near misses: a part file whose writer still runs, a name that merely begins with
    // "part", an ending of seven characters where the stale names have six, and ".tmp" with
    // nothing after it.
    const std::vector<std::string> kept{
        "config.json", "dressup_full@2x.png",     "head.png.part-" + alive + "-a1B2c3",
        "party.png",   "notes.part-1234-toolong", "report.tmp"};
    for (const auto& name : stale)
        dir.write(name, "x");
    for (const auto& name : kept)
        dir.write(name, "x");
    fs::create_directory(dir.path("icons"));
    dir.write("icons/more.png.part-" + dead + "-QwErTy", "x");
    // The extra one is the file inside "icons", so 7 + 1 = 8 files are removed. The subdirectory
    // is searched but stays, even when that leaves it empty.
    EXPECT_EQ(engine::prepare_temp_dir(dir.path("")), stale.size() + 1);
    std::vector<std::string> expected = kept;
    expected.push_back("icons");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_TRUE(fs::is_empty(dir.path("icons")));
}

}  // namespace
