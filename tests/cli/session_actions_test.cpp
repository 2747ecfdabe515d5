// The session actions as the window and the headless console call them:
// the file dialog each asks for, the message each shows, what each appends
// to the console, and the trace a refusal leaves in the log.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "shell/lab_load.h"
#include "simulation/error_boundary.h"
#include "store/load_save.h"
#include "support/recording_log.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

using test::RecordingLog;

const fs::path kExports = fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports";
constexpr const char* kChainLab = "Lab 3: Static routes along a chain";

// The files and folders below `folder`, as the iterator lists them.
std::vector<fs::path> files_of(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) files.push_back(e.path());
    return files;
}

class SessionActions : public ::testing::Test {
protected:
    void SetUp() override {
        sim.log = &log;
        ASSERT_EQ(open_simulator(sim), "");
    }
    // What the console gained since `from`.
    std::string appended(std::size_t from) const { return sim.console.str().substr(from); }

    test::TestProgram program;
    Simulation& sim = program.sim();
    test::ScriptedPrompts prompts;
    RecordingLog log;
};

TEST_F(SessionActions, FileButtonsAskInTheirFoldersAndACancelDoesNothing) {
    using Action = ActionResult (*)(Simulation&, Prompts&);
    const std::vector<std::pair<Action, FileChoice>> buttons = {
        {session::load_config,
         {"Load Configuration", "jconfig(*.jcf)", sim.file("config").string(), false, ""}},
        {session::open_exported_file,
         {"Load Exported (jcf) File", "jconfig(*.jcf)", sim.file("user").string(), false, ""}},
        {session::save_config,
         {"Save Config As", "jconfig(*.jcf)", sim.file("config").string(), true, "jcf"}},
    };
    const std::string console = sim.console.str();
    for (const auto& [action, choice] : buttons) {
        prompts.file_dialogs.clear();
        const ActionResult r = action(sim, prompts);
        EXPECT_EQ(r.message, "");
        EXPECT_FALSE(r.refused());
        ASSERT_EQ(prompts.file_dialogs.size(), 1u);
        const FileChoice& asked = prompts.file_dialogs[0];
        EXPECT_EQ(asked.title, choice.title);
        EXPECT_EQ(asked.filter, choice.filter);
        EXPECT_EQ(asked.folder, choice.folder);
        EXPECT_EQ(asked.save, choice.save);
        EXPECT_EQ(asked.default_extension, choice.default_extension);
    }
    EXPECT_EQ(sim.console.str(), console);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SessionActions, LoadsAppendThePromptOfTheFirstDevice) {
    const std::size_t from = sim.console.size();
    prompts.files = {(kExports / "three_routers.jcf").string()};
    EXPECT_FALSE(session::open_exported_file(sim, prompts).refused());
    EXPECT_EQ(appended(from), "\r\nuser@R1>");

    const fs::path saved = sim.file("config") / "three.jcf";
    prompts.files = {saved.string()};
    EXPECT_FALSE(session::save_config(sim, prompts).refused());
    EXPECT_TRUE(fs::exists(fs::path(saved).replace_extension(".tbl")));
    EXPECT_EQ(appended(from), "\r\nuser@R1>");  // a save shows nothing

    prompts.files = {saved.string()};
    EXPECT_FALSE(session::load_config(sim, prompts).refused());
    EXPECT_EQ(appended(from), "\r\nuser@R1>\r\nuser@R1>");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(log.lines.empty());
}

