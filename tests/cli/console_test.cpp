// The console model driven key by key: opening, the line rules, the Backspace
// guard, history recall, the ping and telnet progress, the delete question's
// keys and the banner search of `exit`.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/command_history.h"
#include "cli/config_navigation.h"
#include "cli/console.h"
#include "cli/pasted_text.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "shell/device_pick.h"
#include "simulation/error_boundary.h"
#include "store/load_save.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "Delete everything under this level? [yes/no] (no) ";

struct Recorder : SimulationObserver {
    std::vector<std::string> events;
    std::string clock;
    void beep() override { events.push_back("beep"); }
    void clock_shown(const std::string& text) override { clock = text; }
    void button_enabled(const std::string& control, bool enabled) override {
        events.push_back(control + (enabled ? " on" : " off"));
    }
    void progress_timer(bool running) override {
        events.push_back(running ? "timer on" : "timer off");
    }
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim().observer = &recorder;
        ASSERT_EQ(open_simulator(sim()), "");
        console.key_press(kKeyEnter);
        recorder.events.clear();
    }
    Simulation& sim() { return program.sim(); }
    // The text after the welcome text and the first prompt.
    std::string tail() const {
        const std::string& t = console.text();
        return t.substr(first_prompt_end);
    }
    // Starts a ping as the statement dispatch does.
    void start_ping(const std::string& address) {
        disable_ping_buttons(sim());
        sim().statement.cmd_output = "PING " + address + ":  56 data bytes";
        sim().progress.dest_address = address;
        sim().progress.timer_ticks = 1;
        sim().progress.ping_running = true;
        console_append(sim(), "\r\n" + sim().statement.cmd_output);
    }

    test::TestProgram program;
    Recorder recorder;
    Console console{program.sim()};
    std::size_t first_prompt_end = welcome_text().size() + 10;  // CR LF "user@R1>"
};

TEST_F(ConsoleTest, OpeningShowsTheWelcomeTextAndTheFirstEnterThePrompt) {
    EXPECT_EQ(console.text(), welcome_text() + "\r\nuser@R1>");
    EXPECT_EQ(welcome_text(),
              std::string(10, ' ') +
                  "The router simulator is a software-based tool provided for learning purpose.\r\n" +
                  std::string(34, ' ') + "Press \"Enter\" to start");
    EXPECT_TRUE(sim().history.hist_cmds.empty());
    EXPECT_EQ(sim().prompt.cli_mode, CliMode::Operational);
    EXPECT_EQ(sim().device.dev_type, DeviceKind::Router);
    EXPECT_EQ(sim().device.dev_model, "M10i");
    EXPECT_EQ(sim().device.cur_devname, "R1");
    EXPECT_EQ(recorder.clock, "10:00:00     12/12/26");
}

TEST_F(ConsoleTest, OpeningResetsFilesAndTablesAndEndsAProgress) {
    ASSERT_TRUE(write_text(sim().file("jconfig_tmp.jcf"), "changed"));
    ASSERT_TRUE(write_text(sim().file("config_stmt.txt"), "x"));
    sim().db.run("DELETE FROM interface_details_temp");
    sim().db.run("INSERT INTO userlogin_info (user_name, time_info, tty_from, ref) VALUES ('a', 'b', 'c', 1)");
    sim().config.config_changed = true;
    set_button_enabled(sim(), "cmdLoadConfig", false);
    start_ping("10.0.0.2");
    sim().statement.delete_confirm_pending = true;
    close_simulator(sim());
    EXPECT_EQ(sim().prompt.cli_prompt, "");
    EXPECT_FALSE(sim().history.hist_started);

    recorder.events.clear();
    ASSERT_EQ(open_simulator(sim()), "");
    EXPECT_EQ(read_text(sim().file("jconfig_tmp.jcf")), read_text(sim().file("jconfig_def.jcf")));
    EXPECT_EQ(read_text(sim().file("config_stmt.txt")), "");
    EXPECT_GT(sim().db.query_one("SELECT count(*) FROM interface_details_temp")->integer(0), 0);
    EXPECT_EQ(sim().db.query_one("SELECT count(*) FROM userlogin_info")->integer(0), 0);
    EXPECT_FALSE(sim().config.config_changed);
    EXPECT_FALSE(sim().progress.ping_running);
    EXPECT_FALSE(sim().statement.delete_confirm_pending);
    EXPECT_EQ(console.text(), welcome_text());
    // The ping's buttons get back what they had before it; the timer stops.
    EXPECT_FALSE(button_enabled(sim(), "cmdLoadConfig"));
    EXPECT_TRUE(button_enabled(sim(), "cmdSaveConfig"));
    EXPECT_TRUE(button_enabled(sim(), "cmdViewLabs"));
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "timer off"),
              recorder.events.end());
}

TEST_F(ConsoleTest, ASeventhDeviceStopsTheOpeningWithTheMessage) {
    console.type("abc");
    const std::string before = console.text();
    close_simulator(sim());
    sim().db.run(
        "INSERT INTO dev_names_def (dev_num, dev_name) VALUES (4, 'R4'), (5, 'R5'), (6, 'R6'), "
        "(7, 'R7')");
    EXPECT_EQ(open_simulator(sim()), "Error while loading maximum five devices allowed");
    EXPECT_EQ(sim().network.dev_list[5][0], "R6");
    EXPECT_EQ(console.text(), before);
    EXPECT_EQ(sim().prompt.cli_prompt, "");
}

