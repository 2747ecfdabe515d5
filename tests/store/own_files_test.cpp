// The program's own files: every writer a user can aim refuses them, and
// every name in labs/ and help/, by name in the program folder or through
// any path that leads there, and leaves other new names to the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/data_source.h"
#include "platform/text_file.h"
#include "shell/manual_destinations.h"
#include "show_output/canned_outputs.h"
#include "store/own_files.h"
#include "support/test_program.h"

namespace trallis::test {
namespace {

namespace fs = std::filesystem;

TEST(OwnFiles, RefusedByNameOrByAnyPathThatLeadsThere) {
    TestProgram p;
    const Simulation& sim = p.sim();
    const fs::path folder = p.folder();
    TempDir config_home;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = before ? before : "";
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config_home.path().c_str(), 1), 0);
    fs::create_directories(data_source_file(config_home.path()).parent_path());
    ASSERT_TRUE(write_text(data_source_file(config_home.path()), "[plovek]\n"));
    fs::create_directory_symlink(folder, config_home.path() / "again");
    fs::create_symlink(folder / "jconfig_def.jcf", folder / "user" / "def.jcf");
    fs::create_symlink(folder / "labs", folder / "user" / "labs");
    fs::create_directory(folder / "labs" / "sub");
    fs::create_directory_symlink(folder / "labs" / "sub", folder / "user" / "sub");
    fs::create_directory_symlink(folder / "user", folder / "labs" / "out");

    // The words after the file's name: those of one of the program's own
    // files, of a new name in labs/ or help/, or none (the user's).
    const std::string own = " is one of the program's own files";
    const std::string labs = " is in labs/, which holds only the program's own files";
    const std::string help = " is in help/, which holds only the program's own files";
    const struct {
        fs::path file;
        std::string why;
    } cases[] = {
        {folder / "jconfig_def.jcf", own},
        {folder / "jconfig_pmt.jcf", own},
        {folder / "jconfig_tmp7.jcf", own},
        {folder / "jconfig_roolback.jcf", own},
        {folder / "junos_cmds.db", own},
        {folder / "trallis.lock", own},
        {folder / "shipped_files.txt", own},
        {folder / "copied_files.txt", own},
        {folder / "datasource.ini", own},
        {data_source_file(config_home.path()), own},
        {folder / "harnwick-fig.jpg", own},
        {folder / "harnwick-fig.tbl", own},
        {folder / std::string(kLabManualIndex), own},
        {folder / std::string(kLabLoadIndex), own},
        {folder / std::string(kNetworkingManualIndex), own},
        {folder / kCannedOutputs, own},
        {folder / kLastOutput, own},
        {folder / "labs" / "router_chain.jcf", own},
        {folder / "help" / "index.htm", own},
        {folder / "help" / "." / "index.htm", own},
        {folder / "user" / ".." / "junos_cmds.db", own},
        {config_home.path() / "again" / "junos_cmds.db", own},
        {folder / "user" / "def.jcf", own},
        {folder / "user" / "labs" / "router_chain.tbl", own},
        // Nothing new goes into labs/ or help/ either, at any depth.
        {folder / "labs" / "mine.jcf", labs},
        {folder / "labs" / "mine", labs},
        {folder / "user" / "labs" / "mine.tbl", labs},
        {folder / "help" / "html" / "mine.htm", help},
        // The folder a path lands in decides, its links and ".." followed
        // as the system follows them: ".." after a link is the parent of
        // the folder the link leads to.
        {folder / "config" / ".." / "labs" / "mine.jcf", labs},
        {folder / "labs" / ".." / "help" / "mine.htm", help},
        {folder / "user" / ".." / "labs" / "sub" / "new" / "mine.jcf", labs},
        {folder / "user" / "sub" / ".." / "mine.jcf", labs},
        {folder / "labs" / ".." / "labs" / "router_chain.jcf", own},
        {folder / "labs" / ".." / "config" / "back.jcf", ""},
        {folder / "help" / ".." / "user" / "x.jcf", ""},
        {folder / "user" / "labs" / ".." / "config" / "back.jcf", ""},
        {folder / "labs" / "out" / "x.jcf", ""},
        // Other new names are the user's.
        {folder / "mine.jcf", ""},
        {folder / "harnwick-fig2.jpg", ""},
        {folder / "labs.jcf", ""},
        {folder / "config" / "jconfig_def.jcf", ""},
        {folder / "user" / "junos_cmds.db", ""},
    };
    for (const auto& c : cases) {
        const auto looked = own_file_among(sim, {folder / "user" / "new.jcf", c.file});
        ASSERT_TRUE(looked) << c.file << ": " << looked.failure().text();
        const std::optional<OwnFile>& found = *looked;
        EXPECT_EQ(found.has_value(), !c.why.empty()) << c.file;
        if (found) {
            EXPECT_EQ(found->file, c.file);
            EXPECT_EQ(found->why(), c.file.string() + c.why);
        }
    }
    EXPECT_EQ(own_file_refusal({folder / "junos_cmds.db", {}}),
              "Unable to save configuration: " + (folder / "junos_cmds.db").string() +
                  " is one of the program's own files");
    if (before)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace trallis::test
