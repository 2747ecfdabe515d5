// The writers of file pairs (the save command, Save Config, the designer's
// export) interrupted at every rename, by a failure the writer sees and by a
// kill: the pair then loads as the old network or the new one, never as a
// mix, and the next start leaves none of the writers' files behind, wherever
// the pair was written; so does the next save of the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "cli/startup.h"
#include "designer/design_export.h"
#include "platform/text_file.h"
#include "store/config_text.h"
#include "store/load_save.h"
#include "store/set_files.h"
#include "store/table_dump.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = "10.1.1.1";
constexpr const char* kNew = "10.2.2.2";

class BmpOfNothing : public designer::PictureRenderer {
public:
    std::optional<std::string> bmp(const designer::Canvas&) override { return std::string("BM"); }
};

// Copies the built program folder into `to`, the window program's
// executable left out.
void copy_program_files(const fs::path& to) {
    for (const auto& e : fs::directory_iterator(test::built_program_folder()))
        if (e.path().filename() != "trallis")
            fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
}

// A program folder of its own (the window program's executable left out),
// opened on the default lab in configuration mode.
class Program {
public:
    Program() : clock_(TimeOfDay{2026, 12, 12, 10, 0, 0, 6}) {
        copy_program_files(folder());
        db_ = Database::open_existing(folder() / "junos_cmds.db");
        sim_ = std::make_unique<Simulation>(*db_, folder(), clock_, random_);
        console_ = std::make_unique<Console>(*sim_);
        EXPECT_EQ(open_simulator(*sim_), "");
        console_->type("\nconfigure\n");
        fs::create_directory(folder() / "config" / "sub");
    }
    const fs::path& folder() const { return dir_.path(); }
    // A path of a writer's table: relative to the program folder, or under
    // "outside/" to a folder of its own beside it.
    fs::path place(const std::string& path) const {
        constexpr std::string_view kOutside = "outside/";
        if (path.rfind(kOutside, 0) == 0) return outside_.path() / path.substr(kOutside.size());
        return folder() / path;
    }
    Simulation& sim() { return *sim_; }
    Database& db() { return *db_; }
    // R1's ge-0/0/0 gets `address`, committed.
    void commit_address(const std::string& address) {
        console_->type("set interfaces ge-0/0/0 unit 0 family inet address " + address +
                       "/24\ncommit\n");
    }
    // The same in the design tables, for an export.
    void design_address(const std::string& address) {
        db().run("DELETE FROM hostnames");
        db().run("DELETE FROM IP_Info");
        db().run("INSERT INTO hostnames (host_id, hostname, xpos, ypos, devtempid) VALUES "
                 "(1, 'R1', 100, 100, (SELECT Sno FROM devicetemplate WHERE device = 'J2350'))");
        db().run("INSERT INTO IP_Info (mediatype, ipadd, maskadd, hostname, media_cat, Srno) "
                 "VALUES ('ge-0/0/0', ?, '255.255.255.0', 'R1', 'ge', 1)",
                 address);
    }

private:
    test::TempDir dir_;
    test::TempDir outside_;
    FixedClock clock_;
    RandomSource random_{1};
    std::unique_ptr<Database> db_;
    std::unique_ptr<Simulation> sim_;
    std::unique_ptr<Console> console_;
};

struct Writer {
    const char* name;
    const char* text;  // the pair's text, as Program::place takes it
    bool exported;     // opened by Open Exported File, else by Load Config
    bool first_save;   // no pair of that name before
    std::function<void(Program&, const std::string&)> set_address;
    // Writes the pair's text; true when the writer reports success.
    std::function<bool(Program&, const fs::path&)> write;
};

bool save_command(Program& p, const fs::path&) {
    p.sim().statement.cmd_output.clear();
    save_check(p.sim(), "save s1");
    return p.sim().statement.cmd_output.empty();
}

bool save_config(Program& p, const fs::path& text) {
    return save_network(p.sim(), text).message.empty();
}

bool export_design(Program& p, const fs::path& text) {
    const designer::Canvas canvas;
    BmpOfNothing picture;
    auto checked = designer::check_export(p.sim(), text, {});
    const auto* cleared = std::get_if<designer::ClearedExport>(&checked);
    return cleared && designer::export_design(p.db(), p.folder() / kDefaultText,
                                              {canvas, std::nullopt, p.folder()}, &picture,
                                              *cleared)
                          .ok();
}

