// Pictures saved and files removed in the background: in order, each file whole and as write_png
// writes it, readable from memory while it waits, and on the disk before the service goes.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display_test_support.hpp"
#include "engine/assets.hpp"
#include "engine/file_saves.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Pixels that deflate slowly, so that the worker is still busy with them while a test goes on.
std::shared_ptr<Raster> noise(int w, int h, uint32_t seed) {
    auto r = std::make_shared<Raster>(w, h);
    for (int i = 0; i < w * h; ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same pixels on every run.
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits of colour, so alpha stays 255 and no colour is changed by
        // premultiplying.
        r->data()[i] = 0xff000000u | (seed >> 8);
    }
    return r;
}

// A missing file reads as an empty string, the same as an empty one.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class FileSavesTest : public ::testing::Test {
  protected:
    // Process id and test name keep tests that run side by side out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("saves_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare the whole list, which also
        // reveals stray files.
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(FileSavesTest, JobsRunInOrderAndEachFileIsWhatWritePngWrites) {
    // The large picture is saved first to keep the worker occupied, so the small jobs are likely
    // still waiting when they are looked up.
    const auto busy = noise(1500, 1500, 1), a = noise(40, 30, 2), b = noise(30, 40, 3);
    const std::string p = (dir / "p.png").string(), q = (dir / "q.png").string();
    // Declared before the service, and so destroyed after it: the completions hold a reference to
    // this list.
    std::vector<std::pair<std::string, bool>> done;
    const auto note = [&done](std::string what) {
        return [&done, what](bool written) { done.emplace_back(what, written); };
    };
    FileSaves saves;
    saves.save_png(busy, q, note("busy"));
    saves.save_png(a, p, note("a"));
    saves.remove(p);
    // Removing a file that never existed must not disturb the jobs after it.
    saves.remove((dir / "never.png").string());
    saves.save_png(b, p, note("b"));
    // A read while the jobs wait sees the last of them.
    const auto waiting = saves.pending(p);
    // The worker may already have got through everything, in which case nothing is pending; the
    // checks inside apply only if it has not.
    if (waiting) {
        EXPECT_FALSE(waiting->removed());
        ASSERT_TRUE(waiting->png());
        // Three jobs name this path: save a, remove, save b. The lookup must answer for the last,
        // not for the one the worker reaches next.
        EXPECT_EQ(*waiting->png(), *encode_png(*b));
    }
    // Returns once the jobs are on the disk, so nothing is pending afterwards, but it runs no
    // completions; poll does that.
    saves.finish();
    EXPECT_FALSE(saves.pending(p));
    EXPECT_TRUE(done.empty()) << "completions come on the event thread only";
    saves.poll();
    // Completions arrive in the order the saves were asked for. The two removals have none.
    const std::vector<std::pair<std::string, bool>> expected{
        {"busy", true}, {"a", true}, {"b", true}};
    EXPECT_EQ(done, expected);
    ASSERT_TRUE(write_png(*b, (dir / "direct.png").string()));
    EXPECT_EQ(bytes_of(p), bytes_of(dir / "direct.png"));
    EXPECT_EQ(bytes_of(q), *encode_png(*busy));
    // No file left beside them.
    EXPECT_EQ(names(), (std::vector<std::string>{"direct.png", "p.png", "q.png"}));
}

TEST_F(FileSavesTest, APendingRemovalReadsAsMissingAndAFailedSaveIsReported) {
    const std::string p = (dir / "p.png").string();
    // The file is really there, so a pending removal has something to hide from readers.
    ASSERT_TRUE(write_png(*noise(4, 4, 5), p));
    std::vector<bool> done;
    FileSaves saves;
    saves.save_png(noise(1500, 1500, 6), (dir / "busy.png").string());
    saves.remove(p);
    if (const auto waiting = saves.pending(p)) {
        EXPECT_TRUE(waiting->removed());
        EXPECT_FALSE(waiting->png());
    }
    // Missing parent folders are not created, so this save fails, and its completion is told so.
    saves.save_png(noise(4, 4, 7), (dir / "no/such/folder.png").string(),
                   [&done](bool written) { done.push_back(written); });
    // A null picture is a failed save as well, not a crash, and must not bring back the file
    // removed above.
    saves.save_png(nullptr, p, [&done](bool written) { done.push_back(written); });
    saves.finish();
    saves.poll();
    EXPECT_EQ(done, (std::vector<bool>{false, false}));
    // Neither failed save left anything behind, not even a partial file.
    EXPECT_EQ(names(), (std::vector<std::string>{"busy.png"}));
}

TEST_F(FileSavesTest, WaitingJobsAreFinishedBeforeTheServiceGoes) {
    const auto big = noise(1500, 1500, 8);
    {
        // The inner scope ends with both saves probably unfinished and without a call to finish,
        // so the destructor alone has to see them through. Both jobs share one raster.
        FileSaves saves;
        saves.save_png(big, (dir / "a.png").string());
        saves.save_png(big, (dir / "b.png").string());
    }
    const std::string expected = *encode_png(*big);
    EXPECT_EQ(bytes_of(dir / "a.png"), expected);
    EXPECT_EQ(bytes_of(dir / "b.png"), expected);
}

