// trallis-console's temporary folders: each run removes its own, and a run
// removes those that killed runs left.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/database.h"
#include "platform/text_file.h"
#include "store/set_files.h"
#include "support/lost_output.h"
#include "support/strace_check.h"
#include "support/test_program.h"
#include "support/tool_run.h"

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
    ASSERT_EQ(run_tool(command), 0) << read_text(tmp.path() / "out");

    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path()))
        if (e.is_directory()) left.insert(e.path().filename().string());
    EXPECT_EQ(left, kept);
}

// An empty argument names no folder and no script: it is refused as a
// missing one is, and the run does not start.
TEST(ConsoleTool, AnEmptyArgumentIsNoValue) {
    TempDir tmp;
    const fs::path console = built_program_folder().parent_path() / "trallis-console";
    const std::pair<std::string, std::string> cases[] = {
        {"--program-folder ''", "trallis-console: --program-folder needs a value\n"},
        {"--time ''", "trallis-console: --time needs a value\n"},
        {"''", "trallis-console: an empty argument names no script\n"},
    };
    for (const auto& [arguments, said] : cases) {
        const std::string command = "'" + console.string() + "' " + arguments + " < /dev/null > '" +
                                    (tmp.path() / "out").string() + "' 2>&1";
        EXPECT_NE(run_tool(command), 0) << arguments;
        EXPECT_TRUE(read_text(tmp.path() / "out").starts_with(said))
            << arguments << "\n"
            << read_text(tmp.path() / "out");
    }
}

// A pasted text is read as UTF-8 and goes in as the window takes it: "é" is
// one byte, a character beyond one byte is left out, a line separator is a
// line break.
TEST(ConsoleTool, PastesTheCharactersTheWindowPastes) {
    TempDir tmp;
    ASSERT_TRUE(
        write_text(tmp.path() / "script", "\n{paste caf\xC3\xA9 \xE2\x82\xAC!\xE2\x80\xA8x}"));
    const fs::path console = built_program_folder().parent_path() / "trallis-console";
    const std::string command = "'" + console.string() + "' '" + (tmp.path() / "script").string() +
                                "' > '" + (tmp.path() / "out").string() + "' 2>&1";
    ASSERT_EQ(run_tool(command), 0) << read_text(tmp.path() / "out");
    const std::string out = read_text(tmp.path() / "out");
    EXPECT_NE(out.find("\nuser@R1>caf\xE9 !\n"), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("\nuser@R1>x\n")) << out;
}