const std::vector<Writer>& writers() {
    auto commit = [](Program& p, const std::string& a) { p.commit_address(a); };
    auto design = [](Program& p, const std::string& a) { p.design_address(a); };
    static const std::vector<Writer> all = {
        {"save", "config/s1.jcf", false, false, commit, save_command},
        {"save of a new name", "config/s1.jcf", false, true, commit, save_command},
        {"Save Config", "config/s1.jcf", false, false, commit, save_config},
        {"Save Config to a subfolder", "config/sub/s1.jcf", false, false, commit, save_config},
        {"Save Config outside the program folder", "outside/s1.jcf", false, false, commit,
         save_config},
        {"export", "user/net.jcf", true, false, design, export_design},
    };
    return all;
}

// What a load of the pair gives: the address of R1's ge-0/0/0 in the text
// and in the committed tables, or none when the load was refused.
struct Loaded {
    std::string text_address;
    std::string table_address;
};
std::optional<Loaded> load_pair(Program& p, const Writer& w) {
    const fs::path text = p.place(w.text);
    const ActionResult r = load_network(
        p.sim(), text, w.exported ? NetworkSource::designer_export : NetworkSource::saved_config);
    if (!r.message.empty()) return std::nullopt;
    const auto lines = read_lines(p.sim().file(kCommittedText));
    std::string in_text =
        search_rvble(lines, "R1", "address", "interfaces ge-0/0/0 unit 0 family inet");
    in_text = in_text.substr(0, in_text.find('/'));
    const auto row = p.db().query_one(
        "SELECT i.interface_ip FROM interface_details_pmt i JOIN dev_names d ON d.dev_num = "
        "i.dev_num WHERE d.dev_name = 'R1' AND i.interface_name = 'ge-0/0/0'");
    return Loaded{in_text, row ? row->text(std::size_t{0}) : std::string("none")};
}

