/*
 * Checks that bytes written through PendingFile reach the target only on commit(), and until then
 * sit in a temporary file beside it. commit() answers with an empty string on success and an error
 * text otherwise; dropping or discarding leaves the target as it was.
 */
#include "../../../engine/src/net/pending_file.hpp"

#include <gtest/gtest.h>

#include "net_test_support.hpp"

namespace {

using net_test::read_text;
using net_test::ScratchDir;
using net_test::write_text;

TEST(PendingFileTest, CommitReplacesTheTargetWhole) {
    ScratchDir dir;
    // Longer than the new text on purpose: writing over it in place would leave 22 of its 27 bytes
    // behind "newer".
    write_text(dir.path("icon.png"), "an older and longer content");
    engine::net::PendingFile file(dir.path("icon.png").string());
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.write("er", 2));
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(read_text(dir.path("icon.png")), "newer");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"icon.png"});
}

TEST(PendingFileTest, CommitWithoutBytesMakesAnEmptyFile) {
    ScratchDir dir;
    engine::net::PendingFile file(dir.path("empty").string());
    EXPECT_EQ(file.commit(), "");
    // The listing proves that the file exists, since read_text also gives "" for a missing one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"empty"});
    EXPECT_EQ(read_text(dir.path("empty")), "");
}

TEST(PendingFileTest, DroppedOrDiscardedLeavesTargetAndNoTemporaryFile) {
    ScratchDir dir;
    write_text(dir.path("keep"), "old");
    {
        engine::net::PendingFile file(dir.path("keep").string());
        ASSERT_TRUE(file.write("partial", 7));
        EXPECT_EQ(dir.entries().size(), 2u);
    }
    engine::net::PendingFile file(dir.path("keep").string());
    ASSERT_TRUE(file.write("partial", 7));
    // Checked while the object still exists, so discard() itself must remove the temporary file,
    // not the destructor.
    file.discard();
    EXPECT_EQ(read_text(dir.path("keep")), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep"});
}

TEST(PendingFileTest, MissingDirectoryIsReportedNotThrown) {
    ScratchDir dir;
    engine::net::PendingFile file(dir.path("no/such/dir/file").string());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_NE(file.commit(), "");
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
