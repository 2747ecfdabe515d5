// The headless designer end to end: a design file exported by trallis-design
// gives the checked-in text and dump, and the simulator opens the export
// and pings across its cable. Neither tool starts on a program folder that
// another copy of the program holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "designer/design_file.h"
#include "designer/designer.h"
#include "platform/database.h"
#include "platform/folder_lock.h"
#include "platform/text_file.h"
#include "store/set_stamp.h"
#include "support/lost_output.h"
#include "support/strace_check.h"
#include "support/test_program.h"
#include "support/tool_run.h"

namespace trallis::test {
namespace {

namespace fs = std::filesystem;

fs::path build_folder() { return built_program_folder().parent_path(); }
fs::path expected(const std::string& name) {
    return fs::path(TRALLIS_SOURCE_DIR) / "tests/designer/expected" / name;
}

// Runs a command with its standard output in `output` (its errors beside it).
int run(const std::string& command, const fs::path& output) {
    return run_tool(command + " > '" + output.string() + "' 2> '" + output.string() + ".err'");
}

// The console text of trallis-console typing `keys` in the program folder
// `program` (its run's files in `dir`); the run is expected to exit 0.
std::string console_text(const fs::path& program, const fs::path& dir, const std::string& keys) {
    EXPECT_TRUE(write_text(dir / "open.keys", keys));
    EXPECT_EQ(run("'" + (build_folder() / "trallis-console").string() + "' --program-folder '" +
                      program.string() + "' '" + (dir / "open.keys").string() + "'",
                  dir / "console.out"),
              0);
    return read_text(dir / "console.out");
}

TEST(DesignTool, ExportsADesignThatTheSimulatorOpens) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    const fs::path jcf = program / "user" / "two.jcf";
    ASSERT_EQ(run("'" + (build_folder() / "trallis-design").string() + "' --program-folder '" +
                      program.string() + "' '" + expected("two_routers.dgm").string() +
                      "' --export '" + jcf.string() + "'",
                  dir.path() / "design.out"),
              0)
        << read_text(dir.path() / "design.out");
    EXPECT_EQ(read_text(dir.path() / "design.out"), "");
    // Byte for byte but the stamp that both files begin with, new at every export.
    auto text = read_lines(jcf);
    auto tables = read_lines(program / "user" / "two.tbl");
    const auto stamp = take_set_stamp(text);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(take_set_stamp(tables), stamp);
    EXPECT_EQ(join_crlf(text) + "\r\n", read_text(expected("two_routers.jcf")));
    EXPECT_EQ(join_crlf(tables) + "\r\n", read_text(expected("two_routers.tbl")));
    EXPECT_EQ(read_text(program / "user" / "two.jpg").substr(0, 2), "BM");

    const std::string console = console_text(
        program, dir.path(), "{open-exported " + jcf.string() + "}\nping 10.0.0.2\n{tick 6}\n");
    EXPECT_EQ(console.find("[message]"), std::string::npos) << console;
    EXPECT_NE(console.find("user@R1>"), std::string::npos) << console;
    EXPECT_NE(console.find("64 bytes from 10.0.0.2 "), std::string::npos) << console;
    auto db = Database::open_existing(program / "junos_cmds.db");
    EXPECT_EQ(db->query("SELECT dev_name FROM dev_names ORDER BY dev_num").size(), 2u);
    auto r1 = db->query_one("SELECT interface_ip, next_dev, next_interface_ip FROM "
                            "interface_details_temp WHERE dev_num = 1 AND "
                            "interface_name = 'ge-0/0/0'");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->text(0) + " " + r1->text(1) + " " + r1->text(2), "10.0.0.1 R2 10.0.0.2");
}

