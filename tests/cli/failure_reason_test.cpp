// A write that the system refuses, at the failing step of each writer: what
// the user or the log is told holds the system's own words for that error
// and the file concerned, and the texts, tables and prompt stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "store/table_families.h"
#include "support/recording_log.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "support/write_faults.h"

#include "store/store_fixture.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

using test::RecordingLog;

// Every text of the program folder and config/ (and any writer's file
// left there), every table of the families, and the prompt.
std::map<std::string, std::string> state_of(Simulation& sim) {
    std::map<std::string, std::string> state;
    for (const fs::path& folder : {sim.program_folder, sim.file("config")})
        for (const auto& e : fs::directory_iterator(folder))
            if (std::error_code ec;
                e.is_regular_file(ec) &&
                (e.path().extension() == ".jcf" || e.path().extension() == ".tbl" ||
                 e.path().extension() == ".txt" ||
                 // a writer's file left behind
                 e.path().filename().string().find("~trallis-") != std::string::npos))
                state[e.path().string()] = read_text(e.path());
    for (auto family : kFamilies)
        for (const char* suffix : {"_temp", "_pmt", "_roll"}) {
            std::string rows;
            for (const std::string& r : test::table_rows(sim.db, member(family, suffix)))
                rows += r + "\n";
            state[member(family, suffix)] = rows;
        }
    state["prompt"] = sim.prompt.cli_prompt;
    return state;
}

TEST(FailureReasons, EachWriterTellsTheSystemsWordsAndTheFileAndChangesNothing) {
    struct Case {
        const char* writer;
        int error;
        // Runs the writer and returns what it told (message or logged reason).
        std::function<std::string(Simulation&, Console&, test::ScriptedPrompts&, RecordingLog&)>
            run;
        // What the told text names of the file concerned (one of the
        // step's files: the statement text, which the opening empties
        // first, or a configuration text).
        std::vector<std::string> files;
    };
    const auto console_answer = [](const char* line) {
        return [line](Simulation& sim, Console& console, test::ScriptedPrompts&, RecordingLog&) {
            const std::size_t from = sim.console.size();
            console.type(line);
            return sim.console.str().substr(from);
        };
    };
    const std::vector<Case> cases = {
        {"opening", ENOSPC,
         [](Simulation& sim, Console&, test::ScriptedPrompts&, RecordingLog&) {
             return open_simulator(sim);
         },
         {"jconfig", "config_stmt"}},
        {"statement", EDQUOT, console_answer("set system domain-name failing.example\n"),
         {"jconfig_tmp"}},
        {"commit", EROFS, console_answer("commit\n"), {"jconfig_"}},
        {"rollback", ENOSPC, console_answer("rollback\n"), {"jconfig_tmp"}},
        {"load override", EACCES, console_answer("load override s1\n"), {"jconfig_tmp"}},
        {"Load Config", EDQUOT,
         [](Simulation& sim, Console&, test::ScriptedPrompts& prompts, RecordingLog&) {
             prompts.files = {(sim.file("config") / "s1.jcf").string()};
             return session::load_config(sim, prompts).reason;
         },
         {"jconfig"}},
        {"Save Config", ENOSPC,
         [](Simulation& sim, Console&, test::ScriptedPrompts& prompts, RecordingLog&) {
             prompts.files = {(sim.file("config") / "s2.jcf").string()};
             return session::save_config(sim, prompts).reason;
         },
         {"s2."}},
        {"save", EROFS,
         [](Simulation&, Console& console, test::ScriptedPrompts&, RecordingLog& log) {
             console.type("save s3\n");
             return log.lines.empty() ? std::string() : log.lines.back().second;
         },
         {"s3."}},
    };
    // A write refused at its first rename, or at each close of a file the
    // step wrote in turn (a file system may report a lost write only there).
    // Each case twice: the second time as where no file can be made
    // unnamed, where a set's list is renamed into its place (the first
    // rename of a save is the list's).
    enum class Fault { rename, close };
    for (const Fault fault : {Fault::rename, Fault::close})
        for (const bool unnamed : {true, false})
            for (const Case& c : cases)
                for (int nth = 1; fault == Fault::close || nth == 1; ++nth) {
                    const std::string where = std::string(c.writer) +
                                              (fault == Fault::close ? ", close " + std::to_string(nth) : ", rename") +
                                              (unnamed ? "" : ", no unnamed files");
                    test::TestProgram program;
                    Simulation& sim = program.sim();
                    RecordingLog log;
                    sim.log = &log;
                    test::ScriptedPrompts prompts;
                    ASSERT_EQ(open_simulator(sim), "") << where;
                    Console console(sim);
                    // A commit to roll back to, a saved configuration to load,
                    // and a change that the commit would take.
                    console.type("\nconfigure\nset system host-name Edge\ncommit\nsave s1\n"
                                 "set interfaces ge-0/0/0 unit 0 family inet address 10.2.2.1/24\n");
                    ASSERT_TRUE(log.lines.empty()) << where << ": " << log.lines.front().second;
                    const auto before = state_of(sim);

                    set_unnamed_files(unnamed);
                    if (fault == Fault::rename)
                        set_rename_fault({1, false, c.error});
                    else
                        set_close_fault(nth, c.error);
                    const std::string told = c.run(sim, console, prompts, log);
                    const int renames = renames_counted();
                    const int closes = closes_counted();
                    set_rename_fault({});
                    set_close_fault(0);
                    set_unnamed_files(true);
                    // Past the step's last close: no close failed.
                    if (fault == Fault::close && closes < nth) {
                        EXPECT_GT(nth, 1) << where << " closed no file it wrote";
                        break;
                    }

                    EXPECT_GE(renames, fault == Fault::rename ? 1 : 0) << where << " renamed nothing";
                    EXPECT_NE(told.find(std::generic_category().message(c.error)), std::string::npos)
                        << where << ": " << told;
                    EXPECT_EQ(told.find(std::generic_category().message(EIO)), std::string::npos)
                        << where << ": " << told;
                    EXPECT_TRUE(std::any_of(c.files.begin(), c.files.end(), [&](const std::string& f) {
                        return told.find(f) != std::string::npos;
                    })) << where << ": " << told;
                    // Never a hidden name of the writers, which means nothing to the user.
                    EXPECT_EQ(told.find("~trallis-"), std::string::npos) << where << ": " << told;
                    // The file is named once, after the reason.
                    EXPECT_EQ(told.find("] ["), std::string::npos) << where << ": " << told;
                    const auto after = state_of(sim);
                    for (const auto& [what, held] : before) {
                        const auto it = after.find(what);
                        EXPECT_TRUE(it != after.end() && it->second == held) << where << ": " << what;
                    }
                    EXPECT_EQ(after.size(), before.size()) << where;
                }
}