// A database that fails under a running simulation gives a message, never an
// abort: the line ends with the message and the prompt, the candidate text
// stays as it was, and the console takes the next keys.
TEST_F(ConsoleTest, ADatabaseFailureIsAMessageAndTheConsoleGoesOn) {
    console.type("configure\n");
    const std::string candidate = read_text(sim().file("jconfig_tmp.jcf"));
    sim().db.exec_script("DROP TABLE commands3");
    const std::size_t from = console.text().size();
    console.type("set system host-name Core\n");
    const std::string shown = console.text().substr(from);
    EXPECT_NE(shown.find("\r\nThe command database could not be read or written: "), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r\n[edit]\r\nuser@R1#")) << shown;
    EXPECT_EQ(read_text(sim().file("jconfig_tmp.jcf")), candidate);
    console.type("x");
    EXPECT_TRUE(console.text().ends_with("user@R1#x"));

    sim().db.exec_script("DROP TABLE Device");
    close_simulator(sim());
    EXPECT_EQ(open_simulator(sim()).rfind("The command database could not be read or written: ", 0), 0u);
    const std::size_t after = console.text().size();
    console.type("configure\n");
    EXPECT_EQ(console.text().substr(after), "configure\r\n" + std::string(kNotOpenedMessage) + "\r\n");
}

// A device kind that the tables hold as a number of no kind stops the opening
// with a message naming the number, never an abort.
TEST_F(ConsoleTest, AStoredNumberOfNoDeviceKindIsAMessage) {
    close_simulator(sim());
    sim().db.run("UPDATE Device_def SET Dev_Index = 7 WHERE Device_Name = 'R1'");
    EXPECT_EQ(open_simulator(sim()),
              std::string(kDatabaseUnreadable) +
                  "table Device holds 7, which is no device kind (1 router, 2 switch, 3 PC)");
}

// An opening that fails says why in the system's words; until the next
// opening, every line, load and device pick answers that the simulation
// could not be opened, and typing still shows.
TEST_F(ConsoleTest, AFailedOpeningSaysWhyAndNothingRunsUntilTheNextOpening) {
    console.type("configure\n");
    const std::string committed = read_text(sim().file("jconfig_pmt.jcf"));
    const fs::path saved = sim().file("config") / "s1.jcf";
    ASSERT_EQ(save_network(sim(), saved).message, "");
    const std::string saved_text = read_text(saved);
    const std::string saved_tables = read_text(fs::path(saved).replace_extension(".tbl"));
    close_simulator(sim());
    // A folder where the opening writes the new copy of a working text.
    const std::string token = "00000000000000aa";
    set_scratch_token(token);
    const fs::path in_the_way =
        scratch_file(sim().file("jconfig_tmp1.jcf"), ScratchRole::new_copy, token);
    fs::create_directory(in_the_way);
    const std::string message = open_simulator(sim());
    set_scratch_token({});
    EXPECT_EQ(message.rfind("A file could not be read or written: ", 0), 0u) << message;
    EXPECT_NE(message.find(std::generic_category().message(EEXIST)), std::string::npos) << message;
    EXPECT_EQ(read_text(sim().file("jconfig_pmt.jcf")), committed);

    const std::string refused = "\r\n" + std::string(kNotOpenedMessage) + "\r\n";
    std::size_t from = console.text().size();
    console.type("configure\nshow versiox");
    console.key_press(kKeyBackspace);
    console.type("n\n");
    EXPECT_EQ(console.text().substr(from), "configure" + refused + "show version" + refused);
    console.key_press(kKeyBackspace);
    EXPECT_TRUE(console.text().ends_with(refused));
    EXPECT_EQ(load_network(sim(), sim().file("labs/router_chain.jcf"), NetworkSource::designer_export)
                  .message,
              kNotOpenedMessage);
    EXPECT_FALSE(select_console_device(sim(), "R2"));
    EXPECT_EQ(sim().device.cur_devname, "");
    // Save Config would save an earlier simulation's network over the save.
    EXPECT_EQ(save_network(sim(), saved).message, kNotOpenedMessage);
    EXPECT_EQ(save_network(sim(), sim().file("config") / "s2.jcf").message, kNotOpenedMessage);
    EXPECT_EQ(read_text(saved), saved_text);
    EXPECT_EQ(read_text(fs::path(saved).replace_extension(".tbl")), saved_tables);
    EXPECT_FALSE(fs::exists(sim().file("config") / "s2.jcf"));

    fs::remove(in_the_way);
    ASSERT_EQ(open_simulator(sim()), "");
    console.type("\nconfigure\n");
    EXPECT_TRUE(console.text().ends_with("Entering into Configuration Mode\r\n[edit]\r\nuser@R1#"))
        << console.text();
}

// A default text that cannot be read, or that is empty or cut short, fails
// the opening with a message: nothing is saved over an earlier save then.
// A working text in that state is never saved either.
TEST_F(ConsoleTest, ADefaultOrWorkingTextThatIsNotWholeIsNeverTakenForAnEmptyOne) {
    console.type("configure\n");
    const fs::path saved = sim().file("config") / "k.jcf";
    ASSERT_EQ(save_network(sim(), saved).message, "");
    const fs::path saved_tables = fs::path(saved).replace_extension(".tbl");
    const std::string saved_text = read_text(saved);
    const std::string saved_dump = read_text(saved_tables);
    const fs::path default_text = sim().file("jconfig_def.jcf");
    const std::string shipped = read_text(default_text);
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        // A folder in its place cannot be read by anyone, root included.
        {"unreadable",
         [&] {
             fs::remove(default_text);
             fs::create_directory(default_text);
         }},
        {"empty", [&] { ASSERT_TRUE(write_text(default_text, "")); }},
        {"cut short",
         [&] { ASSERT_TRUE(write_text(default_text, shipped.substr(0, shipped.size() / 2))); }},
    };
    for (const auto& c : cases) {
        close_simulator(sim());
        c.spoil();
        EXPECT_NE(open_simulator(sim()), "") << c.name;
        console.type("\nconfigure\nsave k\ncommit\n");
        EXPECT_EQ(console.text().find("commit complete"), std::string::npos) << c.name;
        EXPECT_EQ(save_network(sim(), saved).message, kNotOpenedMessage) << c.name;
        EXPECT_EQ(read_text(saved), saved_text) << c.name;
        EXPECT_EQ(read_text(saved_tables), saved_dump) << c.name;
        fs::remove_all(default_text);
        ASSERT_TRUE(write_text(default_text, shipped));
    }
    close_simulator(sim());
    ASSERT_EQ(open_simulator(sim()), "");
    console.type("\nconfigure\n");
    // The candidate for save, the committed text for Save Config.
    ASSERT_TRUE(write_text(sim().file("jconfig_tmp.jcf"), ""));
    console.type("save k\n");
    EXPECT_TRUE(
        console.text().ends_with("save k\r\nUnable to save configuration\r\n[edit]\r\nuser@R1#"));
    ASSERT_TRUE(write_text(sim().file("jconfig_pmt.jcf"), "Begin R1\r\n"));
    EXPECT_EQ(save_network(sim(), saved).message.rfind(kSaveFailedMessage, 0), 0u);
    EXPECT_TRUE(read_text(saved) == saved_text);
    EXPECT_TRUE(read_text(saved_tables) == saved_dump);
}