TEST(DesignTool, RefusesAMalformedDesign) {
    TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "bad.dgm", "<J2350>\r\n[R1]\r\n x\r\n"));
    EXPECT_NE(run("'" + (build_folder() / "trallis-design").string() + "' '" +
                      (dir.path() / "bad.dgm").string() + "' --export '" +
                      (dir.path() / "bad.jcf").string() + "'",
                  dir.path() / "out"),
              0);
    // A refusal goes to the error output.
    EXPECT_EQ(read_text(dir.path() / "out"), "");
    const std::string err = read_text(dir.path() / "out.err");
    EXPECT_NE(err.find("[message] The design file bad.dgm cannot be opened: line 3: not a number: "
                       "x position\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir.path() / "bad.jcf"));
}

// A router holding a module that its model does not take, or more ports of
// one than the module has, is refused with the line and nothing is
// exported; a module that the model takes exports, and the simulator shows
// its ports.
TEST(DesignTool, ExportsOnlyModulesTheModelTakes) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    // two_routers.dgm with `ports` of `category` added to its J2350 R1.
    const auto with_ports = [](const std::vector<std::string>& ports, const std::string& category) {
        std::string records;
        int srno = 10;
        for (const std::string& port : ports)
            records += port + "\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\n" + category +
                       "\r\n0\r\n0\r\n" + std::to_string(++srno) + "\r\n";
        std::string text = read_text(expected("two_routers.dgm"));
        return text.insert(text.find("[R2]"), records);
    };
    const struct {
        std::string name, design, refusal;
    } cases[] = {
        {"t1", with_ports({"t1-1/0/0", "t1-1/0/1"}, "T1"), ""},
        {"t1-three", with_ports({"t1-1/0/0", "t1-1/0/1", "t1-1/0/2"}, "T1"),
         "line 71: interface t1-1/0/2 of R1 is no port of the module in slot 1/0, which has 2 T1 "
         "ports"},
        {"t3-two", with_ports({"t3-1/0/0", "t3-1/0/1"}, "T3"),
         "line 60: interface t3-1/0/1 of R1 is no port of the module in slot 1/0, which has 1 T3 "
         "port"},
        {"sonet", with_ports({"so-1/0/0"}, "Sonet"),
         "line 49: not an interface of the model J2350"},
    };
    for (const auto& c : cases) {
        const fs::path design = dir.path() / (c.name + ".dgm");
        const fs::path jcf = program / "user" / (c.name + ".jcf");
        ASSERT_TRUE(write_text(design, c.design));
        const int status = run("'" + (build_folder() / "trallis-design").string() +
                                   "' --program-folder '" + program.string() + "' '" +
                                   design.string() + "' --export '" + jcf.string() + "'",
                               dir.path() / "out");
        const std::string err = read_text(dir.path() / "out.err");
        if (!c.refusal.empty()) {
            EXPECT_NE(status, 0) << c.name;
            EXPECT_NE(err.find("[message] The design file " + c.name +
                               ".dgm cannot be opened: " + c.refusal + "\n"),
                      std::string::npos)
                << err;
            EXPECT_FALSE(fs::exists(jcf)) << c.name;
            continue;
        }
        ASSERT_EQ(status, 0) << err;
        const std::string console = console_text(
            program, dir.path(), "{open-exported " + jcf.string() + "}\nshow interfaces terse\n");
        EXPECT_EQ(console.find("[message]"), std::string::npos) << console;
        EXPECT_NE(console.find("\nt1-1/0/1 "), std::string::npos) << console;
    }
}