// A table dump that the system cannot read as a file (a link loop, a folder
// in its place) is named with the system's words, never as missing.
TEST(FailureReasons, LoadConfigTellsWhyItsTableDumpCannotBeRead) {
    struct Case {
        bool loop;  // a link to itself; else a folder in the dump's place
        std::string words;
        FailureKind kind;
    };
    const Case cases[] = {
        {true, std::generic_category().message(ELOOP), FailureKind::system},
        {false, "it is a folder, not a file", FailureKind::refused},
    };
    for (const Case& c : cases) {
        test::TestProgram program;
        Simulation& sim = program.sim();
        RecordingLog log;
        sim.log = &log;
        test::ScriptedPrompts prompts;
        ASSERT_EQ(open_simulator(sim), "");
        Console console(sim);
        console.type("\nconfigure\nsave s1\n");
        const fs::path tables = sim.file("config") / "s1.tbl";
        fs::remove(tables);
        if (c.loop)
            fs::create_symlink("s1.tbl", tables);
        else
            fs::create_directory(tables);
        const auto before = state_of(sim);
        prompts.files = {(sim.file("config") / "s1.jcf").string()};
        const ActionResult r = session::load_config(sim, prompts);
        EXPECT_TRUE(r.refused());
        EXPECT_NE(r.reason.find(c.words), std::string::npos) << r.reason;
        EXPECT_NE(r.reason.find(tables.string()), std::string::npos) << r.reason;
        EXPECT_EQ(r.kind, c.kind) << r.reason;
        EXPECT_TRUE(state_of(sim) == before);
    }
}

}  // namespace
}  // namespace trallis