// Save Config never writes over a file of the program's own: the default
// and working texts, the database and the lock, however the path names them.
TEST_F(ConsoleTest, SaveConfigNeverWritesOverTheProgramsOwnFiles) {
    console.type("configure\n");
    fs::create_symlink(sim().file("jconfig_def.jcf"), sim().file("config") / "link.jcf");
    const fs::path targets[] = {
        sim().file("jconfig_def.jcf"),      sim().file("jconfig_tmp.jcf"),
        sim().file("jconfig_tmp1.jcf"),     sim().file("jconfig_pmt.jcf"),
        sim().file("jconfig_roolback.jcf"), sim().file("junos_cmds.db"),
        sim().file("trallis.lock"),         sim().file("config") / ".." / "jconfig_def.jcf",
        sim().file("config") / "link.jcf",
    };
    for (const fs::path& target : targets) {
        const fs::path own = fs::weakly_canonical(target);
        const bool there = fs::exists(own);
        const std::string before = there ? read_text(own) : "";
        const ActionResult r = save_network(sim(), target);
        EXPECT_EQ(r.message.rfind(kSaveFailedMessage, 0), 0u) << target;
        EXPECT_NE(r.message.find(target.string()), std::string::npos) << r.message;
        EXPECT_EQ(fs::exists(own), there) << target;
        if (there) {
            EXPECT_EQ(read_text(own), before) << target;
        }
        EXPECT_FALSE(fs::exists(fs::path(own).replace_extension(".tbl"))) << target;
    }
    EXPECT_EQ(save_network(sim(), sim().file("mylab.jcf")).message, "");
    // save writes into config/, where a name may be a link to one of them.
    const std::string shipped = read_text(sim().file("jconfig_def.jcf"));
    console.type("save link\n");
    EXPECT_TRUE(console.text().ends_with(
        "save link\r\nUnable to save configuration\r\n[edit]\r\nuser@R1#"));
    EXPECT_TRUE(read_text(sim().file("jconfig_def.jcf")) == shipped);
}

// The same through a second mount of the program folder (a bind mount):
// the program's own files are known by the files themselves.
TEST_F(ConsoleTest, SaveConfigKnowsTheProgramsOwnFilesThroughASecondMount) {
    if (::geteuid() != 0) GTEST_SKIP() << "a mount needs root";
    test::TempDir second;
    // The mount lives in a mount namespace of a child of its own, gone with
    // it; this process reaches it through the child's root.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount(sim().program_folder.c_str(), second.path().c_str(), nullptr,
                                     MS_BIND, nullptr) == 0;
        const char answer = mounted ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1 || !mounted) ::_exit(1);
        for (;;) ::pause();
    }
    char answer = 0;
    const bool mounted = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
    const fs::path through =
        fs::path("/proc") / std::to_string(child) / "root" / second.path().relative_path();
    if (mounted) {
        console.type("configure\n");
        for (const char* own :
             {"jconfig_def.jcf", "junos_cmds.db", "jconfig_tmp1.jcf", "trallis.lock"}) {
            const std::string before = read_text(sim().file(own));
            const ActionResult r = save_network(sim(), through / own);
            EXPECT_EQ(r.message.rfind(kSaveFailedMessage, 0), 0u) << own;
            EXPECT_NE(r.message.find("is one of the program's own files"), std::string::npos)
                << r.message;
            EXPECT_TRUE(read_text(sim().file(own)) == before) << own;
        }
        EXPECT_EQ(save_network(sim(), through / "config" / "mine.jcf").message, "");
        EXPECT_TRUE(fs::exists(sim().file("config") / "mine.tbl"));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(mounted) << "the bind mount could not be made";
}

TEST_F(ConsoleTest, BackspaceNeverErasesThePrompt) {
    console.key_press(kKeyBackspace);
    EXPECT_EQ(tail(), "");
    console.type("ab");
    console.key_press(kKeyBackspace);
    EXPECT_EQ(tail(), "a");
    console.key_press(kKeyBackspace);
    console.key_press(kKeyBackspace);
    EXPECT_EQ(tail(), "");
    EXPECT_TRUE(console.text().ends_with("\r\nuser@R1>"));
}

// Keys of an editing script: "<" Left, ">" Right, "^" Home, "$" End, "~"
// Delete, "#" Backspace, "|" Tab, "\n" Enter; every other character is typed.
void edit(Console& console, std::string_view keys) {
    for (const char c : keys) {
        switch (c) {
        case '<': console.key_left(); break;
        case '>': console.key_right(); break;
        case '^': console.key_home(); break;
        case '$': console.key_end(); break;
        case '~': console.key_delete(); break;
        case '#': console.key_press(kKeyBackspace); break;
        case '|': console.key_press(kKeyTab); break;
        case '\n': console.key_press(kKeyEnter); break;
        default: console.key_press(c); break;
        }
    }
}

