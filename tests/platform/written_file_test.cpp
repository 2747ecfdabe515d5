#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/text_file.h"
#include "platform/written_file.h"
#include "support/test_program.h"

namespace trallis {
namespace {

ino_t inode_of(const std::filesystem::path& f) {
    struct stat st {};
    return ::stat(f.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(WrittenFile, SameBytesAgainLeaveTheFileAlone) {
    test::TempDir dir;
    const auto f = dir.path() / "show_op.txt";
    WrittenFile record;
    ASSERT_TRUE(record.write(f, {"one", "\r\n"}));
    EXPECT_EQ(read_text(f), "one\r\n");
    const ino_t first = inode_of(f);
    // The same bytes, cut into other pieces: nothing is replaced.
    ASSERT_TRUE(record.write(f, {"on", "e\r\n"}));
    EXPECT_EQ(inode_of(f), first);
    ASSERT_TRUE(record.write(f, {"two", "\r\n"}));
    EXPECT_EQ(read_text(f), "two\r\n");
    EXPECT_NE(inode_of(f), first);
}

TEST(WrittenFile, AFileChangedByOthersIsWrittenAgain) {
    test::TempDir dir;
    const auto f = dir.path() / "show_op.txt";
    WrittenFile record;
    ASSERT_TRUE(record.write(f, {"kept"}));
    // Replaced by another writer, then removed: each time the record's bytes
    // no longer stand in the file, and it writes them again.
    ASSERT_TRUE(write_text(f, "other"));
    EXPECT_FALSE(record.holds(f, {"kept"}));
    ASSERT_TRUE(record.write(f, {"kept"}));
    EXPECT_EQ(read_text(f), "kept");
    std::filesystem::remove(f);
    ASSERT_TRUE(record.write(f, {"kept"}));
    EXPECT_EQ(read_text(f), "kept");
    // Changed in place.
    std::ofstream(f, std::ios::app) << "!";
    ASSERT_TRUE(record.write(f, {"kept"}));
    EXPECT_EQ(read_text(f), "kept");
}

}  // namespace
}  // namespace trallis