// Save Config names both files of its pair after the whole name chosen,
// with ".jcf" added where the name does not end in it: a dotted name saves
// a pair of its own and never a file of another save, which still loads.
TEST_F(SessionActions, SaveConfigNamesThePairAfterTheWholeName) {
    prompts.files = {(kExports / "three_routers.jcf").string()};
    ASSERT_FALSE(session::open_exported_file(sim, prompts).refused());
    const fs::path config = sim.file("config");
    const struct {
        const char* typed;
        const char* text;
        const char* tables;
    } cases[] = {
        {"mylab", "mylab.jcf", "mylab.tbl"},
        {"mylab.v2", "mylab.v2.jcf", "mylab.v2.tbl"},
        // ".jcf" in other capitals is no ".jcf": a pair of its own.
        {"MYLAB.V3.JCF", "MYLAB.V3.JCF.jcf", "MYLAB.V3.JCF.tbl"},
        {"mylab.JCF", "mylab.JCF.jcf", "mylab.JCF.tbl"},
        {"notes.txt", "notes.txt.jcf", "notes.txt.tbl"},
        {"mylab.tbl", "mylab.tbl.jcf", "mylab.tbl.tbl"},
    };
    for (const auto& c : cases) {
        const auto before = files_of(config);
        const std::string kept = read_text(config / "mylab.tbl");
        prompts.files = {(config / c.typed).string()};
        EXPECT_FALSE(session::save_config(sim, prompts).refused()) << c.typed;
        EXPECT_TRUE(fs::exists(config / c.text)) << c.typed;
        EXPECT_TRUE(fs::exists(config / c.tables)) << c.typed;
        // The two files of the save and nothing else are new.
        EXPECT_EQ(files_of(config).size(), before.size() + 2) << c.typed;
        EXPECT_TRUE(prompts.questions.empty()) << c.typed;
        if (std::string(c.typed) != "mylab") {
            EXPECT_EQ(read_text(config / "mylab.tbl"), kept) << c.typed;
        }
    }

    // Saving over a pair asks about every file of it that is there; No
    // writes nothing.
    const fs::path tbl = config / "mylab.tbl";
    ASSERT_TRUE(write_text(tbl, "kept\r\n"));
    prompts.files = {(config / "mylab").string()};
    prompts.answers = {Answer::no};
    EXPECT_FALSE(session::save_config(sim, prompts).refused());
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"mylab.jcf and mylab.tbl already exist.\r\n"
                                       "Do you want to replace them?"});
    EXPECT_EQ(read_text(tbl), "kept\r\n");

    // Each pair loads again through Load Config.
    prompts.files = {(config / "mylab.jcf").string()};
    prompts.answers = {Answer::yes};
    EXPECT_FALSE(session::save_config(sim, prompts).refused());
    for (const auto& c : cases) {
        prompts.files = {(config / c.text).string()};
        EXPECT_FALSE(session::load_config(sim, prompts).refused()) << c.text;
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
}

// A link put at a decided name while the replace question is open (by
// another program) is not followed: the save is refused, naming it, and the
// file it leads to, the link and the dump beside it stay as they were. The
// same for a link to a name not ending in .jcf, refused before any question.
TEST_F(SessionActions, SaveConfigFollowsNoLinkPutAtItsNameMeanwhile) {
    const fs::path config = sim.file("config");
    for (const char* name : {"lab3", "oth"}) {
        prompts.files = {(config / name).string()};
        ASSERT_FALSE(session::save_config(sim, prompts).refused()) << name;
    }
    const std::string other = read_text(config / "oth.jcf");
    const std::string dump = read_text(config / "lab3.tbl");
    prompts.files = {(config / "lab3").string()};
    prompts.answers = {Answer::yes};
    prompts.while_asked = [&] {
        fs::remove(config / "lab3.jcf");
        fs::create_symlink("oth.jcf", config / "lab3.jcf");
    };
    const ActionResult refused = session::save_config(sim, prompts);
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_TRUE(refused.refused());
    EXPECT_NE(refused.reason.find("lab3.jcf is a link"), std::string::npos) << refused.reason;
    EXPECT_TRUE(fs::is_symlink(config / "lab3.jcf"));
    EXPECT_EQ(read_text(config / "oth.jcf"), other);
    EXPECT_EQ(read_text(config / "lab3.tbl"), dump);
    for (const auto& e : fs::directory_iterator(config))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();

    fs::create_symlink("lab3", config / "nx.jcf");
    prompts.questions.clear();
    prompts.files = {(config / "nx").string()};
    const ActionResult not_jcf = session::save_config(sim, prompts);
    EXPECT_TRUE(not_jcf.refused());
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_NE(not_jcf.reason.find("nx.jcf is a link to " + (config / "lab3").string()),
              std::string::npos)
        << not_jcf.reason;
    EXPECT_FALSE(fs::exists(config / "lab3"));
    EXPECT_EQ(read_text(config / "lab3.tbl"), dump);
}