TEST_F(ConsoleTest, KeysActAtTheCaretOnTheTypedLine) {
    struct Case {
        const char* keys;
        const char* line;    // the typed line afterwards
        std::size_t caret;   // characters of it before the caret
    } cases[] = {
        {"abc<<X", "aXbc", 2},
        {"abc^X", "Xabc", 1},
        {"abc^<<<X", "Xabc", 1},       // Left stops at the prompt
        {"abc<<$X", "abcX", 4},
        {"abc<>>>>X", "abcX", 4},      // Right stops at the end
        {"abc^~", "bc", 0},
        {"abc<~", "ab", 2},
        {"abc~", "abc", 3},            // Delete at the end deletes nothing
        {"abc<<#", "bc", 0},
        {"abc^#", "abc", 0},           // Backspace at the prompt erases nothing
        {"abc^>#Z", "Zbc", 1},
        {"showversion<<<<<<< ", "show version", 5},  // a blank inside the line is a blank
        {"sh<<X<|", "Xsh\t", 4},      // Tab works on the whole line: no match, caret at the end
        {"h<s|", "show", 4},          // Tab completes the whole line and leaves the caret at its end
    };
    const std::size_t prompt_end = console.text().size();
    for (const Case& c : cases) {
        edit(console, c.keys);
        EXPECT_EQ(console.text().substr(prompt_end), c.line) << c.keys;
        EXPECT_EQ(console.caret(), prompt_end + c.caret) << c.keys;
        // Up and Down would recall: the line is erased to the prompt.
        while (console.text().size() > prompt_end) {
            console.key_end();
            console.key_press(kKeyBackspace);
        }
    }
}

TEST_F(ConsoleTest, EnterRunsTheWholeLineWhereverTheCaretStands) {
    console.type("show version\n");
    const std::string typed = console.text().substr(first_prompt_end);
    console.type("show version");
    console.key_home();
    console.key_right();
    console.key_press(kKeyEnter);
    EXPECT_EQ(console.text().substr(first_prompt_end + typed.size()), typed);
    EXPECT_EQ(console.caret(), console.text().size());
    // A click off the typed line leaves the caret; on it, moves it.
    console.type("ab");
    const std::size_t end = console.text().size();
    console.click_at(first_prompt_end + 3);
    EXPECT_EQ(console.caret(), end);
    console.click_at(end - 1);
    console.key_press('X');
    EXPECT_TRUE(console.text().ends_with("user@R1>aXb"));
    console.click_at(end - 3);  // on the prompt
    EXPECT_EQ(console.caret(), end);
}

TEST_F(ConsoleTest, ALeadingBlankOrTabMakesNoEmptyFirstWord) {
    console.type("show version\n");
    const std::string typed = console.text().substr(first_prompt_end);
    for (const char* lead : {"\t", " ", "\t \t"}) {
        const std::size_t before = console.text().size();
        console.type(std::string(lead) + "show version\n");
        EXPECT_EQ(console.text().substr(before),
                  std::string(lead) + typed.substr(typed.find("show version")))
            << "lead of " << std::string_view(lead).size();
    }
}

TEST_F(ConsoleTest, PastedTextIsTypedLineByLine) {
    // A pasted line leaves what the same line typed leaves.
    console.type("show version\n");
    const std::string typed = console.text().substr(first_prompt_end);
    std::size_t before = console.text().size();
    console.paste("show version\n");
    EXPECT_EQ(console.text().substr(before), typed);

    // Three lines, with CR LF, LF and CR between them, run one after the
    // other; the last, without a line break, waits on the prompt.
    before = console.text().size();
    console.paste("configure\r\nset system host-name Edge1\ncommit\rshow");
    EXPECT_EQ(sim().history.hist_cmds.back(), "commit");
    EXPECT_TRUE(console.text().ends_with("[edit]\r\nuser@Edge1#show")) << console.text();
    EXPECT_EQ(console.caret(), console.text().size());

    // A pasted blank completes nothing, a tab is a blank, a `?` lists nothing.
    for (int i = 0; i < 4; ++i) console.key_press(kKeyBackspace);
    before = console.text().size();
    console.paste("sh\t?");
    EXPECT_EQ(console.text().substr(before), "sh ?");

    // Pasted at the caret; the line break runs the whole line.
    console.key_home();
    console.key_press(kKeyBackspace);
    for (int i = 0; i < 4; ++i) console.key_delete();
    console.paste("ex\n");
    EXPECT_TRUE(console.text().ends_with("user@Edge1#ex\r\nuser@Edge1>"))
        << console.text();
}

// Counts the text notices, and fails the next one when told to, as a
// database or file error in the middle of an edit would.
struct NoticeCounter : Recorder {
    int notices = 0;
    bool fail_next = false;
    void console_appended(std::string_view) override { notice(); }
    void console_replaced(std::size_t) override { notice(); }
    void notice() {
        ++notices;
        if (fail_next) {
            fail_next = false;
            throw DatabaseError("disk I/O error");
        }
    }
};

// A long paste is one edit per line: one notice for the characters, the
// line run once by its line break, whatever its length.
TEST_F(ConsoleTest, APastedLineIsOneEditAndRunsOnce) {
    NoticeCounter counter;
    sim().observer = &counter;
    const std::string word(200000, 'x');
    const std::size_t before = console.text().size();
    console.paste(word);
    EXPECT_EQ(counter.notices, 1);
    EXPECT_EQ(console.text().substr(before), word);
    console.key_home();
    console.key_right();
    console.paste("ab\tc");  // in the middle of the line: one edit as well
    EXPECT_EQ(counter.notices, 2);
    EXPECT_EQ(console.text().substr(before, 7), "xab cxx");
    EXPECT_EQ(console.caret(), before + 5);
    console.key_end();
    console.paste("\n");
    EXPECT_EQ(sim().history.hist_cmds.back(), "xab c" + word.substr(1));
    // One answer, one prompt.
    EXPECT_EQ(console.text().find("user@R1>", before), console.text().size() - 8);
}