// A program folder given that cannot be written is refused at the start,
// by name: the run would work in a throw-away copy and lose every save.
TEST(ConsoleTool, RefusesAProgramFolderItCannotWrite) {
    TempDir tmp;
    const fs::path program = tmp.path() / "program";
    fs::create_directory(program);
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // The owner of every folder, who may write anywhere, runs it as a user
    // of no rights.
    std::string as_user;
    if (::geteuid() == 0) {
        if (std::system("setpriv --help > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
        as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const fs::path console = built_program_folder().parent_path() / "trallis-console";
    const fs::path out = tmp.path() / "out";
    const std::string command = as_user + "'" + console.string() + "' --program-folder '" +
                                program.string() + "' < /dev/null > '" + out.string() + "' 2>&1";
    const int status = run_tool(command);
    fs::permissions(program, fs::perms::owner_all);
    EXPECT_NE(status, 0);
    EXPECT_NE(read_text(out).find("the program folder " + program.string() + " cannot be written"),
              std::string::npos)
        << read_text(out);
    // And why, in the system's words.
    EXPECT_NE(read_text(out).find(" cannot be written: " + std::generic_category().message(EACCES) +
                                  "; nothing saved there would be kept\n"),
              std::string::npos)
        << read_text(out);
}

// A temporary folder that cannot be made stops the tools, in the system's
// words, naming the folder that TMPDIR gives: one that is not there, a file,
// a folder that refuses it.
TEST(ConsoleTool, ATemporaryFolderThatCannotBeMadeNamesTMPDIR) {
    TempDir tmp;
    const fs::path file = tmp.path() / "file";
    ASSERT_TRUE(write_text(file, "not a folder\n"));
    const fs::path tools = built_program_folder().parent_path();
    const std::string design =
        "'" + (fs::path(TRALLIS_SOURCE_DIR) / "tests/designer/expected/two_routers.dgm").string() +
        "' --export '" + (tmp.path() / "out.jcf").string() + "'";
    const struct {
        const char* tool;
        std::string arguments;
        fs::path tmpdir;
        int error;
        bool traced;  // every mkdir refused
    } cases[] = {
        {"trallis-console", "", tmp.path() / "none", ENOENT, false},
        {"trallis-console", "", file, ENOTDIR, false},
        {"trallis-design", design, tmp.path() / "none", ENOENT, false},
        {"trallis-console", "", tmp.path(), EACCES, true},
    };
    for (const auto& c : cases) {
        if (c.traced) TRALLIS_REQUIRE_STRACE();
        const fs::path out = tmp.path() / "said";
        const std::string command = "TMPDIR='" + c.tmpdir.string() + "' " +
                                    (c.traced ? std::string(kStrace) +
                                                    "-qq -o /dev/null -e trace=mkdir,mkdirat "
                                                    "-e inject=mkdir,mkdirat:error=EACCES "
                                              : std::string()) +
                                    "'" + (tools / c.tool).string() + "' " + c.arguments +
                                    " < /dev/null > '" + out.string() + "' 2>&1";
        EXPECT_NE(run_tool(command), 0) << c.tool << " " << c.tmpdir;
        // The last line: Qt may speak of its own set-up first.
        const std::string said = read_text(out);
        EXPECT_TRUE(said.ends_with(
            std::string(c.tool) + ": a temporary folder cannot be made in TMPDIR: " +
            std::generic_category().message(c.error) + " [" + c.tmpdir.string() + "]\n"))
            << said;
    }
}

// Without --program-folder the tool works in a scratch copy of the program
// folder beside it; Save Config refuses the files of the folder it copied as
// the window refuses the program's own, by any path that leads there, before
// anything is written, and says why on its error output. The tool runs
// beside a copy of build/program, which is never in reach.
TEST(ConsoleTool, WithoutAProgramFolderSaveConfigNeverWritesOverTheFolderItCopies) {
    TempDir tmp;
    const fs::path console = tool_beside_program_copy(tmp.path(), "trallis-console");
    const fs::path program = tmp.path() / "program";
    fs::create_directory_symlink(program, tmp.path() / "linked");
    // The working text that a start of the window program leaves there.
    ASSERT_TRUE(write_text(program / "jconfig_tmp1.jcf", read_text(program / "jconfig_def.jcf")));
    // A name of the save's own, or of its table dump, that links to a file
    // of the program's that is no configuration text.
    fs::create_symlink(program / "junos_cmds.db", tmp.path() / "db.jcf");
    fs::create_symlink(program / "harnwick-fig.jpg", tmp.path() / "picture.jcf");
    fs::create_symlink(program / "help" / "index.htm", tmp.path() / "pair.tbl");
    const struct {
        fs::path chosen;   // the file Save Config is given
        fs::path refused;  // the file its refusal names
    } cases[] = {
        {tmp.path() / "db.jcf", tmp.path() / "db.jcf"},
        {program / "jconfig_def.jcf", program / "jconfig_def.jcf"},
        {program / "jconfig_tmp1.jcf", program / "jconfig_tmp1.jcf"},
        // Given without extension, as the dialog takes it: the lab's text.
        {program / "labs" / "router_chain", program / "labs" / "router_chain.jcf"},
        {tmp.path() / "picture.jcf", tmp.path() / "picture.jcf"},
        {tmp.path() / "pair", tmp.path() / "pair.tbl"},
        {program / "config" / ".." / "jconfig_def.jcf",
         program / "config" / ".." / "jconfig_def.jcf"},
        {tmp.path() / "linked" / "jconfig_def.jcf", tmp.path() / "linked" / "jconfig_def.jcf"},
    };
    std::string keys;
    for (const auto& c : cases) keys += "{save-config " + c.chosen.string() + "}\n";
    // A name of the user's outside is saved.
    keys += "{save-config " + (tmp.path() / "mine.jcf").string() + "}\n";
    ASSERT_TRUE(write_text(tmp.path() / "keys", keys));
    const std::set<fs::path> files = files_below(program);
    std::vector<std::string> before;
    for (const auto& c : cases) {
        before.push_back(read_text(c.refused));
        ASSERT_FALSE(before.back().empty()) << c.refused;
    }
    const std::string command = "'" + console.string() + "' '" + (tmp.path() / "keys").string() +
                                "' > '" + (tmp.path() / "out").string() + "' 2> '" +
                                (tmp.path() / "err").string() + "'";
    ASSERT_EQ(run_tool(command), 0) << read_text(tmp.path() / "err");
    const std::string out = read_text(tmp.path() / "out");
    const std::string err = read_text(tmp.path() / "err");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string why = cases[i].refused.string() + " is one of the program's own files";
        EXPECT_NE(out.find("[message] Unable to save configuration: " + why + "\n"),
                  std::string::npos)
            << cases[i].chosen << "\n" << out;
        EXPECT_NE(err.find("trallis-console: Save Config refused: nothing was written: " + why +
                           "\n"),
                  std::string::npos)
            << cases[i].chosen << "\n" << err;
        // Compared whole, not printed: the database and the picture are binary.
        EXPECT_TRUE(read_text(cases[i].refused) == before[i]) << cases[i].chosen;
    }
    // No table dump beside them either: the folder holds what it held.
    EXPECT_EQ(files_below(program), files);
    EXPECT_TRUE(fs::exists(tmp.path() / "mine.tbl")) << err;
}

// A disk too full to open the simulation says so in the system's words, at
// every fill level that stops the start, in a fresh program folder and in
// one that has run before: no SQLite words, no statement.
// Needs a small file system of its own: a memory one mounted where only this
// test sees it.
TEST(ConsoleTool, AFullDiskSaysTheSystemsWords) {
    if (::geteuid() != 0 || std::system("unshare -m true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    TempDir tmp;
    const fs::path disk = tmp.path() / "disk";
    fs::create_directory(disk);
    const fs::path console = built_program_folder().parent_path() / "trallis-console";
    for (const bool used : {false, true})
        for (int free_kib : {0, 16, 64, 128}) {
            const fs::path out =
                tmp.path() / ("out-" + std::to_string(free_kib) + (used ? "-used" : ""));
            // A folder that has run before holds a grown database and its log.
            const std::string first_run =
                used
                    ? "printf '\\nconfigure\\nset system host-name Core\\ncommit\\nsave a\\n' | '" +
                          console.string() + "' --program-folder '" + disk.string() +
                          "/p' > /dev/null 2>&1\n"
                    : std::string();
            // The program folder without the window program, then a file that
            // takes all the space but `free_kib`.
            const std::string script =
                "set -e\nmount -t tmpfs -o size=4m tmpfs '" + disk.string() + "'\n" + "mkdir '" +
                disk.string() + "/p'\n" + "for f in '" + built_program_folder().string() +
                "'/*; do\n" + "  [ \"$(basename \"$f\")\" = trallis ] || cp -r \"$f\" '" +
                disk.string() + "/p/'\n" + "done\n" + first_run + "dd if=/dev/zero of='" +
                disk.string() + "/fill' bs=4k 2>/dev/null || true\n" + "truncate -s -" +
                std::to_string(free_kib) + "K '" + disk.string() + "/fill'\n" +
                "printf '\\nconfigure\\n' | '" + console.string() + "' --program-folder '" +
                disk.string() + "/p' > '" + out.string() + "' 2>&1 || true\n";
            ASSERT_TRUE(write_text(tmp.path() / "run.sh", script));
            ASSERT_EQ(run_tool("unshare -m sh '" + (tmp.path() / "run.sh").string() + "'"), 0)
                << free_kib;
            const std::string said = read_text(out);
            const std::string where =
                std::to_string(free_kib) + (used ? " used" : "") + "\n" + said;
            EXPECT_NE(said.find("No space left on device"), std::string::npos) << where;
            for (const char* sqlite_words :
                 {"disk I/O error", "statement failed", "database or disk is full"})
                EXPECT_EQ(said.find(sqlite_words), std::string::npos)
                    << sqlite_words << ": " << where;
        }
}

// Runs of trallis-console, each on its own temporary folders, for the
// tests of a Save Config into a folder outside the program folder.
class ConsoleRuns {
public:
    ConsoleRuns() { fs::create_directory(folder()); }

    // From here on the runs work in a program folder of their own, a copy
    // of the built one (without the window program), rather than each in a
    // fresh scratch copy: its database keeps what each run left, its log
    // mode first of all.
    void use_own_program_folder() {
        program_ = tmp_.path() / "program";
        fs::create_directory(*program_);
        for (const auto& e : fs::directory_iterator(built_program_folder()))
            if (e.path().filename() != "trallis")
                fs::copy(e.path(), *program_ / e.path().filename(), fs::copy_options::recursive);
    }

    // Types `keys` into a run started by `before` (a command that starts
    // the tool, as strace does, or nothing); returns what it printed.
    std::string run(const std::string& keys, const std::string& before = "") const {
        const fs::path script = tmp_.path() / "keys";
        EXPECT_TRUE(write_text(script, keys));
        return launch("trallis-console", "'" + script.string() + "'", before);
    }
    // Exports the two routers' design to `file` with trallis-design, in a
    // run started by `before` as run() starts one; what it printed.
    std::string export_design(const fs::path& file, const std::string& before = "") const {
        const fs::path design =
            fs::path(TRALLIS_SOURCE_DIR) / "tests/designer/expected/two_routers.dgm";
        return launch("trallis-design",
                      "'" + design.string() + "' --export '" + file.string() + "'", before);
    }
    // A run of one of the tools, started by `before` (as strace starts it).
    using Action = std::function<void(const std::string& before)>;
    // The run of the console that types `keys`.
    Action typing(const std::string& keys) const {
        return [this, keys](const std::string& before) { run(keys, before); };
    }
    // One call of a run that strace can stop or fail: its name and the
    // number of its calls of that name so far (strace counts each name on
    // its own).
    struct Call {
        std::string name;
        int nth = 0;
        std::string line;  // as strace traced it
    };
    // The `calls` (strace's names) of a run of `keys`; with `named`, of a
    // run whose files are made as where no file can be made unnamed.
    std::vector<Call> traced_calls(const std::string& keys, const std::string& calls,
                                   bool named = false) const {
        return traced_calls(typing(keys), calls, named);
    }
    std::vector<Call> traced_calls(const Action& action, const std::string& calls,
                                   bool named = false) const {
        const fs::path trace = tmp_.path() / "trace";
        action(std::string(kStrace) + "-qq -y -e trace=" + calls + (named ? kNamedFiles : " ") +
               "-o '" + trace.string() + "' ");
        std::map<std::string, int> made;
        std::vector<Call> found;
        for (const std::string& line : read_lines(trace)) {
            const auto open = line.find('(');
            if (open == std::string::npos) continue;
            const std::string name = line.substr(0, open);
            // Traced for its failure alone.
            if (named && name == "linkat") continue;
            found.push_back({name, ++made[name], line});
        }
        return found;
    }
    // Those that write saved work: on a file of the folder saved into, of
    // `also`, or of the journal.
    std::vector<Call> saved_work_calls(const Action& action, const std::string& calls,
                                       bool named = false, const fs::path& also = {}) const {
        std::vector<Call> found;
        for (Call& call : traced_calls(action, calls, named))
            if (call.line.find(folder().string() + "/") != std::string::npos ||
                (!also.empty() && call.line.find(also.string() + "/") != std::string::npos) ||
                call.line.find("/trallis/journal/") != std::string::npos)
                found.push_back(std::move(call));
        return found;
    }
    // The strace command that does `what` (a signal or an error) at `call`,
    // and at as many calls of its name after it as `more` says; with
    // `named`, in a run whose files are made under their names.
    static std::string at(const Call& call, const std::string& what, int more = 0,
                          bool named = false) {
        return std::string(kStrace) + "-qq -o /dev/null -e trace=" + call.name +
               (named ? kNamedFiles : " ") + "-e inject=" + call.name + ":" + what +
               ":when=" + std::to_string(call.nth) +
               (more ? ".." + std::to_string(call.nth + more) : std::string()) + " ";
    }
    // What strace adds to a trace of calls (after their names) to refuse
    // every link of an unnamed file into its folder, as a file system that
    // makes no unnamed files does: the writers then make each file under
    // its name.
    static constexpr const char* kNamedFiles = ",linkat -e inject=linkat:error=EPERM ";

    // The folder saved into.
    fs::path folder() const { return tmp_.path() / "out_folder"; }
    // A path below the runs' own folder, which holds the folder saved into.
    fs::path path(const std::string& below) const { return tmp_.path() / below; }
    // The program folder of use_own_program_folder().
    fs::path program() const { return program_.value_or(fs::path()); }
    std::string save_keys() const {
        return "{save-config " + (folder() / "s1.jcf").string() + "}\n";
    }
    // The hidden files in the folder saved into (or in `in`): the writers'
    // files and the lock files by which writers take turns.
    std::vector<std::string> hidden_files(const fs::path& in = {}) const {
        std::vector<std::string> hidden;
        for (const auto& e : fs::directory_iterator(in.empty() ? folder() : in))
            if (e.path().filename().string().front() == '.')
                hidden.push_back(e.path().filename().string());
        return hidden;
    }
    bool journal_empty() const {
        const fs::path journal = tmp_.path() / "data" / "trallis" / "journal";
        return !fs::exists(journal) || fs::is_empty(journal);
    }

private:
    // Runs the tool beside the built program folder with `arguments`, in
    // the runs' own folders and program folder, started by `before`; what
    // it printed.
    std::string launch(const std::string& tool, const std::string& arguments,
                       const std::string& before) const {
        const fs::path program = built_program_folder().parent_path() / tool;
        const std::string folder =
            program_ ? "--program-folder '" + program_->string() + "' " : std::string();
        const std::string command = "XDG_DATA_HOME='" + (tmp_.path() / "data").string() +
                                    "' TMPDIR='" + tmp_.path().string() + "' " + before + "'" +
                                    program.string() + "' " + folder + arguments + " > '" +
                                    (tmp_.path() / "out").string() + "' 2>&1";
        (void)run_tool(command);
        return read_text(tmp_.path() / "out");
    }

    TempDir tmp_;
    std::optional<fs::path> program_;
};

constexpr const char* kChange = "\nconfigure\nset system host-name Core\ncommit\nexit\n";

// Every call of a save that strace can stop or fail.
constexpr const char* kSaveSteps = "rename,renameat,renameat2,link,linkat,unlink,unlinkat,flock";

// The long sweeps run in parts, each a test of its own, so that each ends
// well within the time a test is given, on a busy machine and under the
// sanitizers too. Every case is kept: part k takes the cases k, k + n, ...
// of each sweep, n being kSweepParts.
constexpr int kSweepParts = 8;

struct SweepPart {
    int index = 0;
    // Whether the `nth` case of a sweep (from 0) is this part's.
    bool takes(std::size_t nth) const {
        return nth % kSweepParts == static_cast<std::size_t>(index);
    }
};

class ConsoleToolSweep : public ::testing::TestWithParam<int> {
protected:
    SweepPart part() const { return {GetParam()}; }
};

INSTANTIATE_TEST_SUITE_P(Part, ConsoleToolSweep, ::testing::Range(0, kSweepParts));

// How a Save Config is given the path of its pair, and what stands on the
// way: every route lands the pair in the folder saved into (out_folder/).
struct SaveRoute {
    const char* name;
    std::string typed;  // the path given, below the runs' own folder
    // The links made first: where (below the runs' own folder) and what
    // each holds.
    std::vector<std::pair<std::string, std::string>> links;
    bool named = false;     // files made under their names, never unnamed
    bool exported = false;  // trallis-design's export, not Save Config
};

// trallis-console without --program-folder works in a throw-away copy; a
// Save Config by `route` into a folder outside it, over a pair saved there
// before and killed at each rename, link, removal and lock of the run, is
// finished by the next start of the tool, which finds the journal in the
// user's data folder: the folder then holds a pair that loads, and none of
// the writers' files, lock files included, and the start leaves nothing
// alone. The same for trallis-design's export over an earlier one, opened
// by Open Exported File at the next start of the console.
void expect_killed_saves_finished(const SaveRoute& route, SweepPart part) {
    const auto prepare = [&](const ConsoleRuns& runs) {
        fs::create_directory(runs.folder() / "x");
        for (const auto& [at, to] : route.links) fs::create_symlink(to, runs.path(at));
    };
    // The save of the changed network (an export of the design again).
    const auto save = [&](const ConsoleRuns& runs) -> ConsoleRuns::Action {
        if (route.exported)
            return [&](const std::string& before) {
                runs.export_design(runs.path(route.typed), before);
            };
        return runs.typing(std::string(kChange) + "{save-config " +
                           runs.path(route.typed).string() + "}\n");
    };
    const auto save_first = [&](const ConsoleRuns& runs) {
        if (route.exported)
            runs.export_design(runs.path(route.typed));
        else
            runs.run("{save-config " + runs.path(route.typed).string() + "}\n");
    };
    std::vector<ConsoleRuns::Call> steps;
    {
        ConsoleRuns runs;
        prepare(runs);
        save_first(runs);
        steps = runs.saved_work_calls(save(runs), kSaveSteps, route.named);
    }
    ASSERT_GT(steps.size(), 10u) << route.name;
    for (std::size_t nth = 0; nth < steps.size(); ++nth) {
        if (!part.takes(nth)) continue;
        const ConsoleRuns::Call& step = steps[nth];
        const std::string where = std::string(route.name) + ", killed at " + step.line;
        ConsoleRuns runs;
        prepare(runs);
        save_first(runs);
        // Through a link, the dump of the file it leads to.
        ASSERT_TRUE(fs::exists(set_files(runs.folder() / "s1.jcf")->tables)) << where;
        save(runs)(ConsoleRuns::at(step, "signal=KILL", 0, route.named));
        const std::string loaded =
            runs.run(std::string(route.exported ? "{open-exported " : "{load-config ") +
                     (runs.folder() / "s1.jcf").string() + "}\n");
        EXPECT_EQ(loaded.find("[message]"), std::string::npos) << where << "\n" << loaded;
        EXPECT_EQ(loaded.find("recovery: "), std::string::npos) << where << "\n" << loaded;
        EXPECT_EQ(runs.hidden_files(), std::vector<std::string>{}) << where;
        EXPECT_TRUE(runs.journal_empty()) << where;
    }
}

TEST_P(ConsoleToolSweep, AKilledSaveOutsideIsFinishedByTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    const SaveRoute routes[] = {
        {"straight", "out_folder/s1.jcf", {}},
        {"straight, named files", "out_folder/s1.jcf", {}, true},
        {"through a folder link", "linked/s1.jcf", {{"linked", "out_folder"}}},
    };
    for (const SaveRoute& route : routes) expect_killed_saves_finished(route, part());
}

// The system resolves ".." after a link to the parent of the link's target,
// not of the link: lnk/.. is out_folder/.
TEST_P(ConsoleToolSweep, AKilledSaveThroughDotDotIsFinishedByTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    const SaveRoute routes[] = {
        {"through x/..", "out_folder/x/../s1.jcf", {}},
        {"through x/.., named files", "out_folder/x/../s1.jcf", {}, true},
        {"through a folder link and ..", "lnk/../s1.jcf", {{"lnk", "out_folder/x"}}},
    };
    for (const SaveRoute& route : routes) expect_killed_saves_finished(route, part());
}

// A link that leads relative to its own folder, through "..".
TEST_P(ConsoleToolSweep, AKilledSaveThroughARelativeLinkIsFinishedByTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    const SaveRoute routes[] = {
        {"through a relative link",
         "out_folder/s1.jcf",
         {{"out_folder/s1.jcf", "../out_folder/real.jcf"}}},
        {"through a relative link, named files",
         "out_folder/s1.jcf",
         {{"out_folder/s1.jcf", "../out_folder/real.jcf"}},
         true},
    };
    for (const SaveRoute& route : routes) expect_killed_saves_finished(route, part());
}

#if TRALLIS_DESIGN_TOOL
TEST_P(ConsoleToolSweep, AKilledExportThroughDotDotOrALinkIsFinishedByTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    const SaveRoute routes[] = {
        {"an export through x/..", "out_folder/x/../s1.jcf", {}, false, true},
        {"an export through x/.., named files", "out_folder/x/../s1.jcf", {}, true, true},
        {"an export through a relative link",
         "out_folder/s1.jcf",
         {{"out_folder/s1.jcf", "../out_folder/real.jcf"}},
         false,
         true},
    };
    for (const SaveRoute& route : routes) expect_killed_saves_finished(route, part());
}
#endif

// The same through ".." into the program folder's user/: the start puts
// the pair back by the folder's own recovery, and the save's journal entry
// goes with it, so that neither that start nor a later one says a word.
TEST(ConsoleTool, AKilledSaveThroughDotDotInTheProgramFolderLeavesNoEntry) {
    TRALLIS_REQUIRE_STRACE();
    const auto save = [](const fs::path& to) { return "{save-config " + to.string() + "}\n"; };
    std::vector<ConsoleRuns::Call> steps;
    {
        ConsoleRuns runs;
        runs.use_own_program_folder();
        const fs::path typed = runs.program() / "config" / ".." / "user" / "s1.jcf";
        runs.run(save(runs.program() / "user" / "s1.jcf"));
        steps = runs.saved_work_calls(runs.typing(kChange + save(typed)), kSaveSteps, false,
                                      typed.parent_path());
    }
    ASSERT_GT(steps.size(), 10u);
    for (const ConsoleRuns::Call& step : steps) {
        const std::string where = "killed at " + step.line;
        ConsoleRuns runs;
        runs.use_own_program_folder();
        const fs::path user = runs.program() / "user";
        runs.run(save(user / "s1.jcf"));
        runs.run(kChange + save(runs.program() / "config" / ".." / "user" / "s1.jcf"),
                 ConsoleRuns::at(step, "signal=KILL"));
        const std::string loaded = runs.run("{load-config " + (user / "s1.jcf").string() + "}\n");
        EXPECT_EQ(loaded.find("[message]"), std::string::npos) << where << "\n" << loaded;
        EXPECT_EQ(loaded.find("recovery: "), std::string::npos) << where << "\n" << loaded;
        const std::string later = runs.run("\n");
        EXPECT_EQ(later.find("recovery: "), std::string::npos) << where << "\n" << later;
        EXPECT_EQ(runs.hidden_files(user), std::vector<std::string>{}) << where;
        EXPECT_TRUE(runs.journal_empty()) << where;
    }
}

// A Save Config refused because its text is a link into another folder is
// refused before anything is written: no call of the run makes, renames,
// links, removes or locks a file in either folder or in the journal.
TEST(ConsoleTool, ASaveRefusedForALinkIntoAnotherFolderWritesNothing) {
    TRALLIS_REQUIRE_STRACE();
    ConsoleRuns runs;
    fs::create_directory(runs.path("other"));
    fs::create_symlink("../other/real.jcf", runs.folder() / "s1.jcf");
    const std::string said = runs.run(runs.save_keys());
    ASSERT_NE(said.find("is a link into another folder than"), std::string::npos) << said;
    std::vector<std::string> writes;
    for (const ConsoleRuns::Call& call :
         runs.saved_work_calls(runs.typing(runs.save_keys()), std::string(kSaveSteps) + ",openat",
                               false, runs.path("other")))
        if (call.name != "openat" || call.line.find("O_CREAT") != std::string::npos)
            writes.push_back(call.line);
    EXPECT_EQ(writes, std::vector<std::string>{});
    EXPECT_EQ(runs.hidden_files(), std::vector<std::string>{});
    EXPECT_EQ(runs.hidden_files(runs.path("other")), std::vector<std::string>{});
    EXPECT_TRUE(runs.journal_empty());
}

// A Save Config over a pair outside the program folder, and an export over
// an earlier one, one of whose removals fails (an I/O error, at each
// removal of the save in turn), say nothing of it, as the set stands; a
// hidden file it leaves keeps the journal entry, and the next start
// removes them both. Named files alike.
TEST_P(ConsoleToolSweep, AHiddenFileWhoseRemovalFailedGoesAtTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    for (const bool exported : {false, true})
        for (const bool named : {false, true}) {
            // A build without the designer tool tries Save Config alone.
            if (exported && !TRALLIS_DESIGN_TOOL) continue;
            const auto save = [&](const ConsoleRuns& runs) -> ConsoleRuns::Action {
                if (exported)
                    return [&](const std::string& before) {
                        runs.export_design(runs.folder() / "s1.jcf", before);
                    };
                return runs.typing(kChange + runs.save_keys());
            };
            const std::string what =
                std::string(exported ? "export" : "Save Config") + (named ? ", named files" : "");
            std::vector<ConsoleRuns::Call> removals;
            {
                ConsoleRuns runs;
                save(runs)("");
                removals = runs.saved_work_calls(save(runs), "unlink,unlinkat", named);
            }
            ASSERT_GT(removals.size(), 4u) << what;
            for (std::size_t nth = 0; nth < removals.size(); ++nth) {
                if (!part().takes(nth)) continue;
                const ConsoleRuns::Call& removal = removals[nth];
                const std::string where = what + ", failed " + removal.line;
                ConsoleRuns runs;
                save(runs)("");
                save(runs)(ConsoleRuns::at(removal, "error=EIO", 0, named));
                const std::string said = read_text(runs.path("out"));
                EXPECT_EQ(said.find("[message]"), std::string::npos) << where << "\n" << said;
                for (const char* tool : {"trallis-console: ", "trallis-design: "})
                    EXPECT_EQ(said.find(tool), std::string::npos) << where << "\n" << said;
                EXPECT_TRUE(runs.hidden_files().empty() || !runs.journal_empty()) << where;
                const std::string loaded =
                    runs.run(std::string(exported ? "{open-exported " : "{load-config ") +
                             (runs.folder() / "s1.jcf").string() + "}\n");
                EXPECT_EQ(loaded.find("[message]"), std::string::npos) << where << "\n" << loaded;
                EXPECT_EQ(runs.hidden_files(), std::vector<std::string>{}) << where;
                EXPECT_TRUE(runs.journal_empty()) << where;
            }
        }
}

// A Save Config whose lock of a file or a name fails (an I/O error, at each
// lock of the save in turn) leaves none of the files it made, lock files
// included, whether it goes on or fails; the next start has nothing to
// finish.
TEST(ConsoleTool, ASaveWhoseLockFailsLeavesNothingBehind) {
    TRALLIS_REQUIRE_STRACE();
    std::vector<ConsoleRuns::Call> locks;
    {
        ConsoleRuns runs;
        runs.run(runs.save_keys());
        locks = runs.saved_work_calls(runs.typing(runs.save_keys()), "flock");
    }
    ASSERT_GT(locks.size(), 4u);
    for (const ConsoleRuns::Call& lock : locks) {
        const std::string where = "failed " + lock.line;
        ConsoleRuns runs;
        runs.run(runs.save_keys());
        const std::string said = runs.run(runs.save_keys(), ConsoleRuns::at(lock, "error=EIO"));
        EXPECT_EQ(runs.hidden_files(), std::vector<std::string>{}) << where << "\n" << said;
        EXPECT_TRUE(runs.journal_empty()) << where;
        const std::string loaded =
            runs.run("{load-config " + (runs.folder() / "s1.jcf").string() + "}\n");
        EXPECT_EQ(loaded.find("[message]"), std::string::npos) << where << "\n" << loaded;
        EXPECT_EQ(runs.hidden_files(), std::vector<std::string>{}) << where;
    }
}

// A file of the database's own that it cannot open (its temporary file, as
// a load makes one; the database itself, for writing; its journal, its log
// and the log's shared memory, at the first open of each and at the next
// one of another connection, and where the engine's second try, for reading
// alone, fails too or goes through) or remove, or that it cannot read,
// write or flush, is told in the system's words of that call, said of the
// command database, never as a missing file, a read-only or damaged
// database, in the database's own words, nor as a rollback that failed
// after the engine had rolled back itself; a load changes nothing.
TEST_P(ConsoleToolSweep, ADatabaseFileThatCannotBeOpenedIsToldInTheSystemsWords) {
    TRALLIS_REQUIRE_STRACE();
    const std::string io = std::generic_category().message(EIO);
    // The step that fails: a load, the start, or the opening of the
    // simulation after the start.
    enum class Step { load_config, load_override, start, opening };
    const struct {
        Step step;
        const char* call;    // the call that fails (strace's name)
        const char* opened;  // what it names, as strace shows it
        int nth = 0;         // which of the calls that name it, from 1; 0 for the last
        int more = 0;        // how many calls of its name right after it fail as well
        // In a program folder whose database has run before (its log is in
        // use from the start), not in a fresh copy.
        bool used = false;
    } cases[] = {
        {Step::load_config, "openat", "/etilqs_"},
        {Step::load_override, "openat", "/etilqs_"},
        {Step::start, "openat", "/junos_cmds.db\", O_RDWR"},
        {Step::start, "openat", "/junos_cmds.db\", O_RDWR", 0, 1},
        {Step::start, "openat", "/junos_cmds.db-journal\""},
        {Step::start, "openat", "/junos_cmds.db-journal\"", 0, 1},
        {Step::start, "unlink", "/junos_cmds.db-journal\""},
        {Step::start, "openat", "/junos_cmds.db-wal\"", 1},
        {Step::start, "openat", "/junos_cmds.db-shm\"", 1},
        {Step::start, "openat", "/junos_cmds.db-wal\"", 1, 0, true},
        {Step::start, "openat", "/junos_cmds.db-shm\"", 1, 0, true},
        {Step::start, "openat", "/junos_cmds.db-wal\"", 2, 0, true},
        {Step::start, "openat", "/junos_cmds.db-wal\"", 2, 1, true},
        {Step::start, "openat", "/junos_cmds.db-shm\"", 2, 0, true},
        {Step::start, "openat", "/junos_cmds.db-shm\"", 2, 1, true},
        {Step::start, "pread64", "/junos_cmds.db>", 8, 0, true},
        {Step::opening, "pwrite64", "/junos_cmds.db-wal>", 1, 0, true},
        {Step::opening, "fdatasync", "/junos_cmds.db-wal>", 1, 0, true},
    };
    for (std::size_t nth = 0; nth < std::size(cases); ++nth) {
        if (!part().takes(nth)) continue;
        const auto& c = cases[nth];
        const std::string row = std::string(c.call) + " " + std::to_string(c.nth) + " of " +
                                c.opened + (c.more ? " and the next" : "") +
                                (c.used ? " (used)" : "");
        ConsoleRuns runs;
        if (c.used) runs.use_own_program_folder();
        const fs::path saved = runs.folder() / "a.jcf";
        const std::string keys =
            "\nconfigure\nset system host-name Core\ncommit\nsave a\n"
            "{save-config " + saved.string() + "}\n" + "set system host-name Other\ncommit\n" +
            (c.step == Step::load_config ? "{load-config " + saved.string() + "}\n"
                                         : std::string("load override a\n"));
        runs.run(keys);  // the first run in the user's data folder makes its folders
        std::vector<ConsoleRuns::Call> naming;
        for (const ConsoleRuns::Call& call : runs.traced_calls(keys, c.call))
            if (call.line.find(c.opened) != std::string::npos) naming.push_back(call);
        ASSERT_GE(naming.size(), static_cast<std::size_t>(std::max(c.nth, 1))) << row;
        const ConsoleRuns::Call& failing = c.nth ? naming[c.nth - 1] : naming.back();
        const std::string said = runs.run(keys, ConsoleRuns::at(failing, "error=EIO", c.more));
        const std::string told =
            c.step == Step::load_config
                ? "Load Config refused: " + saved.string() +
                      ": the command database could not be read or written: " + io + "\n"
            : c.step == Step::start
                ? " cannot be opened: " + io + ".\n"
                : "The command database could not be read or written: " + io + "\n";
        EXPECT_NE(said.find(told), std::string::npos) << row << "\n" << said;
        // The log names the database's file beside the system's words.
        if (c.step == Step::opening || c.step == Step::load_override) {
            const std::size_t words = said.find(io + " [");
            ASSERT_NE(words, std::string::npos) << row << "\n" << said;
            const std::string line = said.substr(words, said.find('\n', words) - words);
            EXPECT_TRUE(line.ends_with("/junos_cmds.db]")) << row << "\n" << line;
        }
        for (const std::string& wrong :
             {std::generic_category().message(ENOENT), std::string("readonly"),
              std::string("disk I/O error"), std::string("malformed"),
              std::string("rollback failed")})
            EXPECT_EQ(said.find(wrong), std::string::npos) << row << "\n" << said;
        // The console stays on the network as it was.
        if (c.step == Step::load_config || c.step == Step::load_override) {
            EXPECT_EQ(said.substr(said.rfind('\n', said.size() - 2) + 1), "user@Other#\n")
                << said;
        }
    }
}

// A file system may report a lost write only when the file is closed: a
// close that fails, at each close of a file in the folders a save and a
// load write (the program folder, the folder saved into, the journal), is
// told in the system's words, or the run goes on as without it. Never as
// another program's turn: a close that fails lets go of its lock all the
// same.
TEST_P(ConsoleToolSweep, EachCloseThatFailsIsToldInTheSystemsWords) {
    TRALLIS_REQUIRE_STRACE();
    const std::string io = std::generic_category().message(EIO);
    const auto keys = [](const ConsoleRuns& runs) {
        return kChange + runs.save_keys() + "configure\nset system host-name Edge\ncommit\nexit\n" +
               "{load-config " + (runs.folder() / "s1.jcf").string() + "}\n";
    };
    // The console text of a run without failures, past the folders' names.
    const auto text = [](const ConsoleRuns& runs, std::string said) {
        const std::string folder = runs.folder().parent_path().string();
        for (std::size_t at; (at = said.find(folder)) != std::string::npos;)
            said.replace(at, folder.size(), "TMP");
        return said;
    };
    std::vector<ConsoleRuns::Call> closes;
    std::string whole;
    {
        ConsoleRuns runs;
        runs.run(keys(runs));  // the first run in the user's data folder makes its folders
        whole = text(runs, runs.run(keys(runs)));
        const std::string below = runs.folder().parent_path().string() + "/";
        for (ConsoleRuns::Call& call : runs.traced_calls(keys(runs), "close"))
            if (call.line.find(below) != std::string::npos) closes.push_back(std::move(call));
    }
    ASSERT_GT(closes.size(), 10u);
    for (std::size_t nth = 0; nth < closes.size(); ++nth) {
        if (!part().takes(nth)) continue;
        const ConsoleRuns::Call& close = closes[nth];
        const std::string where = "failed " + close.line;
        ConsoleRuns runs;
        runs.run(keys(runs));
        const std::string said = runs.run(keys(runs), ConsoleRuns::at(close, "error=EIO"));
        EXPECT_EQ(said.find("another program"), std::string::npos) << where << "\n" << said;
        if (said.rfind("trallis-console: ", 0) == 0)
            EXPECT_NE(said.substr(0, said.find('\n')).find(io), std::string::npos)
                << where << "\n" << said;
        else
            EXPECT_EQ(text(runs, said), whole) << where;
    }
}

// A first start of a fresh program folder switches the database to its log
// through a journal, then writes it: cut off at any step of it (killed, or
// the step failing), the next start finishes or undoes what was left, opens
// the folder and leaves the database whole and nothing beside it.
TEST_P(ConsoleToolSweep, AFirstStartCutOffAroundTheDatabaseOpensAtTheNext) {
    TRALLIS_REQUIRE_STRACE();
    const std::string keys = "\nshow version\n";
    // The calls of a first start on the database's files; of a run of
    // writes to one file, its first and its last.
    std::vector<ConsoleRuns::Call> steps;
    {
        ConsoleRuns runs;
        runs.run("");  // the first run in the user's data folder makes its folders
        runs.use_own_program_folder();
        std::string last_file;
        std::optional<ConsoleRuns::Call> held;
        for (ConsoleRuns::Call& call :
             runs.traced_calls(keys, "openat,unlink,pwrite64,fdatasync,fsync,ftruncate,close")) {
            const auto at = call.line.find("/junos_cmds.db");
            if (at == std::string::npos) continue;
            const std::string file = call.line.substr(at, call.line.find_first_of("\">", at) - at);
            const bool write = call.name == "pwrite64";
            if (write && held && held->name == "pwrite64" && file == last_file) {
                held = std::move(call);
                continue;
            }
            if (held) steps.push_back(std::move(*held));
            held.reset();
            if (write) {
                steps.push_back(call);
                held = std::move(call);
                // The first of a run is taken; its last is held until the run ends.
                held->nth = -held->nth;
            } else {
                steps.push_back(std::move(call));
            }
            last_file = file;
        }
        if (held) steps.push_back(std::move(*held));
        std::erase_if(steps, [](const ConsoleRuns::Call& c) { return c.nth < 0; });
    }
    ASSERT_GT(steps.size(), 15u);
    for (std::size_t nth = 0; nth < steps.size(); ++nth)
        for (const char* fault : {"signal=KILL", "error=EIO"}) {
            if (!part().takes(2 * nth + (fault[0] == 'e'))) continue;
            const ConsoleRuns::Call& step = steps[nth];
            const std::string where = std::string(fault) + " at " + step.line;
            ConsoleRuns runs;
            runs.run("");
            runs.use_own_program_folder();
            runs.run(keys, ConsoleRuns::at(step, fault));
            const std::string said = runs.run(keys);
            EXPECT_EQ(said.find("cannot be opened"), std::string::npos) << where << "\n" << said;
            EXPECT_NE(said.find("\nuser@R1>show version\nSystem R1\n"), std::string::npos)
                << where << "\n"
                << said;
            const fs::path db = runs.program() / "junos_cmds.db";
            for (const char* side : {"-journal", "-wal", "-shm"})
                EXPECT_FALSE(fs::exists(db.string() + side)) << where << side;
            std::string whole;
            try {
                whole = Database::open_read_only(db)->query("PRAGMA integrity_check")[0].text(0);
            } catch (const DatabaseError& e) {
                whole = e.what();
            }
            EXPECT_EQ(whole, "ok") << where;
        }
}

// A run whose console text cannot be written out (a full device, a write
// that fails) says why in the system's words and exits non-zero; a write
// that is short or interrupted is carried on.
TEST(ConsoleTool, ExitsNonZeroWhenItsOutputCannotBeWritten) {
    TempDir tmp;
    ASSERT_TRUE(write_text(tmp.path() / "keys", "\nshow version\n"));
    expect_lost_output_told(
        "env XDG_DATA_HOME='" + (tmp.path() / "data").string() + "' TMPDIR='" +
            tmp.path().string() + "' '" +
            (built_program_folder().parent_path() / "trallis-console").string() + "' '" +
            (tmp.path() / "keys").string() + "'",
        "trallis-console", tmp.path());
}

// Every file of a saved configuration takes its name from the whole name
// given, ".jcf" added where it does not end in it, through Save Config as
// through `save`: a dotted name saves a pair of its own, and the pair of the
// name before the dot stays whole and loads, each with its own network.
TEST(ConsoleTool, ADottedNameSavesAPairOfItsOwn) {
    ConsoleRuns runs;
    runs.use_own_program_folder();
    const fs::path out = runs.folder();
    const auto host = [](const std::string& name) {
        return "configure\nset system host-name " + name + "\ncommit\nexit\n";
    };
    runs.run("\n" + host("First") + "{save-config " + (out / "lab3").string() +
             "}\nconfigure\nsave lab3\nexit\n" + host("Second") + "{save-config " +
             (out / "lab3.v2").string() + "}\nconfigure\nsave lab3.v2\nexit\n");
    const fs::path config = runs.program() / "config";
    for (const fs::path& folder : {out, config})
        for (const char* name : {"lab3.jcf", "lab3.tbl", "lab3.v2.jcf", "lab3.v2.tbl"})
            EXPECT_TRUE(fs::exists(folder / name)) << folder / name;
    EXPECT_FALSE(fs::exists(out / "lab3.v2"));
    const struct {
        std::string keys;
        const char* host;
    } cases[] = {
        {"{load-config " + (out / "lab3.jcf").string() + "}\n", "First"},
        {"{load-config " + (out / "lab3.v2.jcf").string() + "}\n", "Second"},
        {"\nconfigure\nload override lab3\ncommit\nexit\n", "First"},
        {"\nconfigure\nload override lab3.v2\ncommit\nexit\n", "Second"},
    };
    for (const auto& c : cases) {
        const std::string said = runs.run(c.keys + "\nshow version\n");
        EXPECT_EQ(said.find("[message]"), std::string::npos) << c.keys << "\n" << said;
        EXPECT_NE(said.find("\nuser@" + std::string(c.host) + ">show version\n"), std::string::npos)
            << c.keys << "\n"
            << said;
    }
}

// No save writes a file of another save: names that differ only in the
// capitals of ".jcf" save sets of their own, in either order; a save to a
// name that is a link writes the whole set of the file it leads to (a set
// that an earlier version saved through the link, its dump named after the
// link, still loads through it); a companion name that is a link is refused
// before anything is written. Every set left loads with the host name it was
// saved with.
TEST(ConsoleTool, NoSaveWritesAFileOfAnotherSet) {
    struct Places {
        fs::path out, config;
    };
    using Keys = std::function<std::string(const Places&)>;
    const auto saved = [](const std::string& host, const std::string& keys) {
        return "\nconfigure\nset system host-name " + host + "\ncommit\nexit\n" + keys;
    };
    const auto save_config = [](const fs::path& to) {
        return "{save-config " + to.string() + "}\n";
    };
    const auto save = [](const std::string& name) {
        return "configure\nsave " + name + "\nexit\n";
    };
    const auto link = [](const fs::path& at, const std::string& to) { fs::create_symlink(to, at); };
    const struct {
        const char* what;
        std::function<void(const Places&)> before, after;  // file steps around the saves
        Keys saves;
        // What is loaded (a text, or a name for `load override`) and the host it loads with.
        std::vector<std::pair<std::string, const char*>> loads;
        std::vector<std::string> absent;  // below the folder saved into, or config/
        const char* said;                 // a part of the run's output, if any
    } cases[] = {
        {"q, then q.JCF",
         {},
         {},
         [&](const Places& p) {
             return saved("LOWER", save_config(p.out / "q")) +
                    saved("UPPER", save_config(p.out / "q.JCF"));
         },
         {{"out/q.jcf", "LOWER"}, {"out/q.JCF.jcf", "UPPER"}},
         {"out/q.JCF"},
         nullptr},
        {"q.JCF, then q",
         {},
         {},
         [&](const Places& p) {
             return saved("UPPER", save_config(p.out / "q.JCF")) +
                    saved("LOWER", save_config(p.out / "q"));
         },
         {{"out/q.jcf", "LOWER"}, {"out/q.JCF.jcf", "UPPER"}},
         {"out/q.JCF"},
         nullptr},
        {"r, then r.Jcf",
         {},
         {},
         [&](const Places& p) {
             return saved("LOWER", save_config(p.out / "r")) +
                    saved("MIXED", save_config(p.out / "r.Jcf"));
         },
         {{"out/r.jcf", "LOWER"}, {"out/r.Jcf.jcf", "MIXED"}},
         {"out/r.Jcf"},
         nullptr},
        {"save q, then save q.JCF",
         {},
         {},
         [&](const Places&) { return saved("LOWER", save("q")) + saved("UPPER", save("q.JCF")); },
         {{"q", "LOWER"}, {"q.JCF", "UPPER"}},
         {},
         nullptr},
        {"Save Config to a link",
         [&](const Places& p) { link(p.config / "ln.jcf", "lab3.jcf"); },
         {},
         [&](const Places& p) {
             return saved("LAB3", save_config(p.config / "lab3")) +
                    saved("LNW", save_config(p.config / "ln"));
         },
         {{"config/lab3.jcf", "LNW"}, {"config/ln.jcf", "LNW"}},
         {"config/ln.tbl"},
         nullptr},
        {"save to a link",
         [&](const Places& p) { link(p.config / "svl.jcf", "sva.jcf"); },
         {},
         [&](const Places&) { return saved("SVA", save("sva")) + saved("SVL", save("svl")); },
         {{"sva", "SVL"}, {"svl", "SVL"}},
         {"config/svl.tbl"},
         nullptr},
        {"Save Config to a name whose dump is a link",
         [&](const Places& p) { link(p.config / "cmp.tbl", "laba.tbl"); },
         {},
         [&](const Places& p) {
             return saved("LABA", save_config(p.config / "laba")) +
                    saved("CMP", save_config(p.config / "cmp"));
         },
         {{"config/laba.jcf", "LABA"}},
         {"config/cmp.jcf"},
         "cmp.tbl is a link"},
        {"save to a name whose dump is a link",
         [&](const Places& p) { link(p.config / "cmq.tbl", "laba.tbl"); },
         {},
         [&](const Places&) { return saved("LABA", save("laba")) + saved("CMQ", save("cmq")); },
         {{"laba", "LABA"}},
         {"config/cmq.jcf"},
         "Unable to save configuration"},
        // A name that names a folder is refused before any step, as typed
        // or at the end of a link: no file of another name is written in a
        // folder standing there, and no folder is made.
        {"Save Config to a name ending in /, a folder there",
         [&](const Places& p) { fs::create_directory(p.out / "x.jcf"); },
         {},
         [&](const Places& p) { return saved("X", save_config(p.out / "x.jcf/")); },
         {},
         {"out/x.jcf/.jcf"},
         "x.jcf/ ends in /, which names a folder; a save writes a file"},
        {"Save Config to a name without extension ending in /",
         {},
         {},
         [&](const Places& p) { return saved("X", save_config(p.out / "x/")); },
         {},
         {"out/x", "out/x.jcf"},
         "x/ ends in /, which names a folder; a save writes a file"},
        {"Save Config to a name ending in /.",
         [&](const Places& p) { fs::create_directory(p.out / "x.jcf"); },
         {},
         [&](const Places& p) { return saved("X", save_config(p.out / "x.jcf" / ".")); },
         {},
         {"out/x.jcf/..jcf", "out/x.jcf/..tbl"},
         "x.jcf/. ends in /., which names a folder; a save writes a file"},
        {"Save Config to a link to a name ending in /",
         [&](const Places& p) { link(p.out / "ln.jcf", "g.jcf/"); },
         {},
         [&](const Places& p) { return saved("X", save_config(p.out / "ln.jcf")); },
         {},
         {"out/g.jcf", "out/ln.tbl"},
         "/g.jcf/, which ends in / and so names a folder; a save writes a file"},
        {"save to a link to a folder's name ending in /",
         [&](const Places& p) {
             fs::create_directory(p.config / "g.jcf");
             link(p.config / "sl.jcf", "g.jcf/");
         },
         {},
         [&](const Places&) { return saved("X", save("sl")); },
         {},
         {"config/g.jcf/.jcf", "config/g.jcf/.tbl", "config/sl.tbl"},
         "Unable to save configuration"},
        // As an earlier version left a save through config/ln.jcf -> lab3.jcf:
        // the text written through the link, its dump named after the link.
        {"a set saved through a link by an earlier version",
         {},
         [&](const Places& p) {
             fs::rename(p.config / "ln.jcf", p.config / "lab3.jcf");
             link(p.config / "ln.jcf", "lab3.jcf");
         },
         [&](const Places& p) {
             return saved("LAB3", save_config(p.config / "lab3")) +
                    saved("LNW", save_config(p.config / "ln"));
         },
         {{"config/ln.jcf", "LNW"}, {"ln", "LNW"}},
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        ConsoleRuns runs;
        runs.use_own_program_folder();
        const Places places{runs.folder(), runs.program() / "config"};
        const auto place = [&](const std::string& name) {
            if (name.rfind("out/", 0) == 0) return places.out / name.substr(4);
            return places.config / name.substr(7);
        };
        if (c.before) c.before(places);
        const std::string said = runs.run(c.saves(places));
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << c.what << "\n" << said;
        }
        if (c.after) c.after(places);
        for (const std::string& name : c.absent)
            EXPECT_FALSE(fs::exists(place(name))) << c.what << ": " << name;
        // No writer's file is left anywhere below the folders saved into.
        for (const fs::path& folder : {places.out, places.config})
            for (const auto& e : fs::recursive_directory_iterator(folder))
                EXPECT_NE(e.path().filename().string().front(), '.') << c.what << ": " << e.path();
        for (const auto& [loaded, host] : c.loads) {
            const std::string keys =
                loaded.find('/') == std::string::npos
                    ? "\nconfigure\nload override " + loaded + "\ncommit\nexit\n"
                    : "{load-config " + place(loaded).string() + "}\n";
            const std::string shown = runs.run(keys + "\nshow version\n");
            EXPECT_EQ(shown.find("[message]"), std::string::npos)
                << c.what << ": " << loaded << "\n"
                << shown;
            EXPECT_EQ(shown.find("error:"), std::string::npos) << c.what << ": " << loaded << "\n"
                                                               << shown;
            EXPECT_NE(shown.find("\nuser@" + std::string(host) + ">show version\n"),
                      std::string::npos)
                << c.what << ": " << loaded << "\n"
                << shown;
        }
    }
}

// A save through a link to a name that does not end in exactly .jcf would
// name its dump after that name: lab3's link writes lab3.tbl, the dump of
// lab3.jcf's save. Save Config and `save` refuse it before anything is
// written, naming the link and where it leads, whether that file is made
// yet or not; lab3.jcf's set stays whole and loads with its own host.
TEST(ConsoleTool, ASaveThroughALinkToANameNotEndingInJcfWritesNothing) {
    for (const char* to : {"lab3", "lab3.JCF", "lab3.bak", "lab3.v2"})
        for (const bool made : {false, true})
            for (const bool command : {false, true}) {
                const std::string where = std::string(to) + (made ? ", made" : "") +
                                          (command ? ", save" : ", Save Config");
                ConsoleRuns runs;
                runs.use_own_program_folder();
                const fs::path config = runs.program() / "config";
                runs.run("\nconfigure\nset system host-name LAB3\ncommit\nsave lab3\nexit\n");
                const std::string dump = read_text(config / "lab3.tbl");
                ASSERT_FALSE(dump.empty()) << where;
                if (made) {
                    ASSERT_TRUE(write_text(config / to, "mine\r\n")) << where;
                }
                fs::create_symlink(to, config / "nx.jcf");
                const std::string said = runs.run(
                    "\nconfigure\nset system host-name NX\ncommit\n" +
                    (command ? std::string("save nx\nexit\n")
                             : "exit\n{save-config " + (config / "nx").string() + "}\n"));
                EXPECT_NE(said.find("Unable to save configuration"), std::string::npos)
                    << where << "\n" << said;
                if (!command) {
                    EXPECT_NE(said.find((config / "nx.jcf").string() + " is a link to " +
                                        (config / to).string()),
                              std::string::npos)
                        << where << "\n" << said;
                }
                EXPECT_EQ(read_text(config / "lab3.tbl"), dump) << where;
                EXPECT_EQ(fs::exists(config / to), made) << where;
                if (made) {
                    EXPECT_EQ(read_text(config / to), "mine\r\n") << where;
                }
                EXPECT_FALSE(fs::exists(config / "nx.tbl")) << where;
                EXPECT_EQ(runs.hidden_files(config), std::vector<std::string>{}) << where;
                EXPECT_TRUE(runs.journal_empty()) << where;
                const std::string shown = runs.run("{load-config " + (config / "lab3.jcf").string() +
                                                   "}\n\nshow version\n");
                EXPECT_EQ(shown.find("[message]"), std::string::npos) << where << "\n" << shown;
                EXPECT_NE(shown.find("\nuser@LAB3>show version\n"), std::string::npos)
                    << where << "\n" << shown;
            }
}

// A save or a load through a link (ln.jcf -> lab3.jcf), each of whose
// lookups on the way (a stat, an lstat, a readlink, the realpath of a
// folder) the system answers in turn with an I/O error: the failure is told
// in the system's words, and the set through the link is whole, the old one
// when the save was told failed (a load changes nothing then), never half of
// each; no file is named after the link. What a failure leaves behind is
// gone after the next start. A lookup is never taken for "not there", "no
// link", "another folder", "another program" or "another kind of file".
struct LookupRoute {
    const char* name;
    enum Kind { save_config, save_command, exported, load_config, load_override, open_exported };
    Kind kind;
};

void expect_failed_lookups_told(const LookupRoute& route, SweepPart part) {
    using Kind = LookupRoute::Kind;
    const bool export_route = route.kind == Kind::exported || route.kind == Kind::open_exported;
    const bool in_config = route.kind == Kind::save_command || route.kind == Kind::load_override;
    // Where the set lies: config/ for the configuration-mode commands.
    const auto folder_of_set = [&](const ConsoleRuns& runs) {
        return in_config ? runs.program() / "config" : runs.folder();
    };
    const auto prepare = [&](ConsoleRuns& runs) {
        runs.use_own_program_folder();
        const fs::path at = folder_of_set(runs);
        if (export_route)
            runs.export_design(at / "lab3.jcf");
        else
            runs.run("\nconfigure\nset system host-name OLD\ncommit\nexit\n{save-config " +
                     (at / "lab3.jcf").string() + "}\n");
        fs::create_symlink("lab3.jcf", at / "ln.jcf");
    };
    const auto action = [&](const ConsoleRuns& runs) -> ConsoleRuns::Action {
        const fs::path ln = folder_of_set(runs) / "ln.jcf";
        switch (route.kind) {
            case Kind::exported:
                return [&runs, ln](const std::string& before) { runs.export_design(ln, before); };
            case Kind::save_config:
                return runs.typing("\nconfigure\nset system host-name NEW\ncommit\nexit\n"
                                   "{save-config " + ln.string() + "}\n");
            case Kind::save_command:
                return runs.typing("\nconfigure\nset system host-name NEW\nsave ln\nexit\n");
            case Kind::load_config:
                return runs.typing("{load-config " + ln.string() + "}\n\nshow version\n");
            case Kind::open_exported:
                return runs.typing("{open-exported " + ln.string() + "}\n\nshow version\n");
            case Kind::load_override:
                return runs.typing("\nconfigure\nload override ln\n");
        }
        return {};
    };
    // What the action leaves said, its output and error output together.
    std::string said;
    const auto act = [&](const ConsoleRuns& runs, const std::string& before) {
        action(runs)(before);
        said = read_text(runs.path("out"));
    };
    std::vector<ConsoleRuns::Call> lookups;
    {
        ConsoleRuns runs;
        prepare(runs);
        lookups = runs.saved_work_calls(action(runs), "newfstatat,readlink", false,
                                        folder_of_set(runs));
    }
    ASSERT_GT(lookups.size(), 5u) << route.name;
    for (std::size_t nth = 0; nth < lookups.size(); ++nth) {
        if (!part.takes(nth)) continue;
        const ConsoleRuns::Call& lookup = lookups[nth];
        const std::string where = std::string(route.name) + ", failed at " + lookup.line;
        ConsoleRuns runs;
        prepare(runs);
        const fs::path at = folder_of_set(runs);
        const std::string text_before = read_text(at / "lab3.jcf");
        const std::string dump_before = read_text(at / "lab3.tbl");
        act(runs, ConsoleRuns::at(lookup, "error=EIO"));
        const bool told = said.find("Input/output error") != std::string::npos;
        const std::string text = read_text(at / "lab3.jcf");
        const std::string dump = read_text(at / "lab3.tbl");
        // The set whole: its text and dump of one save.
        EXPECT_EQ(text.substr(0, text.find('\r')), dump.substr(0, dump.find('\r'))) << where;
        const bool unchanged = text == text_before && dump == dump_before;
        switch (route.kind) {
            case Kind::save_config:
            case Kind::save_command:
            case Kind::exported:
                // A save not made is told; a save made holds the new text.
                if (unchanged) {
                    EXPECT_TRUE(told) << where << "\n" << said;
                } else {
                    EXPECT_EQ(text.find("OLD"), std::string::npos) << where;
                }
                break;
            case Kind::load_config:
            case Kind::open_exported:
                EXPECT_TRUE(unchanged) << where;
                // Loaded, or told why not.
                EXPECT_TRUE(told || said.find("[message]") == std::string::npos)
                    << where << "\n" << said;
                if (!told && !export_route) {
                    EXPECT_NE(said.find("user@OLD>show version"), std::string::npos)
                        << where << "\n" << said;
                }
                break;
            case Kind::load_override:
                EXPECT_TRUE(unchanged) << where;
                EXPECT_TRUE(told || said.find("load complete") != std::string::npos)
                    << where << "\n" << said;
                break;
        }
        for (const char* name : {"ln.tbl", "ln.jpg"})
            EXPECT_FALSE(fs::exists(at / name)) << where << ": " << name;
        // What a failure left is finished by the next start.
        if (!runs.hidden_files(at).empty() || !runs.journal_empty()) runs.run("\n");
        EXPECT_EQ(runs.hidden_files(at), std::vector<std::string>{}) << where;
        EXPECT_TRUE(runs.journal_empty()) << where;
    }
}

TEST_P(ConsoleToolSweep, AFailedLookupOfASaveConfigThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"Save Config", LookupRoute::save_config}, part());
}

TEST_P(ConsoleToolSweep, AFailedLookupOfASaveThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"save", LookupRoute::save_command}, part());
}

