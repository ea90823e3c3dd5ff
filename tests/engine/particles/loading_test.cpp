/*
 * Turns JSON tables into emitters through the fixture's Particles and checks what comes back. Some
 * tests write a parameter file under root and call load; others hand a table to make. Failure
 * shows as a null emitter plus one line in log, so tests that count lines clear log first. The
 * later tests follow an emitter's life: how long its texture outlasts it, and what update does to
 * its particle count and revision.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "particle_fixture.hpp"

namespace {

using test_particles::ParticlesTest;
using test_particles::still_table;

TEST_F(ParticlesTest, LoadsAParameterFileWithItsTextureBesideIt) {
    write_text("particle_effects/sparks.json", still_table(10, 1).dump());
    auto emitter = particles.load("particle_effects/sparks.json");
    ASSERT_TRUE(emitter);
    EXPECT_TRUE(emitter->running());
    EXPECT_EQ(emitter->kind(), engine::ObjectKind::emitter);
    EXPECT_TRUE(log.empty());
}

// One malformed parameter file: the name to write under particle_effects and its text, held as a
// std::string because several rows come from dump().
struct BadFile {
    const char* name;
    std::string text;
};

TEST_F(ParticlesTest, BadParameterFilesGiveNoEmitter) {
    auto without_texture = still_table(10, 1);
    without_texture.erase("textureFileName");
    auto missing_texture = still_table(10, 1);
    missing_texture["textureFileName"] = "nowhere.png";
    // Resolved from particle_effects, this path leads back to the existing white.png, so a refusal
    // comes from the form of the path and not from a missing picture. The absolute path below
    // works the same way.
    auto escaping = still_table(10, 1);
    escaping["textureFileName"] = "../particle_effects/white.png";
    auto absolute = still_table(10, 1);
    absolute["textureFileName"] = (root / "particle_effects" / "white.png").string();
    const std::vector<BadFile> files = {
        {"cut.json", R"({"maxParticles": 10, "textureFileName": "white.p)"},
        {"list.json", "[1, 2, 3]"},
        {"empty.json", ""},
        {"no_texture.json", without_texture.dump()},
        {"missing_texture.json", missing_texture.dump()},
        {"escaping.json", escaping.dump()},
        {"absolute.json", absolute.dump()},
    };
    write_text("particle_effects/not_a_picture.png", "plain text");
    auto not_a_picture = still_table(10, 1);
    not_a_picture["textureFileName"] = "not_a_picture.png";
    for (BadFile file : files) {
        write_text(std::string("particle_effects/") + file.name, file.text);
        // Cleared for each row, so the count of one belongs to this file alone.
        log.clear();
        EXPECT_FALSE(particles.load(std::string("particle_effects/") + file.name)) << file.name;
        EXPECT_EQ(log.size(), 1u) << file.name;
    }
    log.clear();
    EXPECT_FALSE(particles.load("particle_effects/absent.json"));
    EXPECT_FALSE(particles.load("particle_effects"));
    EXPECT_FALSE(make(not_a_picture));
    // One line each for the absent file, the directory and the picture that cannot be decoded.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ParticlesTest, AnyJsonTextIsReadSafely) {
    const std::filesystem::path suite =
        std::filesystem::path(MAKEOVER_TEST_DATA_DIR) / "json-test-suite/test_parsing";
    size_t files = 0;
    // Names starting with n_ hold invalid JSON and must give no emitter. The others may load or
    // not, but one that loads must also survive an update. Each case is copied over the same file,
    // hence overwrite_existing.
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        std::filesystem::copy_file(entry.path(), root / "particle_effects/suite.json",
                                   std::filesystem::copy_options::overwrite_existing);
        auto emitter = particles.load("particle_effects/suite.json");
        if (entry.path().filename().string().starts_with("n_"))
            EXPECT_FALSE(emitter) << entry.path().filename();
        else if (emitter)
            emitter->update(100);
        ++files;
    }
    // Keeps the test from passing on a nearly empty suite directory.
    EXPECT_GT(files, 100u);
}

TEST_F(ParticlesTest, EmittersOfOnePictureShareOneTextureReadOnce) {
    auto first = make(still_table(10, 1));
    auto second = make(still_table(10, 1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(&impl(*first).texture(), &impl(*second).texture());
    // Kept for comparing addresses after both emitters are gone; it is not dereferenced.
    const engine::Raster* picture = impl(*first).texture().raster().get();
    first.reset();
    second.reset();
    // A small picture is kept once read: gone from the disk, it still makes the same texture.
    std::filesystem::remove(root / "particle_effects" / "white.png");
    auto again = make(still_table(10, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(impl(*again).texture().raster().get(), picture);
    EXPECT_TRUE(impl(*again).texture().look().white);
    // A large one goes with the last emitter drawing it, and is read anew.
    test_particles::write_square_png((root / "particle_effects" / "large.png").string(), 300, 1, 1,
                                     1);
    auto large_table = still_table(10, 1);
    large_table["textureFileName"] = "large.png";
    auto large = make(large_table);
    ASSERT_TRUE(large);
    // The second emitter is a temporary that dies with this statement, which leaves large as the
    // last one drawing the picture.
    EXPECT_EQ(&impl(*make(large_table)).texture(), &impl(*large).texture());
    large.reset();
    std::filesystem::remove(root / "particle_effects" / "large.png");
    log.clear();
    EXPECT_FALSE(make(large_table));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ParticlesTest, UpdateAdvancesLiveEmittersAndForgetsDeadOnes) {
    auto kept = make(still_table(60, 10));
    auto dropped = make(still_table(60, 10));
    // 60 particles living 10 s come at 6 a second: about 3 after 500 ms and 6 after 1000 ms.
    particles.update(500);
    EXPECT_NEAR(double(kept->live_particles()), 3, 1);
    dropped.reset();
    particles.update(500);
    EXPECT_NEAR(double(kept->live_particles()), 6, 1);
}

TEST_F(ParticlesTest, UpdateMarksTheEmitterChangedOnlyWhileItHasParticles) {
    auto emitter = make(still_table(60, 0.5));
    const uint64_t before = emitter->revision();
    emitter->update(100);
    EXPECT_GT(emitter->revision(), before);
    emitter->stop();
    // 1000 ms outlasts the 0.5 s life, so the last particle expires in this update. The revision
    // is read after it, because the expiry itself may still count as a change.
    emitter->update(1000);
    const uint64_t after_last = emitter->revision();
    emitter->update(100);
    EXPECT_EQ(emitter->revision(), after_last);
}

}  // namespace