// Every key, a paste and a click go through the error boundary: a failure in
// the middle of one is a message and the prompt, and the next key acts.
TEST_F(ConsoleTest, EveryKeyEndsAFailureWithAMessage) {
    NoticeCounter counter;
    sim().observer = &counter;
    const struct {
        const char* name;
        void (*act)(Console&);
    } cases[] = {
        {"typed", [](Console& c) { c.key_press('z'); }},
        {"delete",
         [](Console& c) {
             c.key_home();
             c.key_delete();
         }},
        {"paste at the end", [](Console& c) { c.paste("zz"); }},
        {"paste inside",
         [](Console& c) {
             c.key_left();
             c.paste("zz");
         }},
        {"click and paste",
         [](Console& c) {
             c.click_at(c.text().size() - 1);
             c.paste("z");
         }},
    };
    for (const auto& c : cases) {
        console.type("ab");
        counter.fail_next = true;
        EXPECT_NO_THROW(c.act(console)) << c.name;
        EXPECT_TRUE(
            console.text().ends_with("\r\nThe command database could not be read or "
                                     "written: disk I/O error\r\nuser@R1>"))
            << c.name << ": " << console.text().substr(console.text().size() - 90);
        console.type("q");
        EXPECT_TRUE(console.text().ends_with("user@R1>q")) << c.name;
        console.key_press(kKeyBackspace);
    }
}

TEST_F(ConsoleTest, TextPastedDuringAPingIsTypedAsKeysThen) {
    start_ping("10.0.0.2");
    console.key_left();  // the caret stays at the end while the ping runs
    console.paste("ab\tc\nd?");
    EXPECT_EQ(tail(), "\r\nPING 10.0.0.2:  56 data bytes" "ab c\r\nd?");
    console.key_press(kKeyCtrlC);
    EXPECT_TRUE(console.text().ends_with("d?\r\nuser@R1>"));
    EXPECT_EQ(console.caret(), console.text().size());
}

TEST_F(ConsoleTest, TheCaretStaysAfterTheDeleteQuestion) {
    console.type("configure\n");
    console_append(sim(), std::string("\r\n") + kQuestion);
    sim().statement.delete_confirm_pending = true;
    console.type("yse");
    console.key_home();
    console.key_left();
    console.key_right();
    console.key_delete();
    console.key_end();
    console.key_press('s');
    console.key_press(kKeyEnter);
    EXPECT_TRUE(console.text().ends_with(std::string(kQuestion) + "yes\r\n[edit]\r\nuser@R1#"))
        << console.text();
}

TEST_F(ConsoleTest, ConfigurationModeVerbRefusals) {
    struct Case {
        const char* line;
        const char* answer;
    } cases[] = {
        {"configure", "Command not supported in this mode"},
        {"conf", "Command not Supported"},
        {"frobnicate", "Command not Supported"},
        {"se-t", "Command not Supported"},
        {"s", "Ambigious Command"},
        {"r", "Ambigious Command"},
        {"run delete", "syntax error, expecting <Statement>."},  // asks no question
    };
    console.type("configure\n");
    for (const Case& c : cases) {
        const std::size_t before = console.text().size();
        console.type(std::string(c.line) + "\n");
        EXPECT_EQ(console.text().substr(before),
                  std::string(c.line) + "\r\n" + c.answer + "\r\n[edit]\r\nuser@R1#")
            << c.line;
    }
    // yes and no print nothing but the banner and the prompt.
    const std::size_t before = console.text().size();
    console.type("no\n");
    EXPECT_EQ(console.text().substr(before), "no\r\n[edit]\r\nuser@R1#");
}

TEST_F(ConsoleTest, QuitWithoutTelnetLeavesOnlyThePromptAndTheNextLineRuns) {
    console.type("quit\n");
    EXPECT_EQ(console.text(), "user@R1>");
    console.type("configure\n");
    EXPECT_EQ(console.text(), "user@R1>configure\r\nEntering into Configuration Mode\r\n[edit]\r\nuser@R1#");
}

TEST_F(ConsoleTest, HistoryRecallsWithUpAndDown) {
    console.type("  show   version  \n");
    console.type("show interfaces\n");
    console.type("   \n");
    console.type("quit\n");  // clears the screen; the history stays
    EXPECT_EQ(sim().history.hist_cmds, (std::vector<std::string>{"show version", "show interfaces", "quit"}));
    EXPECT_EQ(sim().history.hist_times.size(), 3u);
    EXPECT_EQ(sim().history.hist_times[0], "10:00:00");

    struct Step {
        char key;  // 'u' Up, 'd' Down
        const char* shown;
    } steps[] = {
        {'u', "quit"}, {'u', "show interfaces"}, {'d', "quit"}, {'d', "quit"},  // past the newest: unchanged
        {'u', "quit"}, {'u', "show interfaces"}, {'u', "show version"},
        {'u', "show version"},  // before the oldest: unchanged
        {'u', "show version"}, {'d', "show version"},  // then Down shows the oldest
        {'d', "show interfaces"},
    };
    console.type("typed");
    for (const Step& s : steps) {
        s.key == 'u' ? console.key_up() : console.key_down();
        EXPECT_EQ(console.text(), std::string("user@R1>") + s.shown) << s.shown;
    }
}

TEST_F(ConsoleTest, HistoryKeysDoNothingBeforeTheFirstLineAndDuringAPing) {
    console.key_up();
    console.key_down();
    EXPECT_EQ(tail(), "");
    console.type("show version\n");
    start_ping("10.0.0.2");
    const std::string during = console.text();
    console.key_up();
    EXPECT_EQ(console.text(), during);
    sim().progress.ping_running = false;
    sim().statement.delete_confirm_pending = true;
    console.key_up();
    EXPECT_EQ(console.text(), during);
}