// The files the writers make beside a file, in the folders start-up looks at
// and in the folder of the writer's pair.
std::vector<std::string> writers_files(const Program& p, const Writer& w) {
    std::vector<std::string> found;
    for (const fs::path& folder : {p.folder(), p.folder() / "config", p.folder() / "user",
                                   p.place(w.text).parent_path()})
        for (const auto& e : fs::directory_iterator(folder))
            if (parse_scratch_name(e.path().filename().string())) found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The pair as it stands loads whole: one address in text and tables, the old
// or the new one. `must_load`: a refusal is a fault.
void expect_one_network(Program& p, const Writer& w, bool must_load, const std::string& where) {
    const auto loaded = load_pair(p, w);
    if (!loaded) {
        EXPECT_FALSE(must_load) << where << ": the pair does not load";
        return;
    }
    EXPECT_EQ(loaded->text_address, loaded->table_address) << where << ": a mixed pair loaded";
    EXPECT_TRUE(loaded->text_address == kOld || loaded->text_address == kNew)
        << where << ": " << loaded->text_address;
}

// Sets up the old pair (unless the name is new) and the new network, then
// writes the new pair with `fault`; `renames` counts the renames it made.
std::unique_ptr<Program> write_interrupted(const Writer& w, RenameFault fault, bool& reported,
                                           int& renames) {
    auto p = std::make_unique<Program>();
    if (!w.first_save) {
        w.set_address(*p, kOld);
        EXPECT_TRUE(w.write(*p, p->place(w.text))) << w.name << ": the old pair";
    }
    w.set_address(*p, kNew);
    set_rename_fault(fault);
    reported = w.write(*p, p->place(w.text));
    renames = renames_counted();
    set_rename_fault({});
    return p;
}

TEST(InterruptedWrites, EveryRenameOfEveryPairWriter) {
    for (const Writer& w : writers()) {
        bool reported = false;
        int renames = 0;
        // A write without a fault lands the new pair and counts its renames.
        auto whole = write_interrupted(w, {}, reported, renames);
        ASSERT_TRUE(reported) << w.name;
        ASSERT_GT(renames, 1) << w.name;
        const auto loaded = load_pair(*whole, w);
        ASSERT_TRUE(loaded) << w.name;
        EXPECT_EQ(loaded->text_address, kNew) << w.name;
        EXPECT_EQ(loaded->table_address, kNew) << w.name;

        for (int n = 1; n <= renames; ++n) {
            for (bool killed : {false, true}) {
                const std::string where = std::string(w.name) + ", rename " + std::to_string(n) +
                                          (killed ? ", killed" : ", failed");
                int counted = 0;
                auto p = write_interrupted(w, {n, killed}, reported, counted);
                EXPECT_FALSE(reported) << where;
                if (!killed) {
                    // The writer saw the failure: the old pair stands, nothing else.
                    EXPECT_EQ(writers_files(*p, w), std::vector<std::string>{}) << where;
                    if (w.first_save) {
                        EXPECT_FALSE(fs::exists(p->place(w.text))) << where;
                    } else {
                        const auto old = load_pair(*p, w);
                        ASSERT_TRUE(old) << where;
                        EXPECT_EQ(old->text_address, kOld) << where;
                        EXPECT_EQ(old->table_address, kOld) << where;
                    }
                    continue;
                }
                // Killed: before the next start the pair loads whole or not at all.
                expect_one_network(*p, w, false, where + ", before the next start");
                test::TempDir config, data;
                const StartupResult started = start_up(p->folder(), config.path(), data.path());
                ASSERT_TRUE(started.db) << started.error;
                EXPECT_EQ(writers_files(*p, w), std::vector<std::string>{}) << where;
                const bool pair_there = fs::exists(p->place(w.text));
                EXPECT_EQ(fs::exists(tbl_path_for(p->place(w.text))), pair_there) << where;
                expect_one_network(*p, w, !w.first_save, where + ", after the next start");

                // Killed again, and saved again under the same name before any
                // start: the save clears what the killed one left.
                auto again = write_interrupted(w, {n, true}, reported, counted);
                ASSERT_TRUE(w.write(*again, again->place(w.text))) << where << ", saved again";
                EXPECT_EQ(writers_files(*again, w).size(), 0u) << where << ", saved again";
                const auto saved = load_pair(*again, w);
                ASSERT_TRUE(saved) << where << ", saved again";
                EXPECT_EQ(saved->text_address, kNew) << where << ", saved again";
                EXPECT_EQ(saved->table_address, kNew) << where << ", saved again";
            }
        }
    }
}

// Without a program folder of its own (a tool's throw-away copy), Save
// Config outside the program folder is journaled in the user's data folder:
// killed at any rename, it is finished by the next start on any program
// folder, and an entry whose folder cannot be reached waits for a start
// that reaches it.
TEST(InterruptedWrites, TheJournalInTheDataFolderLeadsAnyStartToTheSave) {
    const Writer& w = writers()[4];
    ASSERT_EQ(std::string(w.name), "Save Config outside the program folder");
    bool reported = false;
    int renames = 0;
    (void)write_interrupted(w, {}, reported, renames);
    for (int n = 1; n <= renames; ++n) {
        const std::string where = "killed at rename " + std::to_string(n);
        test::TempDir config, data;
        auto p = std::make_unique<Program>();
        p->sim().journal_folder = journal_folder_in(data.path());
        fs::create_directories(p->sim().journal_folder);
        w.set_address(*p, kOld);
        ASSERT_TRUE(w.write(*p, p->place(w.text))) << where;
        w.set_address(*p, kNew);
        set_rename_fault({n, true});
        EXPECT_FALSE(w.write(*p, p->place(w.text))) << where;
        set_rename_fault({});

        // The folder is out of reach (a disk not mounted): the entry stays.
        const fs::path outside = p->place(w.text).parent_path();
        const fs::path away = outside.string() + "-away";
        fs::rename(outside, away);
        test::TempDir other;
        copy_program_files(other.path());
        StartupResult started = start_up(other.path(), config.path(), data.path());
        ASSERT_TRUE(started.db) << started.error;
        EXPECT_FALSE(fs::is_empty(p->sim().journal_folder)) << where;
        started = {};
        fs::rename(away, outside);

        started = start_up(other.path(), config.path(), data.path());
        ASSERT_TRUE(started.db) << started.error;
        EXPECT_TRUE(fs::is_empty(p->sim().journal_folder)) << where;
        EXPECT_EQ(writers_files(*p, w), std::vector<std::string>{}) << where;
        expect_one_network(*p, w, true, where);
    }
}

}  // namespace
}  // namespace trallis