// Save Config to a name that is a link writes the whole pair of the file it
// leads to, and asks about those files; a name whose table dump is a link is
// refused before any question, naming it, and writes nothing.
TEST_F(SessionActions, SaveConfigThroughALinkWritesThePairOfItsFile) {
    const fs::path config = sim.file("config");
    prompts.files = {(config / "lab3").string()};
    ASSERT_FALSE(session::save_config(sim, prompts).refused());
    fs::create_symlink("lab3.jcf", config / "ln.jcf");
    prompts.files = {(config / "ln").string()};
    prompts.answers = {Answer::yes};
    EXPECT_FALSE(session::save_config(sim, prompts).refused());
    EXPECT_EQ(prompts.questions, std::vector<std::string>{"lab3.jcf and lab3.tbl already exist.\r\n"
                                                          "Do you want to replace them?"});
    EXPECT_TRUE(fs::is_symlink(config / "ln.jcf"));
    EXPECT_FALSE(fs::exists(config / "ln.tbl"));

    const std::string text = read_text(config / "lab3.jcf"), dump = read_text(config / "lab3.tbl");
    fs::create_symlink("lab3.tbl", config / "cmp.tbl");
    prompts.questions.clear();
    prompts.files = {(config / "cmp").string()};
    const ActionResult refused = session::save_config(sim, prompts);
    EXPECT_TRUE(refused.refused());
    EXPECT_NE(refused.reason.find("cmp.tbl is a link"), std::string::npos) << refused.reason;
    EXPECT_TRUE(prompts.questions.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].rfind("Unable to save configuration\r\n", 0), 0u)
        << prompts.messages[0];
    EXPECT_FALSE(fs::exists(config / "cmp.jcf"));
    EXPECT_EQ(read_text(config / "lab3.jcf"), text);
    EXPECT_EQ(read_text(config / "lab3.tbl"), dump);

    prompts.messages.clear();
    for (const char* name : {"lab3.jcf", "ln.jcf"}) {
        prompts.files = {(config / name).string()};
        EXPECT_FALSE(session::load_config(sim, prompts).refused()) << name;
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
}

// labs/ and help/ hold only the program's own files: Save Config of a new
// name there is refused with why, and so is the same name again; `save`
// through a link in config/ into labs/ as well. Nothing is written.
TEST_F(SessionActions, NothingIsSavedIntoLabsOrHelp) {
    ASSERT_NO_THROW(fs::create_directory_symlink(sim.file("labs"), sim.file("config") / "lablink"));
    ASSERT_NO_THROW(fs::create_symlink(sim.file("labs") / "mine.jcf", sim.file("config") / "mine.jcf"));
    const auto labs = files_of(sim.file("labs"));
    const auto help = files_of(sim.file("help"));
    const struct {
        fs::path chosen;
        std::string why;
    } cases[] = {
        {sim.file("labs") / "mine.jcf", " is in labs/, which holds only the program's own files"},
        {sim.file("config") / "lablink" / "mine", " is in labs/, which holds only the program's own files"},
        {sim.file("help") / "html" / "mine.jcf", " is in help/, which holds only the program's own files"},
        {sim.file("config") / ".." / "labs" / "mine", " is in labs/, which holds only the program's own files"},
        {sim.file("config") / "lablink" / ".." / "help" / "mine.jcf",
         " is in help/, which holds only the program's own files"},
    };
    for (const auto& c : cases)
        for (int again = 0; again < 2; ++again) {
            prompts.questions.clear();
            prompts.messages.clear();
            prompts.files = {c.chosen.string()};
            EXPECT_TRUE(session::save_config(sim, prompts).refused()) << c.chosen;
            EXPECT_TRUE(prompts.questions.empty()) << c.chosen;
            const fs::path named = c.chosen.has_extension() ? c.chosen : fs::path(c.chosen.string() + ".jcf");
            ASSERT_EQ(prompts.messages.size(), 1u) << c.chosen;
            EXPECT_EQ(prompts.messages[0],
                      std::string(kSaveFailedMessage) + ": " + named.string() + c.why);
        }
    Console console(sim);
    console.type("\nconfigure\nsave mine\n");
    EXPECT_NE(log.lines.back().second.find("mine.jcf is in labs/"), std::string::npos)
        << log.lines.back().second;
    EXPECT_EQ(files_of(sim.file("labs")), labs);
    EXPECT_EQ(files_of(sim.file("help")), help);
}

