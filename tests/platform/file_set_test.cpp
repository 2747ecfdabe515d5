#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/file_set.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = read_text(e.path());
    return out;
}

// A set that replaces two files and adds a third, put back after it landed
// (as when the database commit that follows fails) and killed at each rename
// of the put-back: the next start finds the old files whole, or the new
// ones when nothing had been put back yet, and none of the writer's files.
TEST(FileSet, PutBackInterruptedAtEveryRename) {
    const std::map<std::string, std::string> old_files = {{"a.jcf", "old a"}, {"a.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {
        {"a.jcf", "new a"}, {"a.tbl", "new t"}, {"a.jpg", "new p"}};
    for (int k = 1; k <= 5; ++k) {
        test::TempDir dir;
        for (const auto& [name, bytes] : old_files) ASSERT_TRUE(write_text(dir.path() / name, bytes));
        {
            FileSet set;
            for (const auto& [name, bytes] : new_files) ASSERT_TRUE(set.stage(dir.path() / name, bytes));
            ASSERT_TRUE(set.land());
            EXPECT_EQ(read_text(dir.path() / "a.jcf"), "new a");
            set_rename_fault({k, true});
            set.put_back();
        }
        set_rename_fault({});
        recover_interrupted_writes(dir.path());
        EXPECT_EQ(contents(dir.path()), k == 1 ? new_files : old_files) << "killed at " << k;
    }
}

TEST(FileSet, FailedLandOrPutBackLeavesTheOldFiles) {
    test::TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "a.jcf", "old"));
    {
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.stage(dir.path() / "b.jcf", "new b"));
        ASSERT_TRUE(set.land());
        set.put_back();
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "old"}}));
    {
        // Left without keep(): the set goes back as it goes.
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.land());
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "old"}}));
    {
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.replace());
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "new"}}));
}

}  // namespace
}  // namespace trallis