// Refusals in the program's own words, on the error output: a folder given
// as the design, a program folder that is missing or is a file, an option
// without its value.
TEST(DesignTool, SmallRefusalsSayTheCause) {
    TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "file", "x"));
    fs::create_directory(dir.path() / "x.jcf");
    fs::create_symlink("g.jcf/", dir.path() / "ln.jcf");
    const std::string tool = "'" + (build_folder() / "trallis-design").string() + "' ";
    const std::string design = " '" + expected("two_routers.dgm").string() + "'";
    const std::string out = " --export '" + (dir.path() / "out.jcf").string() + "'";
    struct Case {
        std::string arguments;
        std::string output, errors;
    };
    const std::vector<Case> cases = {
        {"'" + dir.path().string() + "'" + out, "",
         "[message] The design file " + dir.path().filename().string() +
             " cannot be opened: it is a folder\n"},
        {"--program-folder /nonexistent" + design + out, "",
         "trallis-design: no such program folder /nonexistent\n"},
        {"--program-folder '" + (dir.path() / "file").string() + "'" + design + out, "",
         "trallis-design: the program folder " + (dir.path() / "file").string() +
             " is not a folder\n"},
        {design + out + " --program-folder", "",
         "trallis-design: --program-folder needs the program folder\n"},
        {design + " --export", "", "trallis-design: --export needs the file to export to\n"},
        // An empty argument names nothing.
        {design + " --export ''", "", "trallis-design: --export needs the file to export to\n"},
        {"--program-folder ''" + design + out, "",
         "trallis-design: --program-folder needs the program folder\n"},
        {"''" + out, "", "trallis-design: an empty argument names no design\n"},
        // A name of a folder, as typed or at the end of a link: refused
        // before anything is written there.
        {design + " --export '" + (dir.path() / "x.jcf/").string() + "'", "",
         (dir.path() / "x.jcf/").string() +
             " ends in /, which names a folder; a save writes a file; nothing was written\n"},
        {design + " --export '" + (dir.path() / "y/").string() + "'", "",
         (dir.path() / "y/").string() +
             " ends in /, which names a folder; a save writes a file; nothing was written\n"},
        {design + " --export '" + (dir.path() / "x.jcf/.").string() + "'", "",
         (dir.path() / "x.jcf/.").string() +
             " ends in /., which names a folder; a save writes a file; nothing was written\n"},
        {design + " --export '" + (dir.path() / "ln.jcf").string() + "'", "",
         (dir.path() / "ln.jcf").string() + " is a link to " + (dir.path() / "g.jcf/").string() +
             ", which ends in / and so names a folder; a save writes a file; nothing was "
             "written\n"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(run(tool + c.arguments, dir.path() / "run"), 0) << c.arguments;
        EXPECT_EQ(read_text(dir.path() / "run"), c.output) << c.arguments;
        EXPECT_NE(read_text(dir.path() / "run.err").find(c.errors), std::string::npos)
            << read_text(dir.path() / "run.err");
        EXPECT_FALSE(fs::exists(dir.path() / "out.jcf")) << c.arguments;
        EXPECT_TRUE(fs::is_empty(dir.path() / "x.jcf")) << c.arguments;
        for (const char* name : {"y", "y.jcf", "g.jcf", "ln.tbl"})
            EXPECT_FALSE(fs::exists(dir.path() / name)) << c.arguments << ": " << name;
    }
}

// An export whose text, dump or picture would land on the design file being
// read is refused, and the design stays as it was.
TEST(DesignTool, NeverExportsOverTheDesignItReads) {
    const std::string design_bytes = read_text(expected("two_routers.dgm"));
    const std::pair<const char*, const char*> cases[] = {
        {"x.v2.tbl", "x.v2"}, {"x.tbl", "x.jcf"}, {"x.jpg", "x.jcf"}, {"x.jcf", "x.jcf"}};
    for (const auto& [design, out] : cases) {
        TempDir dir;
        ASSERT_TRUE(write_text(dir.path() / design, design_bytes));
        EXPECT_EQ(run("cd '" + dir.path().string() + "' && '" +
                          (build_folder() / "trallis-design").string() + "' '" + design +
                          "' --export '" + out + "'",
                      dir.path() / "out"),
                  256)
            << design;
        const std::string err = read_text(dir.path() / "out.err");
        EXPECT_NE(err.find((dir.path() / design).string() + ", the design file being read"),
                  std::string::npos)
            << err;
        EXPECT_EQ(read_text(dir.path() / design), design_bytes) << design;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path()))
            files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"out", "out.err", design})) << design;
    }
}

// An export onto a file the program ships or keeps in its folder is refused
// with the message of a refused save, and every file stays as it was.
TEST(DesignTool, NeverExportsOverTheProgramsOwnFiles) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    // Names in user/ that link to its files that are no configuration text.
    fs::create_symlink("../junos_cmds.db", program / "user" / "db.jcf");
    fs::create_symlink("../loadlabs.txt", program / "user" / "labs.jcf");
    const struct {
        const char* out;      // the export's path in the program folder
        const char* refused;  // the file its refusal names
    } cases[] = {
        {"jconfig_def.jcf", "jconfig_def.jcf"},
        {"user/db.jcf", "user/db.jcf"},
        {"harnwick-fig.jcf", "harnwick-fig.tbl"},
        {"user/labs.jcf", "user/labs.jcf"},
        {"labs/router_chain.jcf", "labs/router_chain.jcf"},
    };
    for (const auto& c : cases) {
        const fs::path refused = program / c.refused;
        const std::string before = read_text(refused);
        EXPECT_NE(run("'" + (build_folder() / "trallis-design").string() + "' --program-folder '" +
                          program.string() + "' '" + expected("two_routers.dgm").string() +
                          "' --export '" + (program / c.out).string() + "'",
                      dir.path() / "out"),
                  0)
            << c.out;
        const std::string err = read_text(dir.path() / "out.err");
        EXPECT_NE(err.find("[message] Unable to save configuration: " + refused.string() +
                           " is one of the program's own files\n"),
                  std::string::npos)
            << c.out << ": " << err;
        EXPECT_EQ(read_text(refused), before) << c.out;
    }
    EXPECT_FALSE(fs::exists(program / "harnwick-fig.jcf"));
}