TEST_F(ConsoleTest, APingPrintsItsReplyAndThenThePromptOneTickApart) {
    set_button_enabled(sim(), "cmdNwDgm", false);  // as in a window that has it disabled
    recorder.events.clear();
    start_ping("10.0.0.2");
    EXPECT_FALSE(button_enabled(sim(), "cmdSaveConfig"));
    console.type("x\n");  // not interpreted while the ping runs
    console.progress_tick();
    EXPECT_EQ(tail(),
              "\r\nPING 10.0.0.2:  56 data bytes"
              "x\r\n"
              "\r\n64 bytes from 10.0.0.2 :  icmp_seq=0 ttl=253 time=1.028 ms");
    console.progress_tick();
    EXPECT_TRUE(console.text().ends_with("ms\r\nuser@R1>"));
    EXPECT_FALSE(sim().progress.ping_running);
    EXPECT_EQ(sim().progress.dest_address, "");
    EXPECT_TRUE(button_enabled(sim(), "cmdSaveConfig"));
    EXPECT_FALSE(button_enabled(sim(), "cmdNwDgm"));
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "timer off"),
              recorder.events.end());
    const std::string done = console.text();
    console.progress_tick();
    EXPECT_EQ(console.text(), done);
}

TEST_F(ConsoleTest, CtrlCStopsAPingBeforeItsReply) {
    start_ping("10.0.0.2");
    console.key_press(kKeyCtrlC);
    EXPECT_EQ(tail(), "\r\nPING 10.0.0.2:  56 data bytes\r\nuser@R1>");
    EXPECT_FALSE(sim().progress.ping_running);
    console.progress_tick();
    EXPECT_EQ(tail(), "\r\nPING 10.0.0.2:  56 data bytes\r\nuser@R1>");
    EXPECT_TRUE(button_enabled(sim(), "cmdViewLabs"));
}

TEST_F(ConsoleTest, ATelnetPrintsItsDotsAndConnects) {
    sim().telnet.telnet_origin_devname = "R1";
    sim().telnet.telnet_origin_hostname = "R1";
    sim().device.cur_devname = "R2";
    sim().device.cur_hostname = "R2";
    sim().prompt.prompt_user_host = "user@R2";
    sim().prompt.rebuild_prompt();
    sim().progress.telnet_dots = 3;
    sim().progress.timer_ticks = 0;
    sim().progress.telnet_connecting = true;
    console_append(sim(), "\r\nTrying 10.0.0.2");
    console.key_press(kKeyCtrlC);  // a telnet cannot be interrupted
    for (int i = 0; i < 3; ++i) console.progress_tick();
    EXPECT_EQ(tail(), "\r\nTrying 10.0.0.2...");
    EXPECT_FALSE(sim().telnet.telnet_active);
    console.progress_tick();
    EXPECT_EQ(tail(), "\r\nTrying 10.0.0.2...\r\nConnected to R2.\r\nuser@R2>");
    EXPECT_TRUE(sim().telnet.telnet_active);
    EXPECT_FALSE(sim().progress.telnet_connecting);
}

TEST_F(ConsoleTest, QuitAfterTelnetReturnsToTheOriginAndDeletesItsLogins) {
    sim().db.run("UPDATE Device_def SET Dev_Index = 2, Dev_Cat = 'EX3200-24P' WHERE Device_Name = 'R2'");
    rebuild_device_table(sim().db);
    sim().db.run(
        "INSERT INTO userlogin_info (user_name, time_info, tty_from, ref) VALUES "
        "('Core1', '10:00', 'x', 2), ('R2', '10:00', 'y', 1)");
    sim().telnet.telnet_active = true;
    sim().telnet.telnet_origin_devname = "R1";
    // The origin's host name differs from its device name.
    sim().telnet.telnet_origin_hostname = "Core1";
    for (auto& row : sim().network.dev_list)
        if (row[0] == "R1") row[1] = "Core1";
    sim().device.cur_devname = "R2";
    sim().device.cur_hostname = "R2";
    sim().device.dev_type = DeviceKind::Switch;
    sim().device.dev_model = "EX3200-24P";
    sim().prompt.prompt_user_host = "user@R2";
    sim().prompt.rebuild_prompt();
    console_append(sim(), "\r\n" + sim().prompt.cli_prompt);
    console.type("quit\n");
    EXPECT_TRUE(console.text().ends_with("user@R2>quit\r\nConnection closed.\r\nuser@Core1>"));
    EXPECT_FALSE(sim().telnet.telnet_active);
    EXPECT_EQ(sim().device.cur_devname, "R1");
    EXPECT_EQ(sim().device.dev_type, DeviceKind::Router);
    EXPECT_EQ(sim().device.dev_model, "M10i");
    EXPECT_EQ(sim().db.query_one("SELECT count(*) FROM userlogin_info WHERE user_name = 'Core1'")->integer(0), 0);
    EXPECT_EQ(sim().db.query_one("SELECT count(*) FROM userlogin_info")->integer(0), 1);
}