TEST_P(ConsoleToolSweep, AFailedLookupOfALoadConfigThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"Load Config", LookupRoute::load_config}, part());
}

TEST_P(ConsoleToolSweep, AFailedLookupOfALoadOverrideThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"load override", LookupRoute::load_override}, part());
}

#if TRALLIS_DESIGN_TOOL
TEST_P(ConsoleToolSweep, AFailedLookupOfAnExportThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"the export", LookupRoute::exported}, part());
}

TEST_P(ConsoleToolSweep, AFailedLookupOfAnOpenExportedFileThroughALinkIsToldAndChangesNothing) {
    TRALLIS_REQUIRE_STRACE();
    expect_failed_lookups_told({"Open Exported File", LookupRoute::open_exported}, part());
}
#endif

// Runs of a trallis-console laid out beside a copy of the program folder
// (`program()`), without --program-folder: each run works in a fresh copy of
// that copy, so runs of one script make the same calls.
class ToolBesideProgram {
public:
    ToolBesideProgram() : tool_(tool_beside_program_copy(tmp_.path(), "trallis-console")) {}

    fs::path program() const { return tmp_.path() / "program"; }
    fs::path path(const std::string& name) const { return tmp_.path() / name; }

    // Types `keys` into a run started by `before` (as strace starts it, or
    // nothing); its exit status as std::system gives it. Its output is in
    // out(), its error output in err().
    int run(const std::string& keys, const std::string& before = "") const {
        EXPECT_TRUE(write_text(path("keys"), keys));
        const std::string command = "XDG_DATA_HOME='" + path("data").string() + "' TMPDIR='" +
                                    tmp_.path().string() + "' " + before + "'" + tool_.string() +
                                    "' '" + path("keys").string() + "' > '" +
                                    path("out").string() + "' 2> '" + path("err").string() + "'";
        return run_tool(command);
    }
    std::string out() const { return read_text(path("out")); }
    std::string err() const { return read_text(path("err")); }

