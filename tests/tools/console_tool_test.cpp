// trallis-console's temporary folders: each run removes its own, and a run
// removes those that killed runs left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis::test {
namespace {

namespace fs = std::filesystem;

TEST(ConsoleTool, RemovesTheFoldersOfKilledRuns) {
    TempDir tmp;
    // A run killed long ago (no process has that number), one that still
    // runs (process 1 always does), and folders that are not of a run.
    const std::set<std::string> kept = {"trallis-console-1-def456", "trallis-console-ghi789",
                                        "trallis-console-x-jkl012", "notes-999999999-mno345"};
    for (const std::string& name : kept) fs::create_directory(tmp.path() / name);
    const fs::path killed = tmp.path() / "trallis-console-999999999-abc123";
    fs::create_directories(killed / "program" / "config");
    ASSERT_TRUE(write_text(killed / "program" / "config" / "left.jcf", "left"));

    const fs::path console = built_program_folder().parent_path() / "trallis-console";
    const std::string command = "TMPDIR='" + tmp.path().string() + "' '" + console.string() +
                                "' < /dev/null > '" + (tmp.path() / "out").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(tmp.path() / "out");

    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path()))
        if (e.is_directory()) left.insert(e.path().filename().string());
    EXPECT_EQ(left, kept);
}

}  // namespace
}  // namespace trallis::test