// Configuration-mode `show` lists the last statement only on the device and
// in the candidate where it was typed: a step that replaces the candidate or
// moves the console to another device forgets it; any other step keeps it,
// a refused load or rollback too. Leaving configuration mode then warns of a
// change not committed unless a commit, or a load that replaced the whole
// network, came after the last one (`load override` is a change itself).
TEST_F(ConsoleTest, ShowListsTheLastStatementOnlyOnItsDeviceAndCandidate) {
    const fs::path exports = fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports";
    const std::string route =
        "routing-options {\r\n    static {\r\n        route = 10.9.9.0/24;\r\n    }\r\n}";
    test::ScriptedPrompts prompts;
    const auto keys = [&](std::string typed) { return [&, typed] { console.type(typed); }; };
    const auto telnet = [&](std::string typed) {
        return [&, typed] {
            console.type(typed);
            while (sim().progress.telnet_connecting) console.progress_tick();
        };
    };
    const auto action = [&](ActionResult (*act)(Simulation&, Prompts&), fs::path file) {
        return [&, act, file] {
            prompts.files = {file.string()};
            // Only a file that is not there is refused.
            EXPECT_EQ(act(sim(), prompts).refused(), !fs::exists(file)) << file;
        };
    };
    const auto lab = [&](std::string title, bool loaded) {
        return [&, title, loaded] {
            EXPECT_EQ(session::load_lab(sim(), prompts, title).refused(), !loaded) << title;
        };
    };
    const fs::path saved = sim().file("config") / "kept.jcf";
    const struct Row {
        const char* after;
        std::function<void()> step;
        bool listed;
        bool warned;  // at the exit after the `show`
        // A commit before the statement, for rollback to go back to.
        bool committed = true;
    } rows[] = {
        {"nothing", [] {}, true, true},
        {"commit", keys("commit\n"), true, false},
        {"exit and configure", keys("exit\nconfigure\n"), true, true},
        {"a refused statement", keys("set routing-options static route 10.9.9.0/33 next-hop x\n"),
         true, true},
        {"a statement that rewrites no value",
         keys("set protocols ospf area 0 interface ge-0/0/1\n"), true, true},
        {"a pick of the device on screen", [&] { session::select_device(sim(), prompts, "R1"); },
         true, true},
        {"a refused Load Config", action(session::load_config, sim().file("config") / "none.jcf"),
         true, true},
        {"a refused Open Exported File", action(session::open_exported_file, exports / "none.jcf"),
         true, true},
        {"a refused Load Lab", lab("Lab 99: No such lab", false), true, true},
        {"a refused load override", keys("load override none\n"), true, true},
        {"a refused rollback", keys("rollback\n"), true, true, false},
        {"Load Lab", lab("Lab 2: Addresses, commit and rollback", true), false, false},
        {"Load Config", action(session::load_config, saved), false, false},
        {"Open Exported File", action(session::open_exported_file, exports / "three_routers.jcf"),
         false, false},
        {"the window's reopening",
         [&] {
             close_simulator(sim());
             EXPECT_EQ(open_simulator(sim()), "");
             console.key_press(kKeyEnter);
         },
         false, false},
        {"load override", keys("load override kept\n"), false, true},
        {"commit, load override", keys("commit\nload override kept\n"), false, true},
        {"rollback", keys("rollback\n"), false, true},
        {"commit, rollback", keys("commit\nrollback\n"), false, true},
        {"a pick of another device", [&] { session::select_device(sim(), prompts, "R2"); }, false,
         true},
        {"a telnet", telnet("exit\ntelnet 10.0.12.2\n"), false, true},
        {"a telnet and its quit", telnet("exit\ntelnet 10.0.12.2\nquit\n"), false, true},
    };
    for (const Row& row : rows) {
        ASSERT_FALSE(session::load_lab(sim(), prompts, "Lab 3: Static routes along a chain").refused());
        // A configuration of the lab's network to load back.
        console.type(row.committed ? "configure\nsave kept\ncommit\n" : "configure\nsave kept\n");
        console.type("set routing-options static route 10.9.9.0/24 next-hop 10.0.12.2\n");
        const std::string device = sim().device.cur_devname;
        row.step();
        if (sim().prompt.cli_mode == CliMode::Operational) console.type("configure\n");
        const std::size_t from = console.text().size();
        console.type("show\n");
        const std::string answer = console.text().substr(from);
        const std::string shown = answer.substr(0, answer.rfind("\r\n[edit]\r\n"));
        EXPECT_EQ(shown, row.listed ? "show\r\n" + route : "show") << "after " << row.after;
        if (row.listed) {
            EXPECT_EQ(sim().device.cur_devname, device) << row.after;
        }
        const std::size_t exit_from = console.text().size();
        console.type("exit\n");
        EXPECT_EQ(console.text().substr(exit_from).find("changed but not committed") !=
                      std::string::npos,
                  row.warned)
            << "exit after " << row.after;
    }
}

TEST_F(ConsoleTest, TheDeleteQuestionTakesTheAnswerAfterIt) {
    console.type("configure\n");
    struct Case {
        const char* typed;  // after the question
        const char* stored;
        const char* answer;  // the console's answer before the banner
    } cases[] = {{"NO", "NO", "Command not Supported\r\n"},
                 {"No", "No", "Command not Supported\r\n"},
                 {"yes\t", "", "Command not Supported\r\n"},
                 {"YES", "YES", ""},
                 {"  no  ", "no", ""},
                 {"", "", ""}};
    for (const Case& c : cases) {
        console_append(sim(), std::string("\r\n") + kQuestion);
        sim().statement.delete_confirm_pending = true;
        const std::size_t before = console.text().size();
        const std::string candidate = read_text(sim().file("jconfig_tmp.jcf"));
        const std::string typed = c.typed;
        // A Tab left on the line (as a window's paste leaves it) stays part of the answer.
        if (typed.find('\t') != std::string::npos)
            console_append(sim(), typed);
        else
            console.type(typed);
        console.key_press(kKeyEnter);
        EXPECT_FALSE(sim().statement.delete_confirm_pending);
        EXPECT_EQ(console.text().substr(before),
                  std::string(c.typed) + "\r\n" + c.answer + "[edit]\r\nuser@R1#")
            << c.typed;
        if (*c.answer) {
            EXPECT_EQ(read_text(sim().file("jconfig_tmp.jcf")), candidate) << c.typed;
        }
        if (*c.stored) {
            EXPECT_EQ(sim().history.hist_cmds.back(), c.stored);
        }
    }
    // A line shortened into the question holds no answer.
    console_append(sim(), std::string("\r\n") + kQuestion);
    sim().statement.delete_confirm_pending = true;
    for (int i = 0; i < 5; ++i) console.key_press(kKeyBackspace);
    console.type("yes\n");
    EXPECT_TRUE(console.text().ends_with("[yes/no] yes\r\n[edit]\r\nuser@R1#"));
    EXPECT_EQ(sim().history.hist_cmds.back(), "no");
}