    // The `call`s (strace's name) of a run of `keys` whose traced line holds
    // `holding`, each with its number among the calls of that name.
    std::vector<ConsoleRuns::Call> traced(const std::string& keys, const std::string& call,
                                          const std::string& holding) const {
        run(keys, std::string(kStrace) + "-qq -e trace=" + call + " -o '" + path("trace").string() +
                      "' ");
        std::vector<ConsoleRuns::Call> found;
        int nth = 0;
        for (const std::string& line : read_lines(path("trace"))) {
            if (line.rfind(call + "(", 0) != 0) continue;
            ++nth;
            if (line.find(holding) != std::string::npos) found.push_back({call, nth, line});
        }
        return found;
    }

private:
    TempDir tmp_;
    fs::path tool_;
};

// A check of writing the program folder that fails for a reason of its own
// (an I/O error, where no refusal of writes is known) stops the run in the
// system's words, naming the folder: it never goes on in a per-user copy,
// which for the tool is thrown away with every save in it. Without
// --program-folder the check is the start's, on the tool's copy; with it,
// the tool's own check comes first, then the start's.
TEST(ConsoleTool, AProgramFolderThatCannotBeCheckedStopsTheRun) {
    TRALLIS_REQUIRE_STRACE();
    const std::string words = " cannot be opened: " + std::generic_category().message(EIO) + ".\n";
    {
        ToolBesideProgram tool;
        const auto checks = tool.traced("\n", "access", "/program\", W_OK)");
        ASSERT_EQ(checks.size(), 1u);
        const int status = tool.run("\n", ConsoleRuns::at(checks.front(), "error=EIO"));
        EXPECT_NE(status, 0);
        EXPECT_EQ(tool.out(), "");
        EXPECT_NE(tool.err().find("trallis-console: The program folder " + tool.path("").string()),
                  std::string::npos)
            << tool.err();
        EXPECT_NE(tool.err().find("/program" + words), std::string::npos) << tool.err();
    }
    ConsoleRuns runs;
    runs.use_own_program_folder();
    std::vector<ConsoleRuns::Call> checks;
    for (ConsoleRuns::Call& call : runs.traced_calls("\n", "access"))
        if (call.line.find("\"" + runs.program().string() + "\"") != std::string::npos)
            checks.push_back(std::move(call));
    ASSERT_EQ(checks.size(), 2u);
    for (const ConsoleRuns::Call& check : checks) {
        const std::string said = runs.run("\n", ConsoleRuns::at(check, "error=EIO"));
        EXPECT_EQ(said, "trallis-console: The program folder " + runs.program().string() + words)
            << check.nth;
    }
}

