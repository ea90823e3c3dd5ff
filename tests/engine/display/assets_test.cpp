#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "../../../engine/src/display/picture_cache.hpp"
#include "display_test_support.hpp"
#include "engine/assets.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
  protected:
    // CTest runs each test in its own process, side by side: every test gets its own folders.
    fs::path root = fs::path(::testing::TempDir()) /
                    ("assets_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Members are initialised in the order they are declared, so root has to stay above the two
    // folders built from it.
    fs::path res = root / "res";
    fs::path tmp = root / "tmp";
    Screen screen = testing::square_screen(200, 100);
    std::vector<std::string> log;

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(res / "images");
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(root); }
    void put(const fs::path& p, int w, int h, Color c = {1, 1, 1, 1}) {
        ASSERT_TRUE(write_png(*testing::solid_raster(w, h, c), p.string()));
    }
    Assets assets(bool decode_ahead = false) {
        Assets a(screen, res.string(), tmp.string(), decode_ahead);
        a.on_log = [this](const std::string& line) { log.push_back(line); };
        return a;
    }
};

TEST_F(AssetsTest, VariantIsPickedInBothDirectoriesAndFallsBackToThePlainFile) {
    // Every file has its own size, so the width alone identifies it. The fixture's screen has two
    // pixels per unit, which selects "@2x".
    put(res / "images/x.png", 1, 1);
    put(res / "images/x@2x.png", 2, 2);
    put(res / "images/y.png", 3, 3);
    put(tmp / "head.png", 4, 4);
    put(tmp / "head@2x.png", 8, 8);
    Assets a = assets();
    EXPECT_EQ(a.load_raster("images/x.png")->width(), 2);
    EXPECT_EQ(a.load_raster("images/y.png")->width(), 3);
    EXPECT_EQ(a.load_raster("head.png", Assets::Dir::temp)->width(), 8);
    auto image = a.new_image("images/x.png", 50, 40);
    ASSERT_TRUE(image);
    // The image takes the size asked for in units, not the 2 pixels of its file, and keeps the
    // plain name without the suffix.
    EXPECT_EQ(image->width(), 50);
    EXPECT_EQ(image->file_name, "images/x.png");

    screen = testing::square_screen(100, 100);
    EXPECT_EQ(a.load_raster("images/x.png")->width(), 1);
    screen = testing::square_screen(400, 100);  // "@4x" is absent: plain file
    EXPECT_EQ(a.load_raster("images/x.png")->width(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(AssetsTest, RewrittenFileIsReadAgain) {
    Assets a = assets();
    put(tmp / "model.png", 2, 2, {1, 0, 0, 1});
    auto first = a.load_raster("model.png", Assets::Dir::temp);
    EXPECT_EQ(a.load_raster("model.png", Assets::Dir::temp), first);  // cached while unchanged
    put(tmp / "model.png", 2, 2, {0, 0, 1, 1});
    auto second = a.load_raster("model.png", Assets::Dir::temp);
    ASSERT_TRUE(second);
    EXPECT_EQ(testing::px(*second, 0, 0), testing::blue);
    // Reloading makes a new raster; whoever still holds the first one keeps the old pixels.
    EXPECT_EQ(testing::px(*first, 0, 0), testing::red);
}

TEST_F(AssetsTest, MissingAndCorruptFilesGiveNothingAndALogLine) {
    Assets a = assets();
    EXPECT_EQ(a.load_raster("images/none.png"), nullptr);
    EXPECT_EQ(a.new_image("images/none.png", 1, 1), nullptr);
    std::ofstream(res / "images/bad.png") << "not a picture";
    EXPECT_EQ(a.load_raster("images/bad.png"), nullptr);
    EXPECT_FALSE(a.new_mask("images/none.png"));
    // One line for each of the four failed calls: two for the missing picture, one for the corrupt
    // one and one for the mask.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(AssetsTest, MaskIsReadFromExactlyThatFile) {
    put(res / "images/brush.png", 5, 5);
    put(res / "images/brush@2x.png", 10, 10);
    Assets a = assets();
    auto mask = a.new_mask("images/brush.png");
    ASSERT_TRUE(mask);
    // An ordinary lookup on this screen would take the 10-pixel variant.
    EXPECT_EQ(mask->raster->width(), 5);
    EXPECT_EQ(mask->path, (res / "images/brush.png").string());
}

// Square screen of 200 pixels for 100 units: two device pixels per unit.
TEST_F(AssetsTest, APictureFarLargerThanItIsShownIsKeptNearTheShownSize) {
    put(res / "images/huge.png", 1000, 600, {0.2f, 0.4f, 0.8f, 1});
    Assets a = assets();
    // Shown at 40 x 30 units, 80 x 60 pixels: reduced by min(1000 / 80, 600 / 60) = 10.
    auto small = a.new_image("images/huge.png", 40, 30);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->raster()->width(), 100);
    EXPECT_EQ(small->raster()->height(), 60);
    EXPECT_TRUE(
        testing::near(testing::px(*small->raster(), 50, 30), testing::Px{51, 102, 204, 255}));
    EXPECT_EQ(small->width(), 40);
    // The same picture shown larger is read again with more detail; smaller, it shares.
    auto large = a.new_image("images/huge.png", 250, 150);
    // 250 x 150 units are 500 x 300 pixels, so the factor is min(1000 / 500, 600 / 300) = 2. At
    // 260 x 160 units it is min(1000 / 520, 600 / 320) = 1.875, which is below 2 and leaves the
    // picture whole.
    EXPECT_EQ(large->raster()->width(), 500);
    // The 40 x 30 request now gets the 500-pixel raster, not the 100-pixel one it got at first.
    EXPECT_EQ(a.new_image("images/huge.png", 40, 30)->raster(), large->raster());
    // Pictures near their shown size, and rasters asked for without a size, keep every pixel.
    EXPECT_EQ(a.new_image("images/huge.png", 260, 160)->raster()->width(), 1000);
    EXPECT_EQ(a.load_raster("images/huge.png")->width(), 1000);
    // Absurd sizes are only absurd: no reduction, no failure.
    for (double size : {0.0, -5.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(a.new_image("images/huge.png", size, size)) << size;
    EXPECT_TRUE(log.empty());
}

// Decoding ahead, an image comes at once and its pixels when first asked for: the raster a
// decode where asked would give, and with it the copy for the size it is shown at, which is
// what the renderer would prepare from that raster.
TEST_F(AssetsTest, DecodedAheadAnImageGetsThePixelsADecodeWhereAskedGivesAndItsShownCopy) {
    put(res / "images/sky.png", 90, 40, {0.2f, 0.4f, 0.8f, 1});
    Assets ahead = assets(true), where_asked = assets();
    auto image = ahead.new_image("images/sky.png", 35.3, 16.1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->pending());
    const auto& raster = image->raster();
    EXPECT_FALSE(image->pending());
    auto plain = where_asked.new_image("images/sky.png", 35.3, 16.1);
    ASSERT_TRUE(raster && plain->raster());
    EXPECT_EQ(raster->width(), plain->raster()->width());
    EXPECT_TRUE(std::equal(raster->data(), raster->data() + 90 * 40, plain->raster()->data()));
    EXPECT_EQ(plain->shown_copy(), nullptr);
    // 70.6 x 32.2 device pixels: a copy of 71 x 33, as the renderer's cache would make it.
    const auto& shown = image->shown_copy();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 71);
    EXPECT_EQ(shown->height(), 33);
    auto made = detail::shown_size_copy(*raster, 70.6, 32.2);
    EXPECT_TRUE(std::equal(shown->data(), shown->data() + 71 * 33, made->data()));
    // A second image of the picture at that size shares both, decoded once.
    auto again = ahead.new_image("images/sky.png", 35.3, 16.1);
    EXPECT_EQ(again->raster(), raster);
    EXPECT_EQ(again->shown_copy(), shown);
    EXPECT_TRUE(log.empty());
}

TEST_F(AssetsTest, DecodedAheadAMissingFileGivesNothingAndACorruptOneNoPixelsAndALogLine) {
    Assets a = assets(true);
    EXPECT_EQ(a.new_image("images/none.png", 10, 10), nullptr);
    EXPECT_EQ(log.size(), 1u);
    std::ofstream(res / "images/bad.png") << "not a picture";
    auto bad = a.new_image("images/bad.png", 10, 10);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->raster(), nullptr);
    a.poll();  // the failure's line is written on the event thread's next frame
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("Unable to read picture"), std::string::npos) << log[1];
}

// A picture a scene will show is decoded while held; an image made of it later shares it, and
// once nobody holds or shows it, it is freed.
TEST_F(AssetsTest, AHeldPictureIsReadyForTheImageMadeOfItLater) {
    put(res / "images/backdrop.png", 60, 60);
    Assets ahead = assets(true);
    PictureHold hold = ahead.hold_picture("images/backdrop.png", 25, 25);
    ASSERT_TRUE(hold);
    EXPECT_EQ(assets().hold_picture("images/backdrop.png", 25, 25), nullptr);
    auto image = ahead.new_image("images/backdrop.png", 25, 25);
    const Raster* raster = image->raster().get();
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(ahead.new_image("images/backdrop.png", 25, 25)->raster().get(), raster);
    EXPECT_GT(ahead.held_bytes(), 0u);
    image.reset();
    hold.reset();
    // The decoder that made it may still be letting go of its job.
    for (int i = 0; i < 2000 && ahead.held_bytes() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ahead.held_bytes(), 0u);
}

// Decoding ahead, a mask file a scene will use is decoded while held, as new_mask reads it (the
// file's own pixels, no variant); new_mask takes it from that decode, waiting for it when it is
// still under way, a rewritten file is read anew, and once let go and unused it is freed.
TEST_F(AssetsTest, AHeldMaskIsTakenFromItsDecodeReadyOrWaitedFor) {
    // Large enough to take a while, and no two rows alike, so that a reduced or resized decode
    // would show.
    Raster pattern(640, 480);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.data()[size_t(y) * pattern.width() + x] =
                0xff000000u | uint32_t((x * 7 + y * 13) & 0xff) * 0x010101u;
    for (const char* name : {"images/wait.png", "images/ready.png"})
        ASSERT_TRUE(write_png(pattern, (res / name).string()));
    put(res / "images/wait@2x.png", 3, 3);  // not for masks, whose callers pick the variant
    put(res / "images/ready@2x.png", 3, 3);
    EXPECT_EQ(assets().hold_mask("images/wait.png"), nullptr);
    const auto here = assets().new_mask("images/wait.png");
    ASSERT_TRUE(here);
    Assets ahead = assets(true);
    std::vector<PictureHold> holds;
    std::vector<std::optional<Mask>> masks;
    for (const bool wait_first : {false, true}) {
        const size_t before = ahead.held_bytes();
        const std::string name = wait_first ? "images/ready.png" : "images/wait.png";
        holds.push_back(ahead.hold_mask(name));
        ASSERT_TRUE(holds.back());
        if (wait_first)
            while (ahead.held_bytes() == 0) {  // settled by a frame once its worker is done
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ahead.poll();
            }
        const auto& mask = masks.emplace_back(ahead.new_mask(name));
        ASSERT_TRUE(mask && mask->raster) << name;
        EXPECT_EQ(mask->path, (res / name).string());
        EXPECT_EQ(mask->raster->width(), 640);
        EXPECT_EQ(mask->raster->height(), 480);
        EXPECT_TRUE(std::equal(pattern.data(), pattern.data() + 640 * 480, mask->raster->data()))
            << name;
        // Decoded once, by the decode held.
        EXPECT_EQ(ahead.held_bytes(), before + size_t(mask->raster->stride()) * 480) << name;
    }
    masks.clear();
    holds.clear();
    // A file rewritten since it was held is read anew.
    PictureHold hold = ahead.hold_mask("images/wait.png");
    put(res / "images/wait.png", 5, 5);
    auto rewritten = ahead.new_mask("images/wait.png");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->raster->width(), 5);
    // Let go and no longer used, it is freed.
    rewritten.reset();
    hold.reset();
    for (int i = 0; i < 2000 && ahead.held_bytes() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ahead.poll();
    }
    EXPECT_EQ(ahead.held_bytes(), 0u);
    EXPECT_TRUE(log.empty());
}