// However the verb is spelled, the question waits on its line for the
// answer, which deletes or keeps as it does after `delete`.
TEST_F(ConsoleTest, EverySpellingOfDeleteTakesTheAnswer) {
    struct Spelling {
        const char* keys;
        const char* shown;  // the line as the console shows it
    } spellings[] = {{"delete", "delete"}, {"del", "del"},
                     {"dele", "dele"},     {"delet", "delet"},
                     {"Delete", "Delete"}, {"DEL", "DEL"},
                     {"d", "d"},           {"delete   ", "delete   "},
                     {"del\t", "delete"}};
    const struct {
        const char* edit;  // the level the question is asked at
        const char* banner;
    } levels[] = {{"", "[edit]"}, {"edit interfaces ge-0/0/0\n", "[edit interfaces ge-0/0/0]"}};
    console.type("configure\n");
    for (const auto& level : levels) {
        for (const Spelling& spelling : spellings) {
            for (const std::string answer : {"yes", "no"}) {
                SCOPED_TRACE(std::string(level.banner) + " " + spelling.shown + " " + answer);
                console.type("top\nset interfaces ge-0/0/0 description uplink\n");
                console.type(level.edit);
                std::size_t before = console.text().size();
                console.type(std::string(spelling.keys) + "\n");
                EXPECT_EQ(console.text().substr(before),
                          std::string(spelling.shown) + "\r\n" + kQuestion);
                EXPECT_TRUE(sim().statement.delete_confirm_pending);
                before = console.text().size();
                console.type(answer + "\n");
                EXPECT_EQ(console.text().substr(before),
                          answer + "\r\n" + level.banner + "\r\nuser@R1#");
                EXPECT_FALSE(sim().statement.delete_confirm_pending);
                EXPECT_EQ(read_text(sim().file("jconfig_tmp.jcf")).find("description = uplink") !=
                              std::string::npos,
                          answer == "no");
            }
        }
    }
}

TEST_F(ConsoleTest, QuestionMarkWhileTheDeleteQuestionWaitsShowsTheAnswers) {
    console.type("configure\n");
    console_append(sim(), std::string("\r\n") + kQuestion);
    sim().statement.delete_confirm_pending = true;
    const std::size_t before = console.text().size();
    console.key_press('?');
    EXPECT_EQ(console.text().substr(before),
              "\r\n\r\nPossible completions:"
              "\r\nno       Don't delete everything under this level"
              "\r\nyes      Delete everything under this level"
              "\r\nDelete everything under this level? [yes, no] (no)");
    EXPECT_TRUE(sim().statement.delete_confirm_pending);
    console.type("no\n");
    EXPECT_TRUE(console.text().ends_with("(no)no\r\n[edit]\r\nuser@R1#"));
    // The answer is read from behind the question as shown again.
    EXPECT_EQ(sim().history.hist_cmds.back(), "no");
}

TEST_F(ConsoleTest, UpAtTheTopChangesNothing) {
    console.type("configure\nup\n");
    EXPECT_TRUE(console.text().ends_with("user@R1#up\r\n[edit]\r\nuser@R1#"));
    console.type("up now\n");
    EXPECT_TRUE(console.text().ends_with(
        "user@R1#up now\r\nCannot move to the required level\r\n[edit]\r\nuser@R1#"));
}

TEST(PastedBytes, TakesEachCharacterOfOneByte) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"show version\r\n", "show version\r\n"},
        {"caf\xC3\xA9", "caf\xE9"},    // U+00E9 is its one byte
        {"\xC3\xBF\xC4\x80", "\xFF"},  // U+00FF stays, U+0100 is left out
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80"
         "b",
         "ab"},  // beyond one byte: left out
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a\nb\nc"},  // line and paragraph separators
        {"a\xE9"
         "b\xC3",
         "ab"},                            // malformed: left out, the rest kept
        {"\xC0\xAFx\xED\xA0\x80y", "xy"},  // overlong, surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(pasted_bytes(c.utf8), c.bytes) << c.utf8;
}

TEST(ExitFindBanner, FindsTheNearestEnclosingBanner) {
    struct Case {
        const char* text;
        const char* banner;
        const char* expected;
    } cases[] = {
        {"[edit]\r\nu#edit a\r\n[edit a]\r\nu#edit b\r\n[edit a b]\r\nu#", "[edit a b]", "[edit a]"},
        {"[edit]\r\nu#top edit a b c\r\n[edit a b c]\r\nu#", "[edit a b c]", "[edit]"},
        {"[edit]\r\nu#edit x\r\n[edit x]\r\nu#top edit a b\r\n[edit a b]\r\nu#", "[edit a b]", "[edit]"},
        {"no banner at all\r\nu#", "[edit a b]", "[edit]"},
        {"[edit a]\r\n[edit a b c]\r\nu#", "[edit a b c]", "[edit a]"},
        // Whole words: area 0 does not enclose area 0.0.0.1.
        {"[edit]\r\nu#edit p o area 0\r\n[edit p o area 0]\r\nu#top edit p o area 0.0.0.1 i\r\n"
         "[edit p o area 0.0.0.1 i]\r\nu#",
         "[edit p o area 0.0.0.1 i]", "[edit]"},
    };
    for (const Case& c : cases) {
        test::TestProgram program;
        program.sim().console.replace(c.text);
        EXPECT_EQ(exit_findbanner(program.sim(), c.banner), c.expected) << c.text;
    }
}

TEST(ConsoleTextTest, KeepsTheLastLineAcrossEdits) {
    ConsoleText t;
    EXPECT_FALSE(t.has_line_break());
    t.append("ab\r");
    t.append("\ncd");  // a CR LF split over two appends
    EXPECT_EQ(t.last_line(), "cd");
    t.append("\r\n");
    EXPECT_EQ(t.last_line(), "");
    std::size_t start = 0;
    EXPECT_EQ(t.working_line(&start), "cd");
    EXPECT_EQ(start, 4u);
    t.erase_last();  // the CR LF goes as one
    EXPECT_EQ(t.str(), "ab\r\ncd");
    t.truncate(3);
    EXPECT_EQ(t.last_line(), "ab\r");
    EXPECT_FALSE(t.has_line_break());
    t.replace("x\r\ny\r\nz");
    std::vector<std::string> seen;
    t.find_line_backwards([&](std::string_view line) {
        seen.emplace_back(line);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"z", "y", "x"}));
}

}  // namespace
}  // namespace trallis