// The rule of labs/ and help/ judges the folder that a path lands in: a save
// through them by ".." (after a link, from the folder it leads to) lands in
// config/ or user/, and is saved there.
TEST_F(SessionActions, SaveConfigThroughLabsOrHelpSavesWhereThePathLands) {
    ASSERT_NO_THROW(fs::create_directory_symlink(sim.file("labs"), sim.file("config") / "lablink"));
    const auto labs = files_of(sim.file("labs"));
    const auto help = files_of(sim.file("help"));
    const struct {
        fs::path chosen;
        fs::path saved;
    } cases[] = {
        {sim.file("labs") / ".." / "config" / "back.jcf", sim.file("config") / "back.jcf"},
        {sim.file("help") / ".." / "user" / "x", sim.file("user") / "x.jcf"},
        {sim.file("config") / "lablink" / ".." / "user" / "y.jcf", sim.file("user") / "y.jcf"},
    };
    for (const auto& c : cases) {
        prompts.files = {c.chosen.string()};
        EXPECT_FALSE(session::save_config(sim, prompts).refused()) << c.chosen;
        EXPECT_TRUE(fs::exists(c.saved)) << c.chosen;
        EXPECT_TRUE(fs::exists(fs::path(c.saved).replace_extension(".tbl"))) << c.chosen;
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(files_of(sim.file("labs")), labs);
    EXPECT_EQ(files_of(sim.file("help")), help);
}

// A save onto one of the program's own files is refused before the replace
// question: the question would offer a file that is not replaced.
TEST_F(SessionActions, SaveConfigOverAProgramFileIsRefusedWithoutAQuestion) {
    const fs::path own = sim.file("jconfig_def.jcf");
    const std::string bytes = read_text(own);
    for (const fs::path& typed : {own, sim.file("jconfig_def")}) {
        prompts.questions.clear();
        prompts.messages.clear();
        prompts.files = {typed.string()};
        EXPECT_TRUE(session::save_config(sim, prompts).refused()) << typed;
        EXPECT_TRUE(prompts.questions.empty()) << typed;
        ASSERT_EQ(prompts.messages.size(), 1u) << typed;
        EXPECT_EQ(prompts.messages[0], std::string(kSaveFailedMessage) + ": " + own.string() +
                                           " is one of the program's own files");
    }
    EXPECT_EQ(read_text(own), bytes);
    EXPECT_FALSE(fs::exists(sim.file("jconfig_def.tbl")));
}

// A name of a folder (as typed, or where a link leads) is refused before
// the replace question, which would otherwise offer a file of no name, and
// nothing is written in the folder standing there.
TEST_F(SessionActions, SaveConfigToTheNameOfAFolderIsRefusedWithoutAQuestion) {
    const fs::path config = sim.file("config");
    fs::create_directory(config / "x.jcf");
    fs::create_symlink("x.jcf/", config / "ln.jcf");
    const std::vector<fs::path> before = files_of(config);
    const struct {
        fs::path typed;
        std::string reason;
    } cases[] = {
        {config / "x.jcf/", (config / "x.jcf/").string() + " ends in /"},
        {config / "x/", (config / "x/").string() + " ends in /"},
        {config / "x.jcf" / ".", (config / "x.jcf/.").string() + " ends in /."},
        {config / "ln.jcf",
         (config / "ln.jcf").string() + " is a link to " + (config / "x.jcf/").string()},
    };
    for (const auto& c : cases) {
        prompts.questions.clear();
        prompts.messages.clear();
        prompts.files = {c.typed.string()};
        const ActionResult r = session::save_config(sim, prompts);
        EXPECT_TRUE(r.refused()) << c.typed;
        EXPECT_EQ(r.kind, FailureKind::refused) << c.typed;
        EXPECT_TRUE(prompts.questions.empty()) << c.typed;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.typed;
        EXPECT_EQ(prompts.messages[0].rfind(std::string(kSaveFailedMessage) + "\r\n" + c.reason, 0),
                  0u)
            << prompts.messages[0];
        EXPECT_NE(prompts.messages[0].find("names a folder; a save writes a file"),
                  std::string::npos)
            << prompts.messages[0];
        EXPECT_EQ(files_of(config), before) << c.typed;
    }
}

// The opening network has model rows, so its save names each device's model,
// and a load after a switch lab gives its routers a router's model back.
TEST_F(SessionActions, TheOpeningNetworksSaveCarriesItsModels) {
    const fs::path saved = sim.file("config") / "opening.jcf";
    prompts.files = {saved.string()};
    ASSERT_FALSE(session::save_config(sim, prompts).refused());
    const std::string dump = read_text(sim.file("config") / "opening.tbl");
    for (const char* device : {"R1", "R2", "R3"})
        EXPECT_NE(dump.find(std::string("dev_name : ") + device + "\r\ndevmodel_name : M10i"),
                  std::string::npos)
            << device;

    ASSERT_FALSE(session::load_lab(sim, prompts, "Lab 11: First steps on a switch").refused());
    ASSERT_EQ(sim.device.dev_type, DeviceKind::Switch);
    prompts.files = {saved.string()};
    ASSERT_FALSE(session::load_config(sim, prompts).refused());
    EXPECT_EQ(sim.device.dev_type, DeviceKind::Router);
    EXPECT_EQ(sim.device.dev_model, "M10i");
}

TEST_F(SessionActions, ARefusedLoadShowsItsMessageOnceAndLogsWhy) {
    const std::size_t from = sim.console.size();
    prompts.files = {(kExports / "seven.jcf").string()};
    const ActionResult r = session::load_config(sim, prompts);
    EXPECT_EQ(r.message, kLoadFailedMessage);
    ASSERT_EQ(prompts.message_boxes.size(), 1u);
    EXPECT_EQ(prompts.message_boxes[0].text, kLoadFailedMessage);
    EXPECT_EQ(prompts.message_boxes[0].title, "");
    EXPECT_EQ(prompts.message_boxes[0].icon, Icon::none);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, "Load Config");
    EXPECT_EQ(log.lines[0].second, r.reason);
    EXPECT_NE(r.reason.find("seven.jcf"), std::string::npos) << r.reason;
    EXPECT_EQ(appended(from), "");
}