// The rule of labs/ and help/ judges the folder that an export's path lands
// in (a relative one from where the tool runs): through labs/ by ".." into
// user/ it is written; by ".." into labs/ it is refused with nothing written.
TEST(DesignTool, ExportsWhereThePathLandsThroughLabs) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    const std::string export_to = "cd '" + program.string() + "' && '" +
                                  (build_folder() / "trallis-design").string() +
                                  "' --program-folder '" + program.string() + "' '" +
                                  expected("two_routers.dgm").string() + "' --export ";
    EXPECT_EQ(run(export_to + "labs/../user/x.jcf", dir.path() / "out"), 0)
        << read_text(dir.path() / "out.err");
    for (const char* name : {"x.jcf", "x.tbl", "x.jpg"})
        EXPECT_TRUE(fs::exists(program / "user" / name)) << name;
    const std::set<fs::path> files = files_below(program);
    EXPECT_NE(run(export_to + "user/../labs/y.jcf", dir.path() / "out"), 0);
    const std::string err = read_text(dir.path() / "out.err");
    EXPECT_NE(err.find("[message] Unable to save configuration: " +
                       (program / "user" / ".." / "labs" / "y.jcf").string() +
                       " is in labs/, which holds only the program's own files\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(files_below(program), files);
}

// Without --program-folder the tool works in a scratch copy of the program
// folder beside it; the files of the folder it copied are the program's own
// all the same, by any path that leads there, and an export onto one is
// refused before anything is written. The tool runs beside a copy of
// build/program, which is never in reach.
TEST(DesignTool, WithoutAProgramFolderNeverExportsOverTheFolderItCopies) {
    TempDir dir;
    const fs::path tool = tool_beside_program_copy(dir.path(), "trallis-design");
    const fs::path program = dir.path() / "program";
    fs::create_directory_symlink(program, dir.path() / "linked");
    // The window program, which a build without the windows does not lay
    // out: a file of its name stands in for it.
    ASSERT_TRUE(write_text(program / "trallis", "#!/bin/sh\n"));
    // The working texts that a start of the window program leaves there.
    for (const char* name : {"jconfig_pmt.jcf", "jconfig_tmp1.jcf"})
        ASSERT_TRUE(write_text(program / name, read_text(program / "jconfig_def.jcf")));
    // Names of an export's own, beside the program folder, that link to its
    // files that are no configuration text: the database, the program
    // itself, a help page, and the default network's picture as the
    // picture of an export.
    fs::create_symlink(program / "junos_cmds.db", dir.path() / "db.jcf");
    fs::create_symlink(program / "trallis", dir.path() / "program.jcf");
    fs::create_symlink(program / "help" / "index.htm", dir.path() / "page.jcf");
    fs::create_symlink(program / "harnwick-fig.jpg", dir.path() / "figure.jpg");
    const struct {
        fs::path out;      // the file exported to
        fs::path refused;  // the file its refusal names
    } cases[] = {
        {dir.path() / "db.jcf", dir.path() / "db.jcf"},
        {program / "jconfig_def.jcf", program / "jconfig_def.jcf"},
        {program / "jconfig_pmt.jcf", program / "jconfig_pmt.jcf"},
        {program / "jconfig_tmp1.jcf", program / "jconfig_tmp1.jcf"},
        {program / "labs" / "router_chain.jcf", program / "labs" / "router_chain.jcf"},
        // Given without extension: the lab's text.
        {program / "labs" / "router_chain", program / "labs" / "router_chain.jcf"},
        // Its text and table dump would be new; its picture is the program's.
        {dir.path() / "figure", dir.path() / "figure.jpg"},
        {dir.path() / "page.jcf", dir.path() / "page.jcf"},
        {dir.path() / "program.jcf", dir.path() / "program.jcf"},
        {program / "user" / ".." / "jconfig_def.jcf", program / "user" / ".." / "jconfig_def.jcf"},
        {dir.path() / "linked" / "jconfig_def.jcf", dir.path() / "linked" / "jconfig_def.jcf"},
    };
    const std::set<fs::path> files = files_below(program);
    for (const auto& c : cases) {
        const std::string before = read_text(c.refused);
        ASSERT_FALSE(before.empty()) << c.refused;
        EXPECT_EQ(run("'" + tool.string() + "' '" + expected("two_routers.dgm").string() +
                          "' --export '" + c.out.string() + "'",
                      dir.path() / "out"),
                  256)
            << c.out;
        EXPECT_EQ(read_text(dir.path() / "out"), "") << c.out;
        const std::string err = read_text(dir.path() / "out.err");
        EXPECT_NE(err.find("[message] Unable to save configuration: " + c.refused.string() +
                           " is one of the program's own files\n"),
                  std::string::npos)
            << c.out << ": " << err;
        // Compared whole, not printed: the database and the picture are binary.
        EXPECT_TRUE(read_text(c.refused) == before) << c.out;
        // No table dump or picture beside it either.
        EXPECT_EQ(files_below(program), files) << c.out;
    }
    // A new name there is the user's.
    EXPECT_EQ(run("'" + tool.string() + "' '" + expected("two_routers.dgm").string() +
                      "' --export '" + (program / "user" / "two.jcf").string() + "'",
                  dir.path() / "out"),
              0)
        << read_text(dir.path() / "out.err");
    EXPECT_TRUE(fs::exists(program / "user" / "two.tbl"));
}

// Exports of the two routers' design into user/ of a program folder of
// their own, and openings of them in the simulator.
class ExportRuns {
public:
    ExportRuns() { fs::copy(built_program_folder(), program(), fs::copy_options::recursive); }
    fs::path program() const { return dir_.path() / "program"; }
    fs::path user(const std::string& name) const { return program() / "user" / name; }
    // The exit status of an export to user/OUT in a run started by `before`
    // (as strace starts it, or nothing); its errors in said().
    // The runs keep their journal of saved work in a data folder of their
    // own, so that what other runs leave there changes none of their calls.
    int export_to(const std::string& out, const std::string& before = "") const {
        return run("XDG_DATA_HOME='" + path("data").string() + "' " + before + "'" +
                       (build_folder() / "trallis-design").string() + "' --program-folder '" +
                       program().string() + "' '" + expected("two_routers.dgm").string() +
                       "' --export '" + user(out).string() + "'",
                   dir_.path() / "out");
    }
    std::string said() const { return read_text(dir_.path() / "out.err"); }
    // A path in the runs' own folder, beside the program folder.
    fs::path path(const std::string& name) const { return dir_.path() / name; }
    // Opens `jcf` with Open Exported File: the console runs without a message.
    void expect_opens(const fs::path& jcf) const {
        ASSERT_TRUE(write_text(dir_.path() / "keys", "{open-exported " + jcf.string() + "}\n"));
        EXPECT_EQ(run("XDG_DATA_HOME='" + path("data").string() + "' '" +
                          (build_folder() / "trallis-console").string() + "' --program-folder '" +
                          program().string() + "' '" + (dir_.path() / "keys").string() + "'",
                      dir_.path() / "console"),
                  0)
            << jcf;
        const std::string shown = read_text(dir_.path() / "console");
        EXPECT_EQ(shown.find("[message]"), std::string::npos) << jcf << shown;
    }
    // The three files of the set NAME, by name.
    std::map<std::string, std::string> set_of(const std::string& name) const {
        std::map<std::string, std::string> files;
        for (const char* extension : {".jcf", ".tbl", ".jpg"})
            files[name + extension] = read_text(user(name + extension));
        return files;
    }

private:
    TempDir dir_;
};

// Every file of an export takes its name from the whole name given, ".jcf"
// added where it does not end in exactly that: a dotted name, or one ending
// in ".JCF", writes a set of its own, in either order, and every export
// before it stays whole and opens.
TEST(DesignTool, ADottedNameExportsASetOfItsOwn) {
    const ExportRuns runs;
    const struct {
        const char* given;
        const char* set;  // the name its three files take
    } exports[] = {
        {"e1.jcf", "e1"},   {"e1.v2", "e1.v2"}, {"e1.jcf.v3", "e1.jcf.v3"}, {"e1.JCF", "e1.JCF"},
        {"f.JCF", "f.JCF"}, {"f", "f"},         {"g.Jcf", "g.Jcf"},         {"g.jcf", "g"},
    };
    // Each set's files as its own export wrote them.
    std::map<std::string, std::string> written;
    for (const auto& e : exports) {
        ASSERT_EQ(runs.export_to(e.given), 0) << e.given << runs.said();
        for (const auto& [name, bytes] : runs.set_of(e.set)) {
            ASSERT_TRUE(fs::exists(runs.user(name))) << e.given << ": " << name;
            written[name] = bytes;
        }
        if (std::string(e.given) != std::string(e.set) + ".jcf") {
            EXPECT_FALSE(fs::exists(runs.user(e.given))) << e.given;
        }
    }
    for (const auto& [name, bytes] : written)
        EXPECT_TRUE(read_text(runs.user(name)) == bytes) << name;
    for (const auto& e : exports) runs.expect_opens(runs.user(std::string(e.set) + ".jcf"));
}

// An export to a name that is a link writes the whole set of the file it
// leads to, and Open Exported File through the link opens that set; a
// companion name that is a link is refused before anything is written,
// and the set it leads to stays as it was.
TEST(DesignTool, AnExportThroughALinkWritesTheSetOfItsFile) {
    const ExportRuns runs;
    ASSERT_EQ(runs.export_to("e1.jcf"), 0) << runs.said();
    const auto first = runs.set_of("e1");
    fs::create_symlink("e1.jcf", runs.user("el.jcf"));
    ASSERT_EQ(runs.export_to("el.jcf"), 0) << runs.said();
    EXPECT_TRUE(fs::is_symlink(runs.user("el.jcf")));
    for (const char* name : {"el.tbl", "el.jpg"}) EXPECT_FALSE(fs::exists(runs.user(name))) << name;
    const auto second = runs.set_of("e1");
    // A set of its own, stamped anew in both text and dump.
    EXPECT_NE(second.at("e1.jcf"), first.at("e1.jcf"));
    EXPECT_NE(second.at("e1.tbl"), first.at("e1.tbl"));
    const auto first_line = [](const std::string& bytes) {
        return bytes.substr(0, bytes.find('\r'));
    };
    EXPECT_EQ(first_line(second.at("e1.jcf")), first_line(second.at("e1.tbl")));

    for (const char* companion : {"cmp.tbl", "cmp.jpg"}) {
        fs::remove(runs.user("cmp.tbl"));
        fs::remove(runs.user("cmp.jpg"));
        fs::create_symlink("e1" + fs::path(companion).extension().string(), runs.user(companion));
        EXPECT_NE(runs.export_to("cmp"), 0) << companion;
        EXPECT_NE(runs.said().find(companion + std::string(" is a link")), std::string::npos)
            << runs.said();
        EXPECT_FALSE(fs::exists(runs.user("cmp.jcf"))) << companion;
        EXPECT_TRUE(runs.set_of("e1") == second) << companion;
    }
    for (const char* jcf : {"el.jcf", "e1.jcf"}) runs.expect_opens(runs.user(jcf));

    // A link to a name that does not end in exactly .jcf, made or not: its
    // companions would be those of e1.jcf's set. Refused, naming the link and
    // where it leads, before anything is written.
    for (const char* to : {"e1", "e1.JCF", "e1.bak", "e1.v2"})
        for (const bool made : {false, true}) {
            const std::string where = std::string(to) + (made ? ", made" : "");
            fs::remove(runs.user("ln2.jcf"));
            if (made) {
                ASSERT_TRUE(write_text(runs.user(to), "mine\r\n")) << where;
            }
            fs::create_symlink(to, runs.user("ln2.jcf"));
            EXPECT_NE(runs.export_to("ln2.jcf"), 0) << where;
            EXPECT_NE(runs.said().find(runs.user("ln2.jcf").string() + " is a link to " +
                                       runs.user(to).string()),
                      std::string::npos)
                << where << ": " << runs.said();
            EXPECT_TRUE(runs.set_of("e1") == second) << where;
            EXPECT_EQ(fs::exists(runs.user(to)), made) << where;
            if (made) {
                EXPECT_EQ(read_text(runs.user(to)), "mine\r\n") << where;
            }
            for (const char* name : {"ln2.tbl", "ln2.jpg"})
                EXPECT_FALSE(fs::exists(runs.user(name))) << where << ": " << name;
            if (made) fs::remove(runs.user(to));
        }
    runs.expect_opens(runs.user("e1.jcf"));
}

// A step of an export over a set that the system refuses at one file of
// the set (a write, a flush or the close of its new copy) is told in the
// system's words and names that file, and the set exported before stays
// whole. The files are made under their names, so that a trace tells
// which file each call was about.
TEST(DesignTool, AFailedStepOfTheExportNamesItsFile) {
    TRALLIS_REQUIRE_STRACE();
    const ExportRuns runs;
    ASSERT_EQ(runs.export_to("lab3"), 0) << runs.said();
    const std::string named = ",linkat -e inject=linkat:error=EPERM ";
    const fs::path trace = runs.path("trace");
    ASSERT_EQ(runs.export_to("lab3", std::string(kStrace) +
                                         "-qq -y -e trace=write,fsync,fdatasync,close" + named +
                                         "-o '" + trace.string() + "' "),
              0)
        << runs.said();
    const auto before = runs.set_of("lab3");
    // The first call of each name about each file's new copy, and its
    // number among the calls of that name.
    struct Step {
        std::string call, file;
        int nth = 0;
    };
    std::vector<Step> steps;
    std::map<std::string, int> counted;
    for (const std::string& line : read_lines(trace)) {
        const std::string name = line.substr(0, line.find('('));
        const int nth = ++counted[name];
        for (const char* file : {"lab3.jcf", "lab3.tbl", "lab3.jpg"}) {
            const bool about =
                line.find("/." + std::string(file) + "~trallis-new") != std::string::npos;
            const bool seen = std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
                return s.call == name && s.file == file;
            });
            if (about && !seen && name != "linkat") steps.push_back({name, file, nth});
        }
    }
    // A write, a flush and a close of each file at least.
    ASSERT_GE(steps.size(), 9u);
    for (const Step& step : steps) {
        const int error = step.call == "write" ? ENOSPC : EIO;
        const std::string where = step.call + " " + std::to_string(step.nth) + " " + step.file;
        EXPECT_NE(runs.export_to("lab3", std::string(kStrace) + "-qq -o /dev/null -e trace=" +
                                             step.call + named + "-e inject=" + step.call +
                                             ":error=" + (error == ENOSPC ? "ENOSPC" : "EIO") +
                                             ":when=" + std::to_string(step.nth) + " "),
                  0)
            << where;
        EXPECT_NE(runs.said().find(std::generic_category().message(error) + " [" +
                                   runs.user(step.file).string() + "]; nothing was written"),
                  std::string::npos)
            << where << ": " << runs.said();
        EXPECT_TRUE(runs.set_of("lab3") == before) << where;
    }
}