constexpr const char* kNotOpened =
    "The simulation could not be opened. Close the simulator window and open it again.";

// A run whose simulation could not be opened (the default text damaged, or
// unreadable at the first opening or at a {reopen}) prints the console text
// it printed, every line answered that the simulation is not open, and exits
// non-zero, also when a later {reopen} succeeds; an action of the script
// that is refused (a Load Config of a file that is no configuration, a Save
// Config over the program's own file) is an answer of the console, and the
// run exits 0.
TEST(ConsoleTool, ExitsNonZeroWhenItsSimulationCouldNotBeOpened) {
    ToolBesideProgram tool;
    ASSERT_TRUE(write_text(tool.path("bad.jcf"), "not a configuration\r\n"));
    const std::string default_text = read_text(tool.program() / "jconfig_def.jcf");
    enum class Fault { none, damaged_default_text, first_opening, last_opening };
    const std::string answered = "\nuser@R1>show version\nSystem R1\n";
    const std::string not_answered = "show version\n" + std::string(kNotOpened) + "\n";
    const struct {
        Fault fault;
        std::string keys;
        int status;          // as std::system gives it
        std::string answer;  // of the line "show version" in the console text
    } cases[] = {
        {Fault::damaged_default_text, "\nshow version\n", 256, not_answered},
        {Fault::first_opening, "\nshow version\n", 256, not_answered},
        {Fault::last_opening, "\n{reopen}\nshow version\n", 256, not_answered},
        {Fault::first_opening, "\n{reopen}\nshow version\n", 256, answered},
        {Fault::none, "{load-config " + tool.path("bad.jcf").string() + "}\nshow version\n", 0,
         answered},
        {Fault::none,
         "{save-config " + (tool.program() / "jconfig_def.jcf").string() + "}\nshow version\n", 0,
         answered},
    };
    tool.run("\n");  // the first run in the user's data folder makes its folders
    for (const auto& c : cases) {
        std::string before;
        if (c.fault == Fault::first_opening || c.fault == Fault::last_opening) {
            TRALLIS_REQUIRE_STRACE();
            // Each opening reads the default text of the scratch copy first.
            std::vector<ConsoleRuns::Call> reads;
            for (ConsoleRuns::Call& call : tool.traced(c.keys, "openat", "/jconfig_def.jcf\""))
                if (call.line.find("/trallis-console-") != std::string::npos &&
                    call.line.find("O_RDONLY") != std::string::npos)
                    reads.push_back(std::move(call));
            ASSERT_FALSE(reads.empty()) << c.keys;
            before = ConsoleRuns::at(
                c.fault == Fault::first_opening ? reads.front() : reads.back(), "error=EIO");
        }
        if (c.fault == Fault::damaged_default_text) {
            ASSERT_TRUE(write_text(tool.program() / "jconfig_def.jcf", ""));
        }
        const int status = tool.run(c.keys, before);
        ASSERT_TRUE(write_text(tool.program() / "jconfig_def.jcf", default_text));
        const std::string out = tool.out();
        const std::string where = c.keys + "\n" + out + tool.err();
        EXPECT_EQ(status, c.status) << where;
        // The refusal's message box, and the console text printed all the same.
        EXPECT_NE(out.find("[message] "), std::string::npos) << where;
        EXPECT_NE(out.find(c.answer), std::string::npos) << where;
    }
}