TEST_F(FileSavesTest, NotInTheBackgroundEachJobIsDoneWhereItIsAskedFor) {
    // With false, saving and removing are complete when the call returns, so the disk can be
    // checked at once and nothing is ever pending.
    FileSaves saves(false);
    bool written = false;
    saves.save_png(noise(20, 20, 9), (dir / "a.png").string(),
                   [&written](bool ok) { written = ok; });
    EXPECT_TRUE(fs::exists(dir / "a.png"));
    EXPECT_FALSE(saves.pending((dir / "a.png").string()));
    saves.remove((dir / "a.png").string());
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    // Completions are looked at only after a poll, as with the background service, so callers can
    // treat both modes alike.
    saves.poll();
    EXPECT_TRUE(written);
}

// Through Assets, as a scene reads the picture the scene before saved: the variant of the
// device, the pixels of the file once written.
TEST_F(FileSavesTest, AssetsReadAFileStillBeingSavedAsItWillBe) {
    fs::create_directories(dir / "res");
    const Screen screen = testing::square_screen(200, 100);  // two pixels a unit: "@2x"
    // The folder the saves go to is also the temporary directory of these assets, which is how a
    // read finds a waiting save by its path.
    Assets assets(screen, (dir / "res").string(), dir.string(), true);
    std::vector<std::string> log;
    assets.on_log = [&log](const std::string& line) { log.push_back(line); };
    const std::string gone = (dir / "gone.png").string();
    ASSERT_TRUE(write_png(*noise(4, 4, 10), gone));
    const auto head = testing::solid_raster(8, 6, {0.25f, 0.5f, 1, 0.5f});
    auto& saves = assets.saves();
    saves.save_png(noise(1500, 1500, 11), (dir / "busy.png").string());
    // Saved under the variant's name but read below as "head.png": the choice of variant has to
    // consider waiting saves and not just files on the disk.
    saves.save_png(head, (dir / "head@2x.png").string());
    saves.remove(gone);

    // These reads come before finish on purpose; after it they would only test reading from the
    // disk.
    const auto read = assets.load_raster("head.png", Assets::Dir::temp);
    auto image = assets.new_image("head.png", 4, 3, Assets::Dir::temp);
    // The file may still be on the disk at this point, yet its waiting removal has to make it read
    // as missing.
    EXPECT_FALSE(assets.load_raster("gone.png", Assets::Dir::temp));
    saves.finish();
    // Decoded straight from the file, bypassing the assets, as the reference for both reads.
    const auto from_disk = decode_image_file((dir / "head@2x.png").string()).raster;
    ASSERT_TRUE(read && image && from_disk);
    ASSERT_EQ(read->width(), 8);
    ASSERT_EQ(read->height(), 6);
    ASSERT_TRUE(image->raster());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(testing::px(*read, x, y), testing::px(*from_disk, x, y));
            EXPECT_EQ(testing::px(*image->raster(), x, y), testing::px(*from_disk, x, y));
        }
    // The one line is for the removed file; the two reads of the waiting save must log nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Missing picture file"), std::string::npos) << log[0];
}

// Every alpha with colours up to it and past it (pixels no premultiplied picture holds): a
// waiting save read in full is exactly what the decoder makes of the file.
TEST_F(FileSavesTest, AWaitingSaveReadInFullHasTheFilesPixelsAtEveryAlpha) {
    // One column for each alpha and one row for each strength of colour.
    auto saved = std::make_shared<Raster>(256, 8);
    for (int y = 0; y < 8; ++y)
        for (int a = 0; a < 256; ++a) {
            // Red is y sixths of alpha: row 6 equals it and row 7 passes it, alpha 120 giving 140.
            // Green falls as alpha rises and exceeds it up to alpha 127, where it is 128. Blue, at
            // half of alpha, stays within it.
            const uint32_t c = uint32_t(std::min(255, a * y / 6)), d = uint32_t(255 - a);
            saved->data()[y * 256 + a] = uint32_t(a) << 24 | c << 16 | d << 8 | uint32_t(a / 2);
        }
    const Screen screen = testing::square_screen(100, 100);
    Assets assets(screen, dir.string(), dir.string(), true);
    // Keeps the worker busy, so that the read below probably meets the save while it waits.
    assets.saves().save_png(noise(1500, 1500, 12), (dir / "busy.png").string());
    assets.saves().save_png(saved, (dir / "every_alpha.png").string());
    const auto read = assets.load_raster("every_alpha.png", Assets::Dir::temp);
    assets.saves().finish();
    const auto from_disk = decode_image_file((dir / "every_alpha.png").string()).raster;
    ASSERT_TRUE(read && from_disk);
    ASSERT_EQ(read->width(), 256);
    // ASSERT stops at the first difference instead of reporting up to 2048 of them.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(testing::px(*read, x, y), testing::px(*from_disk, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace engine