// A run whose messages cannot be written out (a full device, or a write
// that fails) says why in the system's words and exits non-zero, though the
// export itself is written; a write that is short or interrupted is carried
// on.
TEST(DesignTool, ExitsNonZeroWhenItsOutputCannotBeWritten) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    // Seven PCs: the export is told that the simulator cannot open it, on
    // the standard output.
    designer::DesignFile design;
    for (int i = 1; i <= 7; ++i) {
        designer::DesignInterface e;
        e.name = "Ethernet0";
        e.category = "Ethernet";
        e.srno = 1;
        design.devices.push_back({"PC",
                                  "PC" + std::to_string(i),
                                  100 * ((i - 1) % 4 + 1),
                                  100 * ((i - 1) / 4 + 1),
                                  {e}});
    }
    design.counters = std::array<int, 3>{0, 0, 7};
    design.description = std::string(designer::kDescriptionPlaceholder);
    ASSERT_TRUE(write_lines(dir.path() / "seven.dgm", designer::design_file_lines(design)));
    const std::string tool = "'" + (build_folder() / "trallis-design").string() +
                             "' --program-folder '" + program.string() + "' '" +
                             (dir.path() / "seven.dgm").string() + "' --export '" +
                             (program / "user" / "seven.jcf").string() + "'";
    ASSERT_EQ(run(tool, dir.path() / "out"), 0) << read_text(dir.path() / "out.err");
    ASSERT_NE(read_text(dir.path() / "out").find("[message] The network was exported"),
              std::string::npos);
    expect_lost_output_told(tool, "trallis-design", dir.path());
}