// Without --program-folder the tool works in a copy of the program folder
// beside it, which holds what the folder's links lead to: the labs, a folder
// linked from beside the program folder, and in it a lab's text linked from
// elsewhere, each by a relative link that would lead nowhere from the copy,
// are copied as a folder and a file, and the lab loads.
TEST(ConsoleTool, TheScratchCopyHoldsWhatLinksLeadTo) {
    ToolBesideProgram tool;
    const fs::path labs = tool.path("labs");
    fs::rename(tool.program() / "labs", labs);
    fs::create_directory_symlink("../labs", tool.program() / "labs");
    fs::rename(labs / "routing_chain.jcf", tool.path("routing_chain.jcf"));
    fs::create_symlink("../routing_chain.jcf", labs / "routing_chain.jcf");
    EXPECT_EQ(tool.run("{load-lab Lab 3: Static routes along a chain}\n"), 0) << tool.err();
    EXPECT_NE(tool.out().find("[message] Lab has been loaded successfully to the simulator\n"),
              std::string::npos)
        << tool.out() << tool.err();
}

// A shipped file that the copy of the program folder cannot copy stops it,
// named: one missing, a link loop, what is not a file, a file that cannot be
// read. The tool says so and exits non-zero without running.
TEST(ConsoleTool, TheScratchCopyNamesWhatItCannotCopy) {
    ToolBesideProgram tool;
    const fs::path program = tool.program();
    enum class Made { missing, loop, fifo, unreadable };
    const struct {
        Made made;
        fs::path named;      // what stops the copy
        std::string reason;  // why, in words
    } cases[] = {
        {Made::missing, program / "labs-sim.txt", std::generic_category().message(ENOENT)},
        {Made::loop, program / "show_config.txt", std::generic_category().message(ELOOP)},
        {Made::fifo, program / "lab_basic_network.txt", "it is a FIFO, not a file"},
        {Made::unreadable, program / "loadlabs.txt", std::generic_category().message(EIO)},
    };
    for (const auto& c : cases) {
        std::string before;
        const std::string shipped = read_text(c.named);
        if (c.made != Made::unreadable) fs::remove(c.named);
        switch (c.made) {
            case Made::missing: break;
            case Made::loop: fs::create_symlink(c.named.filename(), c.named); break;
            case Made::fifo: ASSERT_EQ(::mkfifo(c.named.c_str(), 0644), 0); break;
            case Made::unreadable: {
                TRALLIS_REQUIRE_STRACE();
                const auto opens = tool.traced("\n", "openat", "\"" + c.named.string() + "\"");
                ASSERT_FALSE(opens.empty());
                before = ConsoleRuns::at(opens.front(), "error=EIO");
                break;
            }
        }
        const int status = tool.run("\n", before);
        if (c.made != Made::unreadable) {
            fs::remove(c.named);
            ASSERT_TRUE(write_text(c.named, shipped));
        }
        EXPECT_EQ(status, 256) << c.named;
        EXPECT_EQ(tool.out(), "") << c.named;
        EXPECT_NE(tool.err().find("trallis-console: the program folder " + program.string() +
                                  " cannot be copied: " + c.reason + " [" + c.named.string() +
                                  "]\n"),
                  std::string::npos)
            << tool.err();
    }
}

}  // namespace
}  // namespace trallis::test
