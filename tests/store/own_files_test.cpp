// The program's own files: every writer a user can aim refuses them, by
// name in the program folder or through any path that leads there, and
// leaves new names beside them to the user.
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

    const struct {
        fs::path file;
        bool own;
    } cases[] = {
        {folder / "jconfig_def.jcf", true},
        {folder / "jconfig_pmt.jcf", true},
        {folder / "jconfig_tmp7.jcf", true},
        {folder / "jconfig_roolback.jcf", true},
        {folder / "junos_cmds.db", true},
        {folder / "trallis.lock", true},
        {folder / "datasource.ini", true},
        {data_source_file(config_home.path()), true},
        {folder / "harnwick-fig.jpg", true},
        {folder / "harnwick-fig.tbl", true},
        {folder / std::string(kLabManualIndex), true},
        {folder / std::string(kLabLoadIndex), true},
        {folder / std::string(kNetworkingManualIndex), true},
        {folder / kCannedOutputs, true},
        {folder / kLastOutput, true},
        {folder / "labs" / "router_chain.jcf", true},
        {folder / "help" / "index.htm", true},
        {folder / "help" / "." / "index.htm", true},
        {folder / "user" / ".." / "junos_cmds.db", true},
        {config_home.path() / "again" / "junos_cmds.db", true},
        {folder / "user" / "def.jcf", true},
        {folder / "user" / "labs" / "router_chain.tbl", true},
        // New names beside them are the user's.
        {folder / "mine.jcf", false},
        {folder / "harnwick-fig2.jpg", false},
        {folder / "labs" / "mine.jcf", false},
        {folder / "help" / "mine.htm", false},
        {folder / "config" / "jconfig_def.jcf", false},
        {folder / "user" / "junos_cmds.db", false},
    };
    for (const auto& c : cases) {
        const auto own = own_file_among(sim, {folder / "user" / "new.jcf", c.file});
        EXPECT_EQ(own.has_value(), c.own) << c.file;
        if (own) {
            EXPECT_EQ(*own, c.file);
        }
    }
    EXPECT_EQ(own_file_refusal(folder / "junos_cmds.db"),
              "Unable to save configuration: " + (folder / "junos_cmds.db").string() +
                  " is one of the program's own files");
    if (before)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace trallis::test