TEST_F(SessionActions, LoadLabSaysWhetherTheLabWasLoaded) {
    struct Case {
        const char* title;
        bool designer_open;
        std::string message;
        std::string box_title;
        Icon icon;
    };
    const std::vector<Case> cases = {
        {"No such lab", false, kLabPathMissingMessage, "Load Lab", Icon::critical},
        {kChainLab, true, kDesignerOpenMessage, "", Icon::critical},
        {kChainLab, false, kLabLoadedMessage, "", Icon::information},
    };
    for (const Case& c : cases) {
        prompts.message_boxes.clear();
        log.lines.clear();
        sim.window.designer_open = c.designer_open;
        const std::size_t from = sim.console.size();
        const ActionResult r = session::load_lab(sim, prompts, c.title);
        const bool loaded = c.message == kLabLoadedMessage;
        EXPECT_EQ(r.refused(), !loaded) << c.title;
        ASSERT_EQ(prompts.message_boxes.size(), 1u) << c.title;
        EXPECT_EQ(prompts.message_boxes[0].text, c.message) << c.title;
        EXPECT_EQ(prompts.message_boxes[0].title, c.box_title) << c.title;
        EXPECT_EQ(prompts.message_boxes[0].icon, c.icon) << c.title;
        EXPECT_EQ(log.lines.size(), loaded ? 0u : 1u) << c.title;
        EXPECT_EQ(appended(from), loaded ? "\r\n" + sim.prompt.cli_prompt : "") << c.title;
    }
}

TEST_F(SessionActions, DevicePick) {
    const std::size_t from = sim.console.size();
    EXPECT_FALSE(session::select_device(sim, prompts, "r2").refused());
    EXPECT_EQ(appended(from), "\r\nuser@R2>");

    const ActionResult r = session::select_device(sim, prompts, "R7");
    EXPECT_TRUE(r.refused());
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(appended(from), "\r\nuser@R2>");
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("R7"), std::string::npos) << log.lines[0].second;
}