// A failure at each flush of the database (the designer's opening, the
// design's), at the read of the design file and at the export's first flush:
// a run that reports a failure stops there and exits non-zero, and writes no
// export after it; a run that reports none exports. The tool works in its
// own copy of the program folder.
TEST(DesignTool, StopsAtTheFirstStepItReportsFailed) {
    TRALLIS_REQUIRE_STRACE();
    TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    const auto design = [&](const std::string& before) {
        for (const char* ext : {".jcf", ".tbl", ".jpg"}) fs::remove(out / ("net" + std::string(ext)));
        return run("XDG_DATA_HOME='" + (dir.path() / "data").string() + "' TMPDIR='" +
                       dir.path().string() + "' " + before + "'" +
                       (build_folder() / "trallis-design").string() + "' '" +
                       expected("two_routers.dgm").string() + "' --export '" +
                       (out / "net.jcf").string() + "'",
                   dir.path() / "run");
    };
    // Each call that fails: strace's name and its number among those calls.
    std::vector<std::pair<std::string, int>> failing;
    const fs::path trace = dir.path() / "trace";
    ASSERT_EQ(design(std::string(kStrace) + "-f -qq -y -e trace=fdatasync,fsync,read -o '" +
                     trace.string() + "' "),
              0);
    std::map<std::string, int> made;
    bool export_flush = false;
    for (const std::string& line : read_lines(trace)) {
        // Past the process number, which strace pads to a width of its own.
        const auto name_at = line.find_first_not_of(' ', line.find(' '));
        const std::string name = line.substr(name_at, line.find('(') - name_at);
        const int nth = ++made[name];
        if ((name == "fdatasync" && line.find("/junos_cmds.db") != std::string::npos) ||
            (name == "read" && line.find("two_routers.dgm>") != std::string::npos) ||
            (name == "fsync" && line.find(out.string() + "/") != std::string::npos &&
             !std::exchange(export_flush, true)))
            failing.emplace_back(name, nth);
    }
    ASSERT_GT(failing.size(), 3u);
    bool opening_failed = false;
    for (const auto& [name, nth] : failing) {
        const int status =
            design(std::string(kStrace) + "-f -qq -o /dev/null -e trace=" + name +
                   " -e inject=" + name + ":error=EIO:when=" + std::to_string(nth) + " ");
        const std::string err = read_text(dir.path() / "run.err");
        const std::string where = name + " " + std::to_string(nth) + "\n" + err;
        // A refusal goes to the error output, as the message of a step or the tool's own.
        int reports = 0;
        for (const std::string& line : read_lines(dir.path() / "run.err"))
            if (line.starts_with("[message] ") || line.starts_with("trallis-design: ")) ++reports;
        opening_failed = opening_failed ||
                         err.find("[message] The designer could not complete this action: ") !=
                             std::string::npos;
        if (reports == 0) {
            EXPECT_EQ(status, 0) << where;
            EXPECT_TRUE(fs::exists(out / "net.tbl")) << where;
            continue;
        }
        EXPECT_EQ(status, 256) << where;
        EXPECT_EQ(reports, 1) << where;
        for (const char* ext : {".jcf", ".tbl", ".jpg"})
            EXPECT_FALSE(fs::exists(out / ("net" + std::string(ext)))) << ext << " " << where;
    }
    EXPECT_TRUE(opening_failed);
}

