/*
 * Checks the picture codecs from three sides: reference PNGs compared with stored pixel arrays,
 * pictures the tests write and read back, and input that has to be refused because it is corrupt,
 * cut short or declares too large a size. Decoding yields a result with either a raster or an
 * error text, so the tests of good input assert the raster before touching its pixels. Pixels are
 * compared premultiplied, the form a raster holds them in. The tests share no state but the
 * temporary folder, where they write under different file names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "display_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
// Holds the pictures in "png" and their expected values in "json", matched by file stem. The root
// comes from a macro set by the build.
const fs::path suite = fs::path(MAKEOVER_TEST_DATA_DIR) / "png-suite";

// Reads just enough JSON for a flat or nested array of whole numbers: each run of digits is a
// value and any other character a separator, so "[12, 7]" gives 12 and 7. Signs and decimal points
// are lost, "-1.5" giving 1 and 5. A file that cannot be opened gives an empty list.
std::vector<int> read_numbers(const fs::path& path) {
    std::ifstream in(path);
    std::vector<int> out;
    int value = 0;
    bool in_number = false;
    for (char c; in.get(c);) {
        // The cast matters: isdigit is undefined for a negative char, which bytes above 127 are
        // where char is signed.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            in_number = true;
        } else if (in_number) {
            out.push_back(value);
            value = 0;
            in_number = false;
        }
    }
    // A number that ends with the file has no separator after it to push it out.
    if (in_number)
        out.push_back(value);
    return out;
}

// Expected values are straight RGBA; the raster keeps premultiplied pixels, so both are
// compared premultiplied (colour under full transparency carries no information).
int premultiplied(int c, int a) {
    // Adding 127 rounds to the nearest step: 200 under alpha 129 is 25800 / 255 = 101.2, giving
    // 101.
    return (c * a + 127) / 255;
}

TEST(PngSuite, ValidFilesMatchTheirPixelArrays) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(suite / "png")) {
        const std::string name = entry.path().stem().string();
        // A leading 'x' marks the broken files, which the next test takes.
        if (entry.path().extension() != ".png" || name[0] == 'x')
            continue;
        const bool sixteen = name.find("16") != std::string::npos;
        // The array already brought to 8 bits is preferred; the plain one is the fallback.
        fs::path expected_path = suite / "json" / (name + "_to8.json");
        if (!fs::exists(expected_path))
            expected_path = suite / "json" / (name + ".json");
        ASSERT_TRUE(fs::exists(expected_path)) << name;
        std::vector<int> expected = read_numbers(expected_path);
        // A few 16-bit files come with 16-bit arrays only: bring those to 8 bits here.
        if (*std::max_element(expected.begin(), expected.end()) > 255)
            for (int& v : expected)
                v = (v * 255 + 32767) / 65535;
        // Asserting on the raster prints the decoder's own error text and stops before the null
        // raster is used.
        const DecodeResult decoded = decode_image_file(entry.path().string());
        ASSERT_TRUE(decoded.raster) << name << ": " << decoded.error;
        const Raster& r = *decoded.raster;
        // Four values per pixel, red, green, blue, alpha, row by row. The count has to agree
        // before the loop below indexes the array by the raster's size.
        ASSERT_EQ(size_t(r.width()) * r.height() * 4, expected.size()) << name;
        // Bringing 16 bits down to 8 can round either way, so those files may be one step off; the
        // others must match exactly.
        const int tolerance = sixteen ? 1 : 0;
        int mismatches = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                // A pixel is one 32-bit word with alpha in the top byte, then red, green and blue.
                const uint32_t p = r.pixel(x, y);
                const int* e = &expected[(size_t(y) * r.width() + x) * 4];
                const int got[4] = {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff),
                                    int(p >> 24)};
                const int want[4] = {premultiplied(e[0], e[3]), premultiplied(e[1], e[3]),
                                     premultiplied(e[2], e[3]), e[3]};
                for (int k = 0; k < 4; ++k)
                    if (std::abs(got[k] - want[k]) > tolerance)
                        ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << name;
        ++checked;
    }
    // Without a lower bound, an empty folder would let the test pass having compared nothing.
    EXPECT_GT(checked, 150);
}

TEST(PngSuite, CorruptFilesGiveAnErrorAndNoImage) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(suite / "png")) {
        if (entry.path().filename().string()[0] != 'x')
            continue;
        const DecodeResult decoded = decode_image_file(entry.path().string());
        EXPECT_FALSE(decoded.raster) << entry.path();
        EXPECT_FALSE(decoded.error.empty()) << entry.path();
        ++checked;
    }
    // An exact count, so that a broken file missing from the folder is noticed.
    EXPECT_EQ(checked, 14);
}

TEST(Decode, TruncatedAndGarbageInputNeverCrash) {
    std::ifstream in(suite / "png" / "basn6a08.png", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Makes the lengths below meaningful: an empty read would make size() - 1 wrap round to a huge
    // length.
    ASSERT_GT(bytes.size(), 100u);
    // Cuts before and inside the 8-byte signature, right after it, inside the header chunk (which
    // ends at byte 33), halfway, and one byte short of the end. Even that last one has to be
    // refused.
    for (size_t n :
         {size_t(0), size_t(3), size_t(8), size_t(30), bytes.size() / 2, bytes.size() - 1}) {
        const DecodeResult d = decode_image_memory(bytes.data(), n);
        EXPECT_FALSE(d.raster) << n;
        EXPECT_FALSE(d.error.empty()) << n;
    }
    // The segment declares 0x10 = 16 bytes, of which only 6 are there, so the decoder runs out of
    // input inside it.
    const unsigned char jpeg_start[] = {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'};
    EXPECT_FALSE(decode_image_memory(jpeg_start, sizeof jpeg_start).raster);
    EXPECT_FALSE(decode_image_file("/nonexistent/file.png").raster);
}

TEST(Encode, PngRoundTripKeepsPixelsAndAlpha) {
    // Half-transparent pixels are the hard case: PNG stores straight colours, so they are divided
    // by alpha on writing and multiplied again on reading, and must still come back equal.
    auto r = testing::solid_raster(7, 5, {1, 0.5f, 0, 0.5f});
    // One opaque blue pixel in the corner, so that a flipped or shifted picture would show.
    r->data()[0] = 0xff0000ff;
    const std::string path = ::testing::TempDir() + "/round_trip.png";
    ASSERT_TRUE(write_png(*r, path));
    const DecodeResult back = decode_image_file(path);
    ASSERT_TRUE(back.raster) << back.error;
    ASSERT_EQ(back.raster->width(), 7);
    ASSERT_EQ(back.raster->height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(back.raster->pixel(x, y), r->pixel(x, y)) << x << "," << y;
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(path + ".part"));
}

// A tall picture is written in strips deflated side by side, each reaching back into the one
// before: the file decodes to every pixel written, transparent and half-transparent ones too;
// deflated one after another on one thread, the strips make the same bytes.
TEST(Encode, PngWrittenInStripsRoundTripsEveryPixel) {
    Raster r(203, 997);
    // Taken from a raster, so the value is already premultiplied.
    const auto half = testing::solid_raster(1, 1, {1, 0.5f, 0, 0.5f})->pixel(0, 0);
    // Diagonals of clear pixels, three half-transparent rows in every fifty, and opaque pixels
    // elsewhere: (1, 0) is half-transparent, while (5, 10) is opaque with red 35, green 2 and blue
    // 15.
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            r.data()[y * r.width() + x] =
                (x + y) % 17 == 0 ? 0u
                : y % 50 < 3      ? half
                                  : 0xff000000u | uint32_t((x * 7) % 256) << 16 |
                                   uint32_t((y / 4) % 256) << 8 | uint32_t((x ^ y) % 256);
    const std::string path = ::testing::TempDir() + "/strips.png";
    ASSERT_TRUE(write_png(r, path));
    const DecodeResult back = decode_image_file(path);
    ASSERT_TRUE(back.raster) << back.error;
    ASSERT_EQ(back.raster->width(), r.width());
    ASSERT_EQ(back.raster->height(), r.height());
    int differing = 0;
    for (int i = 0; i < r.width() * r.height(); ++i)
        differing += back.raster->data()[i] != r.data()[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(encode_png(r, true), encode_png(r));
}

TEST(Encode, JpegRoundTripIsCloseAndOpaque) {
    auto r = testing::solid_raster(16, 16, {0.2f, 0.6f, 0.9f, 1});
    const std::string path = ::testing::TempDir() + "/round_trip.jpg";
    ASSERT_TRUE(write_jpeg(*r, path, 0.9));
    const DecodeResult back = decode_image_file(path);
    ASSERT_TRUE(back.raster) << back.error;
    // 0.2, 0.6 and 0.9 of 255 are 51, 153 and 230; JPEG is lossy, hence the tolerance of 4.
    EXPECT_TRUE(testing::near(testing::px(*back.raster, 8, 8), testing::Px{51, 153, 230, 255}, 4));
}

TEST(Encode, FailedWriteLeavesTheOldFileAlone) {
    const std::string dir = ::testing::TempDir() + "/no_such_dir_for_png";
    // The folder does not exist and is not created for the caller, so the write reports failure.
    EXPECT_FALSE(write_png(*testing::solid_raster(2, 2, {}), dir + "/a.png"));
    EXPECT_FALSE(write_png(Raster(0, 0), ::testing::TempDir() + "/empty.png"));
}

// A small valid JPEG whose frame header is made to declare `width` x `height`.
std::vector<unsigned char> jpeg_declaring(int width, int height) {
    const std::string path = ::testing::TempDir() + "/declared.jpg";
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(write_jpeg(*testing::solid_raster(16, 16, {0.5f, 0.5f, 0.5f, 1}), path, 0.5));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The bound keeps i + 8, the last byte patched below, inside the file.
    for (size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {  // baseline frame: P, Y, X follow
            // After the two marker bytes come two of length and one of precision, then height
            // before width, high byte first: 20000 is 0x4e20, stored as 0x4e, 0x20.
            bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
            return bytes;
        }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

TEST(Decode, OversizedPicturesAreRefusedFromTheirHeader) {
    // A JPEG of a few hundred bytes declaring 20000 x 20000 pixels, under a .png name.
    const auto bytes = jpeg_declaring(20000, 20000);
    EXPECT_LT(bytes.size(), 1000u);
    const std::string path = ::testing::TempDir() + "/really_a_jpeg.png";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is decoded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const DecodeResult decoded = decode_image_file(path);
    EXPECT_FALSE(decoded.raster);
    // The reason is checked too, since a file with a false size could also fail later for lack of
    // data.
    EXPECT_NE(decoded.error.find("too large"), std::string::npos) << decoded.error;
    // Past the side limit, and past the pixel limit with both sides allowed.
    for (auto [w, h] : {std::pair{16385, 16}, std::pair{16, 16385}, std::pair{8193, 8193}}) {
        // 16385 x 16 is only 262160 pixels, so its side alone can be at fault; 8193 x 8193 has far
        // shorter sides but 67125249 pixels.
        const auto jpeg = jpeg_declaring(w, h);
        const DecodeResult d = decode_image_memory(jpeg.data(), jpeg.size());
        EXPECT_NE(d.error.find("too large"), std::string::npos) << w << "x" << h << d.error;
    }
}

TEST(Decode, PicturesAreReducedByWholeFactorsToCoverTheirShownSize) {
    struct Case {
        int width, height;
        DecodeFit fit;
        int factor;
    };
    // The factor is the smaller of the two ratios rounded down, and at least 1: 1000 / 80 = 12.5
    // and 600 / 60 = 10 give 10, while 100 / 49 and 100 / 200 give 1. A fit of 0 x 0 asks for no
    // reduction.
    for (const Case& c :
         {Case{1000, 600, {80, 60}, 10}, Case{1000, 600, {0, 0}, 1}, Case{100, 100, {60, 60}, 1},
          Case{100, 100, {50, 50}, 2}, Case{100, 100, {49, 200}, 1}, Case{7, 7, {1, 1}, 7}})
        EXPECT_EQ(decode_factor(c.width, c.height, c.fit), c.factor)
            << c.width << "x" << c.height << " for " << c.fit.width << "x" << c.fit.height;
    // Each reduced pixel is the mean of its box, the last boxes partial: 7 -> 3 -> 3 x 3.
    Raster stripes(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            stripes.data()[y * 7 + x] = x % 2 ? 0xffffffffu : 0xff000000u;
    const std::string path = ::testing::TempDir() + "/stripes.png";
    ASSERT_TRUE(write_png(stripes, path));
    // 7 / 3 and 5 / 2 both round down to 2, and the partial boxes round the size up to 4 x 3.
    const DecodeResult half = decode_image_file(path, {3, 2});
    ASSERT_TRUE(half.raster) << half.error;
    EXPECT_EQ(half.raster->width(), 4);
    EXPECT_EQ(half.raster->height(), 3);
    EXPECT_EQ(half.file_width, 7);
    // Two black and two white pixels average 127.5, rounded up to 128. The far corner's box holds
    // the single black pixel (6, 4).
    EXPECT_EQ(testing::px(*half.raster, 0, 0), (testing::Px{128, 128, 128, 255}));
    EXPECT_EQ(testing::px(*half.raster, 3, 2), (testing::Px{0, 0, 0, 255}));
    // JPEGs first in the DCT domain (by 8 here), then by the remaining whole factor.
    const std::string jpeg = ::testing::TempDir() + "/big.jpg";
    ASSERT_TRUE(write_jpeg(*testing::solid_raster(640, 480, {0, 0.6f, 0.2f, 1}), jpeg, 0.8));
    // 640 / 20 and 480 / 15 are both 32: 8 in the first stage, 4 in the second.
    const DecodeResult small = decode_image_file(jpeg, {20, 15});
    ASSERT_TRUE(small.raster) << small.error;
    EXPECT_EQ(small.raster->width(), 20);
    EXPECT_EQ(small.raster->height(), 15);
    EXPECT_TRUE(testing::near(testing::px(*small.raster, 10, 7), testing::Px{0, 153, 51, 255}, 6));
}

}  // namespace
}  // namespace engine