// `save` keeps what the learner typed and never committed: loaded again,
// the text and the tables agree on the new address, and it answers a ping.
TEST_F(SessionActions, ASaveOfUncommittedWorkLoadsBackWhole) {
    Console console(sim);
    console.type("\n");
    ASSERT_FALSE(session::select_device(sim, prompts, "R2").refused());
    console.type("configure\nset interfaces ge-0/0/0 unit 0 family inet address 10.2.2.2/24\n"
                 "commit\nexit\n");
    ASSERT_FALSE(session::select_device(sim, prompts, "R1").refused());
    console.type("configure\nset interfaces ge-0/0/0 unit 0 family inet address 10.2.2.1/24\n"
                 "save s1\n");
    prompts.files = {(sim.file("config") / "s1.jcf").string()};
    ASSERT_FALSE(session::load_config(sim, prompts).refused());
    std::size_t from = sim.console.size();
    console.type("show interfaces terse\n");
    const std::string terse = appended(from);
    EXPECT_NE(terse.find("inet    10.2.2.1 "), std::string::npos) << terse;
    from = sim.console.size();
    console.type("show configuration\n");
    EXPECT_NE(appended(from).find("10.2.2.1/24"), std::string::npos) << appended(from);
    from = sim.console.size();
    console.type("ping 10.2.2.2\n");
    console.progress_tick();
    console.progress_tick();
    EXPECT_NE(appended(from).find("64 bytes from 10.2.2.2"), std::string::npos) << appended(from);
    EXPECT_TRUE(log.lines.empty());
}

// A failed save and a failed commit say why in the log, under the command's
// name, as the loads do.
TEST_F(SessionActions, FailedCommandsLogWhy) {
    Console console(sim);
    console.type("\nconfigure\n");
    fs::remove_all(sim.file("config"));
    console.type("save s1\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, "save");
    EXPECT_NE(log.lines[0].second.find("s1.jcf"), std::string::npos) << log.lines[0].second;
    EXPECT_NE(log.lines[0].second.find(std::generic_category().message(ENOENT)), std::string::npos)
        << log.lines[0].second;

    // A folder where the commit writes the new copy of the committed text.
    set_scratch_token("00000000000000aa");
    fs::create_directory(
        scratch_file(sim.file("jconfig_pmt.jcf"), ScratchRole::new_copy, "00000000000000aa"));
    console.type("commit\n");
    set_scratch_token({});
    EXPECT_NE(sim.console.str().find(kFileUnusable), std::string::npos);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].first, "Console");
    EXPECT_NE(log.lines[1].second.find("jconfig_pmt.jcf"), std::string::npos) << log.lines[1].second;
    EXPECT_NE(log.lines[1].second.find(std::generic_category().message(EEXIST)), std::string::npos)
        << log.lines[1].second;
}

// A database error inside an action is a message, not the end of the
// program, and leaves its words in the log.
TEST_F(SessionActions, ADatabaseFailureIsAMessage) {
    program.db().run("DROP TABLE Device");
    const ActionResult r = session::select_device(sim, prompts, "R2");
    EXPECT_TRUE(r.refused());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].rfind(kDatabaseUnreadable, 0), 0u) << prompts.messages[0];
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, "Select device");
}

// A transaction that cannot roll back on its way out adds why to the reason
// of the failed action; in an action that went through it is logged alone.
TEST_F(SessionActions, AFailedRollbackIsLogged) {
    // A level whose savepoint is released under its feet cannot roll back;
    // the transaction around it still can. (A transaction that ended as a
    // whole has nothing left to roll back.)
    const auto pulled_away = [&] {
        Transaction outer(sim.db);
        Transaction t(sim.db);
        sim.db.exec_script("RELEASE level2");
    };
    const ActionResult failed = run_guarded(sim, "Step", [&] {
        pulled_away();
        throw DatabaseError("the step's own failure");
    });
    const ActionResult through = run_guarded(sim, "Step", pulled_away);
    EXPECT_TRUE(failed.refused());
    EXPECT_FALSE(through.refused());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second.rfind("the step's own failure; the rollback failed as well: ", 0),
              0u)
        << log.lines[0].second;
    EXPECT_EQ(log.lines[1].second.rfind("the rollback failed: ", 0), 0u) << log.lines[1].second;
}

}  // namespace
}  // namespace trallis