TEST(DesignTool, NeitherToolStartsOnAFolderAnotherCopyHolds) {
    TempDir dir;
    const fs::path program = dir.path() / "program";
    fs::copy(built_program_folder(), program, fs::copy_options::recursive);
    const Outcome<FolderLock> running = FolderLock::take(program);
    ASSERT_TRUE(running && running->held());
    ASSERT_TRUE(write_text(dir.path() / "keys", "configure\n"));
    const std::string commands[] = {
        "'" + (build_folder() / "trallis-console").string() + "' --program-folder '" +
            program.string() + "' '" + (dir.path() / "keys").string() + "'",
        "'" + (build_folder() / "trallis-design").string() + "' --program-folder '" +
            program.string() + "' '" + expected("two_routers.dgm").string() + "' --export '" +
            (program / "user" / "two.jcf").string() + "'",
    };
    for (const std::string& command : commands) {
        EXPECT_NE(run(command, dir.path() / "out"), 0) << command;
        EXPECT_EQ(read_text(dir.path() / "out"), "") << command;
        EXPECT_NE(read_text(dir.path() / "out.err")
                      .find("Another copy of the program is already working in the folder " +
                            program.string() + "."),
                  std::string::npos)
            << read_text(dir.path() / "out.err");
    }
    EXPECT_FALSE(fs::exists(program / "user" / "two.jcf"));
}

}  // namespace
}  // namespace trallis::test