// Pixels decoded elsewhere that the test declares ready.
class Decoding : public PendingPicture {
  public:
    Pixels take() override {
        ++taken;
        return {testing::solid_raster(4, 4, {1, 0, 0, 1}), nullptr};
    }
    bool ready() const override { return done; }
    bool done = false;
    int taken = 0;
};

// An image that takes another's place is handed over only once it can be drawn without a wait:
// at once when it can, else by the first frame after its decode; finishing hands over every one
// still waiting, in the order asked, taking their pixels, and those asked for meanwhile too.
TEST_F(AssetsTest, AnImageWaitingToBeShownIsHandedOverOnceItsPixelsAreReady) {
    put(res / "images/x.png", 4, 4);
    Assets a = assets();
    std::vector<std::string> handed;
    auto to = [&handed](std::string name) {
        return [&handed, name](std::unique_ptr<Image> image) {
            EXPECT_TRUE(image->ready()) << name;
            handed.push_back(name);
        };
    };
    a.when_ready(a.new_image("images/x.png", 4, 4), to("decoded where asked"));
    EXPECT_EQ(handed, std::vector<std::string>{"decoded where asked"});

    auto first = std::make_shared<Decoding>(), second = std::make_shared<Decoding>();
    a.when_ready(std::make_unique<Image>(first, 4, 4), to("first"));
    a.when_ready(std::make_unique<Image>(second, 4, 4), to("second"));
    a.poll();
    EXPECT_EQ(handed.size(), 1u);
    second->done = true;
    a.poll();
    EXPECT_EQ(handed.back(), "second");
    EXPECT_EQ(first->taken, 0);  // nothing waited for it

    auto third = std::make_shared<Decoding>();
    a.when_ready(std::make_unique<Image>(third, 4, 4), [&](std::unique_ptr<Image>) {
        handed.push_back("third");
        a.when_ready(std::make_unique<Image>(std::make_shared<Decoding>(), 4, 4),
                     to("asked by the third"));
    });
    a.finish_when_ready();
    EXPECT_EQ(handed, (std::vector<std::string>{"decoded where asked", "second", "first", "third",
                                                "asked by the third"}));
    EXPECT_EQ(first->taken, 1);
    a.poll();
    EXPECT_EQ(handed.size(), 5u);
}

}  // namespace
}  // namespace engine
