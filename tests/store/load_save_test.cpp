/*
 * Tests of loading and saving network sets: designer exports and saved configurations through
 * load_network and save_network, and the console's load and save commands through load_check and
 * save_check. Each test starts from the default lab in a fresh TestProgram, with a Recorder
 * attached as observer to capture progress reports. write_export builds a text and table dump on
 * disk for the loads to read. test::snapshot and test::table_rows compare database rows before and
 * after each step. The tests cover round trips, failed loads that leave tables, texts and console
 * untouched, reasons that name what stands in a file's place, and stamps that tie a text to its
 * dump.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "platform/text_file.h"
#include "store/commit_rollback.h"
#include "store/load_save.h"
#include "store/set_stamp.h"
#include "store/table_dump.h"
#include "store/table_families.h"
#include "support/read_faults.h"
#include "support/test_program.h"
#include "store_fixture.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// The three working texts. A failed load must leave each of them byte for byte as it was, and the
// load command must change only the last two.
const std::vector<std::string> kWorkingTexts = {"jconfig_pmt.jcf", "jconfig_tmp.jcf",
                                                "jconfig_tmp1.jcf"};

// Builds the fixed tables plus, for each family in kFamilies, its _temp, _pmt and _roll members
// through member(). Snapshots of this list prove that a failed load touched no table of any
// family.
std::vector<std::string> all_tables() {
    std::vector<std::string> t = {"dev_names", "devmodel_info", "Device", "hostnames",
                                  "switch_macaddr"};
    for (auto f : kFamilies)
        for (auto s : {"_temp", "_pmt", "_roll"}) t.push_back(member(f, s));
    return t;
}

// Records what the engine reports to the window.
struct Recorder : SimulationObserver {
    // Holds one entry per progress_bar call: "value/maximum" while visible, "hidden" otherwise. A
    // six-device export is expected to give "1/5" through "5/5", then "hidden".
    std::vector<std::string> progress;
    void progress_bar(bool visible, int value, int maximum) override {
        progress.push_back(visible ? std::to_string(value) + "/" + std::to_string(maximum)
                                   : "hidden");
    }
};

// A designer export of `devices` routers and one switch in the folder user:
// NAME.jcf, NAME.tbl (and no picture: only its path is taken).
fs::path write_export(const fs::path& folder, const std::string& name, int devices) {
    // Text lines of the .jcf: one five-line "Begin DEV … End" block per device, with a nested
    // system block holding its hostname, so device i's block starts at index 5*(i-1).
    std::vector<std::string> text;
    std::string tbl = "<dev_names>\r\n";
    std::string models = "<devmodel_info>\r\n";
    std::string ifaces = "<interface_details_pmt>\r\n";
    std::string hosts = "<hostnames>\r\n";
    for (int i = 1; i <= devices; ++i) {
        // The last device is the switch. With devices = 4 the names are R1, R2, R3 and SW4; SW4
        // gets EX3200-24P and the routers J2350.
        const std::string dev = (i == devices ? "SW" : "R") + std::to_string(i);
        const std::string model = i == devices ? "EX3200-24P" : "J2350";
        text.insert(text.end(), {"Begin " + dev, "     Begin system",
                                 "          hostname = " + dev, "     End", "End"});
        // Dump records are "key : value" lines ending in CRLF and closed by [EOR]. Each section
        // opens with its <name> line. Sections are built apart so they can be joined in a fixed
        // order after the loop.
        tbl += "dev_num : " + std::to_string(i) + "\r\ndev_name : " + dev + "\r\n[EOR]\r\n";
        models += "devmodel_id : " + std::to_string(i) + "\r\ndev_name : " + dev +
                  "\r\ndevmodel_name : " + model + "\r\n[EOR]\r\n";
        // One interface per device, ge-0/0/0 at 10.0.i.1 with mask 24; device 3 gets 10.0.3.1. The
        // neighbour fields all hold UA.
        ifaces += "interface_name : ge-0/0/0\r\ninterface_ip : 10.0." + std::to_string(i) +
                  ".1\r\nint_status : True\r\ninterface_mask : 24\r\nnext_dev : UA\r\n"
                  "next_interface_name : UA\r\nnext_interface_ip : UA\r\n"
                  "next_interface_mask : UA\r\ninterface_group : UA\r\n"
                  "interface_protocol : d\r\ndev_num : " + std::to_string(i) + "\r\n[EOR]\r\n";
        // Devices are spaced 100 apart on x at a fixed y: device 2 sits at 200,50.
        hosts += "host_id : " + std::to_string(i) + "\r\nhostname : " + dev + "\r\nxpos : " +
                 std::to_string(i * 100) + "\r\nypos : 50\r\ndevtempid : 1\r\n[EOR]\r\n";
    }
    // Final dump order: dev_names, devmodel_info, an empty static_routes_pmt, interfaces, one
    // switch_macaddr row for the last device, an empty poe_details_pmt, hostnames, then a
    // description of a single space line.
    tbl += models + "<static_routes_pmt>\r\n" + ifaces +
           "<switch_macaddr>\r\nmac_addr : 00:1f:12:34:56:00\r\ndev_name : SW" +
           std::to_string(devices) + "\r\n[EOR]\r\n<poe_details_pmt>\r\n" + hosts +
           "<description>\r\n \r\n";
    // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
    // returning void.
    EXPECT_TRUE(write_lines(folder / (name + ".jcf"), text));
    EXPECT_TRUE(write_text(folder / (name + ".tbl"), tbl));
    // The .jcf path is what load_network takes; the .tbl is found beside it under the same name.
    return folder / (name + ".jcf");
}

// sim and db are references into p and are initialised in declaration order, so p must stay
// declared before them.
struct LoadSave : ::testing::Test {
    test::TestProgram p;
    Simulation& sim = p.sim();
    Database& db = p.db();
    Recorder recorder;
    // The recorder is attached only after open_default_lab, so nothing that call reports is
    // recorded.
    void SetUp() override {
        test::open_default_lab(sim);
        sim.observer = &recorder;
    }
    // Maps each working text's name to its whole contents, for exact comparison before and after a
    // step.
    std::map<std::string, std::string> texts() {
        std::map<std::string, std::string> out;
        for (const auto& f : kWorkingTexts) out[f] = read_text(sim.file(f));
        return out;
    }
    // Lists every entry below dir relative to it, sorted so two listings compare equal whatever
    // order the directory iterator yields.
    std::vector<std::string> folder_listing(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            out.push_back(e.path().lexically_relative(dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(LoadSave, SaveConfigThenLoadConfigGivesTheSameTablesAndTexts) {
    // A network that differs from the default lab in tables and text.
    const fs::path exported = write_export(sim.file("user"), "net", 4);
    // An export load gives a network that differs from the default lab. An empty message means the
    // load succeeded.
    ASSERT_EQ(load_network(sim, exported, NetworkSource::designer_export).message, "");
    // Rows written straight into committed tables, so the save carries more than the export put
    // there.
    db.run("INSERT INTO gropus_pmt VALUES (3, 'g1', 'p1', 1)");
    db.run("INSERT INTO BGP_details_pmt VALUES (65000, '1.1.1.1', 2)");
    sim.network.net_description = "my\r\nnetwork";
    // Index 2 is R1's hostname line in the export's text, so R1 becomes Core in the committed
    // text.
    auto committed = read_lines(sim.file("jconfig_pmt.jcf"));
    committed[2] = "          hostname = Core";  // the committed text is what Save Config writes
    ASSERT_TRUE(write_lines(sim.file("jconfig_pmt.jcf"), committed));

    const std::vector<std::string> saved_tables = {
        "dev_names", "devmodel_info", "Device", "hostnames", "static_routes_pmt",
        "interface_details_pmt", "gropus_pmt", "BGP_details_pmt", "poe_details_pmt"};
    // Snapshot of the committed tables taken before saving. After the reload each must hold
    // exactly these rows.
    const auto before = test::snapshot(db, saved_tables);
    // A name with an inner dot: only the final .jcf gives way, so the dump is lab.part.tbl.
    const fs::path chosen = sim.file("config") / "lab.part.jcf";
    EXPECT_EQ(save_network(sim, chosen).message, "");
    EXPECT_TRUE(fs::exists(sim.file("config") / "lab.part.tbl"));

    // Back to the default lab, then load what was saved.
    test::open_default_lab(sim);
    // Set so the load can be seen replacing the description with the saved one.
    sim.network.net_description = "default";
    const ActionResult r = load_network(sim, chosen, NetworkSource::saved_config);
    EXPECT_FALSE(r.refused()) << r.reason;
    EXPECT_EQ(r.message, "");
    for (const auto& [table, rows] : before) EXPECT_EQ(test::table_rows(db, table), rows) << table;
    // The loaded candidate table starts equal to what was saved as committed.
    EXPECT_EQ(test::table_rows(db, "gropus_temp"), before.at("gropus_pmt"));
    // Each of the three working texts becomes the committed text that was saved.
    for (const auto& f : kWorkingTexts) EXPECT_EQ(read_lines(sim.file(f)), committed) << f;
    EXPECT_EQ(sim.network.net_description, "my\r\nnetwork");
    EXPECT_EQ(sim.network.dev_list[0][0], "R1");
    EXPECT_EQ(sim.network.dev_list[3][0], "SW4");
    EXPECT_EQ(sim.network.dev_list[4][0], "");  // slots after the last device are emptied
    EXPECT_EQ(sim.device.cur_devname, "R1");
    EXPECT_EQ(sim.device.dev_model, "J2350");
    // The host names are those of the loaded text.
    EXPECT_EQ(sim.network.dev_list[0][1], "Core");
    // The prompt is built from the current device's loaded hostname, in operational form with ">".
    EXPECT_EQ(sim.prompt.cli_prompt, "user@Core>");
    EXPECT_TRUE(recorder.progress.size() == 6);  // only the export showed progress
}

TEST_F(LoadSave, OpenExportedFileOfSixDevices) {
    // Rows placed before the load so the test can see the export load clear them from both
    // candidate and committed tables.
    db.run("INSERT INTO vlan_details_temp (vlan_id, vlan_name, dev_ref) VALUES (10, 'v', 1)");
    db.run("INSERT INTO stp_interfacedet_pmt (int_name, dev_num, dev_name) VALUES ('all', 1, 'R1')");
    // A non-zero value, to show an export load resets it to 0.
    sim.network.poe_guard_band = 5;
    const ActionResult r = load_network(sim, write_export(sim.file("user"), "six", 6),
                                        NetworkSource::designer_export);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(sim.prompt.cli_prompt, "user@R1>");
    EXPECT_EQ(sim.network.dev_list[5][0], "SW6");
    EXPECT_EQ(sim.device.cur_devname, "R1");
    EXPECT_EQ(sim.device.dev_type, DeviceKind::Router);
    EXPECT_EQ(sim.device.dev_model, "J2350");
    // The picture path is derived from the text's folder and name with .jpg, although no picture
    // file exists.
    EXPECT_EQ(sim.network.net_picture_path, (sim.file("user") / "six.jpg").string());
    EXPECT_TRUE(sim.network.diagram_by_hosts);
    EXPECT_EQ(sim.network.poe_guard_band, 0);
    EXPECT_TRUE(test::table_rows(db, "vlan_details_temp").empty());
    EXPECT_TRUE(test::table_rows(db, "stp_interfacedet_pmt").empty());
    const auto stp = test::table_rows(db, "stp_details_temp");
    ASSERT_EQ(stp.size(), 6u);
    // table_rows joins a row's columns with "|". The sixth row belongs to SW6, device 6.
    EXPECT_EQ(stp[5], "6|SW6|0|0|0|32768|0|0");
    // Committed as well: the spanning tree stands before the first commit.
    EXPECT_EQ(test::table_rows(db, "stp_details_pmt"), stp);
    EXPECT_EQ(test::table_rows(db, "Device")[5], "2|EX3200-24P|SW6");
    EXPECT_EQ(read_lines(sim.file("jconfig_tmp.jcf"))[0], "Begin R1");
    // Five visible steps, then the bar is hidden once the load ends.
    EXPECT_EQ(recorder.progress, (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5", "5/5",
                                                           "hidden"}));
}

TEST_F(LoadSave, FailedLoadsLeaveEverythingAsItWas) {
    const fs::path user = sim.file("user");
    // A good export of three devices, then one file of a copy spoiled per case.
    const fs::path good = write_export(user, "good", 3);
    const auto good_text = read_lines(good);
    const std::string good_dump = read_text(tbl_path_for(good));
    // spoilt writes a NAME.jcf and NAME.tbl pair from the given text and dump. with_text keeps the
    // good dump.
    auto spoilt = [&](const std::string& name, std::vector<std::string> text, std::string dump) {
        EXPECT_TRUE(write_lines(user / (name + ".jcf"), text));
        EXPECT_TRUE(write_text(user / (name + ".tbl"), dump));
        return user / (name + ".jcf");
    };
    auto with_text = [&](const std::string& name, std::vector<std::string> text) {
        return spoilt(name, std::move(text), good_dump);
    };
    // Replaces the first occurrence of from in the good dump. from must occur there, or
    // std::string::replace throws std::out_of_range on the npos position.
    auto replaced = [&](std::string from, const std::string& to) {
        std::string d = good_dump;
        d.replace(d.find(from), from.size(), to);
        return d;
    };
    // Removes n lines starting at index from. without(good_text, 5, 5) drops R2's whole block, so
    // the dump names a device the text lacks.
    auto without = [](std::vector<std::string> t, std::size_t from, std::size_t n) {
        t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(from + n));
        return t;
    };
    // Appends lines. With a one-line first argument it puts a line before every block, outside any
    // device.
    auto plus = [](std::vector<std::string> t, std::vector<std::string> more) {
        t.insert(t.end(), more.begin(), more.end());
        return t;
    };
    // A text with no dump beside it.
    const fs::path no_dump = user / "nodump.jcf";
    ASSERT_TRUE(write_lines(no_dump, {"Begin X", "End"}));
    std::vector<std::string> nul_line = good_text;
    // A NUL byte appended to R1's hostname line.
    nul_line[2] += std::string(1, '\0');
    // Each file fails in its own way: a seven-device export, a missing, unknown-section or empty
    // dump, a dump lacking interfaces, names that clash or are blank or hold NUL, texts that are
    // empty, hold NUL, miss or add a device, leave a block unpaired, add a stray End or a line
    // outside blocks, and stamps that do not match or appear on one file only.
    const std::vector<fs::path> files = {
        write_export(user, "seven", 7),
        no_dump,
        spoilt("bad", good_text, "<dev_names>\r\ndev_num : 1\r\n<other>\r\n"),
        spoilt("emptydump", good_text, ""),
        spoilt("nointerfaces", good_text,
               replaced("<interface_details_pmt>", "<area_pmt>\r\n<area_pmt>")),
        spoilt("twice", good_text, replaced("dev_name : R2", "dev_name : r1")),
        spoilt("unnamed", good_text, replaced("dev_name : R2", "dev_name : ")),
        spoilt("nulldump", good_text, replaced("R2", std::string("R\0", 2) + "2")),
        with_text("emptytext", {}),
        with_text("nulltext", nul_line),
        with_text("missingdevice", without(good_text, 5, 5)),
        with_text("extradevice", plus(good_text, {"Begin R9", "End"})),
        with_text("unpaired", without(good_text, 3, 1)),
        with_text("extraend", plus(good_text, {"End"})),
        with_text("outside", plus({"hostname = X"}, good_text)),
        // A text and a dump of two different saves.
        spoilt("twosaves", plus({"<set-stamp a>"}, good_text), "<set-stamp b>\r\n" + good_dump),
        spoilt("stampedtext", plus({"<set-stamp a>"}, good_text), good_dump),
        spoilt("stampeddump", good_text, "<set-stamp a>\r\n" + good_dump),
    };

    // Known values, so the test can see that no failed load touches them.
    sim.network.net_description = "default";
    sim.network.net_picture_path = "default.jpg";
    sim.network.poe_guard_band = 3;
    const auto tables = test::snapshot(db, all_tables());
    const auto before_texts = texts();
    const auto dev_list = sim.network.dev_list;
    for (const fs::path& f : files) {
        // Every spoilt file must fail both as an export and as a saved configuration.
        for (bool exported : {true, false}) {
            // Cleared per attempt, so back() reports this load's last progress entry.
            recorder.progress.clear();
            const ActionResult r = load_network(
                sim, f, exported ? NetworkSource::designer_export : NetworkSource::saved_config);
            // Every failure gives the same message. Its detail is in reason, which must not be
            // empty.
            EXPECT_EQ(r.message, "Error while loading maximum five devices allowed") << f;
            EXPECT_NE(r.reason, "") << f;
            for (const auto& [table, rows] : tables)
                EXPECT_EQ(test::table_rows(db, table), rows) << f << " " << table;
            EXPECT_EQ(texts(), before_texts) << f;
            EXPECT_EQ(sim.network.dev_list, dev_list) << f;
            // The console prompt keeps the form the default lab gave it.
            EXPECT_EQ(sim.prompt.cli_prompt, "user@R1#") << f;
            EXPECT_EQ(sim.network.net_description, "default");
            EXPECT_EQ(sim.network.net_picture_path, "default.jpg");
            EXPECT_EQ(sim.network.poe_guard_band, 3);
            // Even a failed export load must leave the progress bar hidden.
            if (exported) {
                EXPECT_EQ(recorder.progress.back(), "hidden") << f;
            }
        }
    }
}

// A FIFO, a folder or a device where a load expects a text or a table dump
// is named as what it is, not as a missing file or the system's words for
// a read it never tried.
TEST_F(LoadSave, ALoadSaysWhatStandsInAFilesPlace) {
    const fs::path user = sim.file("user");
    const fs::path good = write_export(user, "good", 3);
    // The good export's text and dump, copied into whichever file each case does not replace.
    const std::string text = read_text(good), dump = read_text(tbl_path_for(good));
    // Each case builds something at the text and dump paths. said is a phrase its reason must
    // contain.
    const struct {
        const char* name;
        std::function<void(const fs::path& text, const fs::path& dump)> make;
        std::string said;
    } cases[] = {
        {"fifotext",
         [&](const fs::path& t, const fs::path& d) {
             // Opening a FIFO for reading with no writer blocks, so this case passes only if the
             // load names the FIFO instead of waiting on it.
             ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0);
             ASSERT_TRUE(write_text(d, dump));
         },
         "it is a FIFO, not a file"},
        {"zerotext",
         [&](const fs::path& t, const fs::path& d) {
             // /dev/zero is a character device whose reads never end. The link puts it where the
             // text should be.
             fs::create_symlink("/dev/zero", t);
             ASSERT_TRUE(write_text(d, dump));
         },
         "it is a device, not a file"},
        {"fifodump",
         [&](const fs::path& t, const fs::path& d) {
             ASSERT_TRUE(write_text(t, text));
             ASSERT_EQ(::mkfifo(d.c_str(), 0600), 0);
         },
         "it is a FIFO, not a file"},
        {"folderdump",
         [&](const fs::path& t, const fs::path& d) {
             ASSERT_TRUE(write_text(t, text));
             // A folder stands where the dump should be.
             fs::create_directory(d);
         },
         "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        // Each case has its own name, so what one case makes in the shared folder cannot affect
        // another.
        const fs::path file = user / (std::string(c.name) + ".jcf");
        c.make(file, tbl_path_for(file));
        const ActionResult r = load_network(sim, file, NetworkSource::designer_export);
        EXPECT_EQ(r.message, "Error while loading maximum five devices allowed") << c.name;
        EXPECT_NE(r.reason.find(c.said), std::string::npos) << c.name << ": " << r.reason;
    }
}

// A model whose kind is stored as a number of no kind fails the load whole,
// with the number named in its reason.
TEST_F(LoadSave, AModelOfNoDeviceKindFailsTheLoad) {
    const fs::path file = write_export(sim.file("user"), "good", 3);
    // Kind 7 for J2350 is a number outside the kinds the reason lists.
    db.run("UPDATE model_limits SET kind = 7 WHERE model = 'J2350'");
    // Snapshot taken after the update, so only the load's own effect is compared.
    const auto tables = test::snapshot(db, all_tables());
    const ActionResult r = load_network(sim, file, NetworkSource::designer_export);
    EXPECT_EQ(r.message, "Error while loading maximum five devices allowed");
    EXPECT_TRUE(r.reason.ends_with(
        ": table model_limits holds 7, which is no device kind (1 router, 2 switch, 3 PC)"))
        << r.reason;
    for (const auto& [table, rows] : tables) EXPECT_EQ(test::table_rows(db, table), rows) << table;
    // The current device is still the default lab's.
    EXPECT_EQ(sim.device.cur_devname, "R1");
}

// A network loaded while the console is in configuration mode puts the whole
// console back into operational mode, not only its prompt; the flags of the
// configuration stay as they were, but for the rollback point: the loaded
// network is a new start, with nothing committed to roll back to.
TEST_F(LoadSave, LoadsFromConfigurationModeReturnToOperationalMode) {
    const fs::path saved = sim.file("config") / "k.jcf";
    // A saved configuration is made first, so the loop can load it back.
    ASSERT_EQ(save_network(sim, saved).message, "");
    const fs::path exported = write_export(sim.file("user"), "net", 3);
    // The same configuration state is set before each source, so both kinds of load must reset it.
    for (bool export_file : {false, true}) {
        sim.prompt.edit_banner = "[edit system]";
        sim.prompt.cli_mode = CliMode::Configuration;
        sim.prompt.prompt_char = "#";
        // Rebuilt so cli_prompt shows configuration mode before the load. A prompt reset alone
        // would then fail the mode checks below.
        sim.prompt.rebuild_prompt();
        sim.statement.delete_confirm_pending = true;
        sim.config.config_changed = true;
        sim.config.committed_once = true;
        sim.config.config_loaded = true;
        const ActionResult r =
            export_file ? load_network(sim, exported, NetworkSource::designer_export)
                        : load_network(sim, saved, NetworkSource::saved_config);
        ASSERT_EQ(r.message, "");
        EXPECT_EQ(sim.prompt.cli_prompt, "user@R1>");
        EXPECT_EQ(sim.prompt.edit_banner, "");
        EXPECT_EQ(sim.prompt.cli_mode, CliMode::Operational);
        EXPECT_FALSE(sim.statement.delete_confirm_pending);
        // Nothing of the network before is left to commit or to take over.
        EXPECT_FALSE(sim.config.config_changed);
        EXPECT_FALSE(sim.config.committed_once);
        EXPECT_FALSE(sim.config.config_loaded);
    }
}

TEST_F(LoadSave, LoadCommand) {
    // The default text with its hostname line at index 3 changed, so a loaded candidate can be
    // told apart from the default.
    auto other = read_lines(sim.file("jconfig_def.jcf"));
    other[3] = "          hostname = Core";
    ASSERT_TRUE(write_lines(sim.file("other.jcf"), other));
    ASSERT_TRUE(write_text(sim.file("empty.jcf"), ""));
    ASSERT_TRUE(write_lines(sim.file("partial.jcf"), {"Begin R1", "End"}));
    // Dropping the last line removes the final End, leaving the last block unclosed.
    other.pop_back();
    ASSERT_TRUE(write_lines(sim.file("unclosed.jcf"), other));
    struct Case {
        const char* banner;
        const char* line;
        const char* answer;
        bool loaded;
    };
    // "override", "over" and "ride" are accepted in lowercase only, and only at the [edit] banner
    // with exactly one name. Names that climb out with ".." are not found.
    const Case cases[] = {
        {"[edit]", "load override other", "load complete", true},
        {"[edit]", "load over other", "load complete", true},
        {"[edit]", "load ride other", "load complete", true},
        {"[edit]", "load OVERRIDE other", "Command not found", false},
        {"[edit]", "load other", "Command not found", false},
        {"[edit]", "load override other extra", "Command not found", false},
        {"[edit system]", "load override other", "Command not found", false},
        {"[edit]", "load override missing", "File Not Found", false},
        {"[edit]", "load override config/../other", "File Not Found", false},
        {"[edit]", "load override ../other", "File Not Found", false},
        // Only a whole text with a block for each device of the network loads.
        // Each refusal names its own reason.
        {"[edit]", "load override empty", "error: empty.jcf: not one block for device R1", false},
        {"[edit]", "load override partial", "error: partial.jcf: not one block for device R2",
         false},
        {"[edit]", "load override unclosed", "error: unclosed.jcf: a block without its End", false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh default lab, so one load cannot feed the next.
        test::open_default_lab(sim);
        sim.prompt.edit_banner = c.banner;
        sim.statement.cmd_output.clear();
        const auto before = texts();
        load_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line;
        EXPECT_EQ(sim.config.config_loaded, c.loaded) << c.line;
        // The changed flag follows the loaded flag: only a completed load marks the configuration
        // changed.
        EXPECT_EQ(sim.config.config_changed, c.loaded) << c.line;
        // Only the candidate changes; the committed text waits for a commit.
        EXPECT_EQ(read_text(sim.file("jconfig_pmt.jcf")), before.at("jconfig_pmt.jcf")) << c.line;
        // After a load both candidate texts equal other.jcf byte for byte; after a refusal both
        // keep their earlier contents.
        const std::string expected = c.loaded ? read_text(sim.file("other.jcf"))
                                              : before.at("jconfig_tmp.jcf");
        EXPECT_EQ(read_text(sim.file("jconfig_tmp.jcf")), expected) << c.line;
        EXPECT_EQ(read_text(sim.file("jconfig_tmp1.jcf")), expected) << c.line;
    }
}

TEST_F(LoadSave, SaveCommandWritesCandidateTextAndCandidateTablesIntoConfig) {
    auto candidate = read_lines(sim.file("jconfig_tmp.jcf"));
    candidate[3] = "          hostname = Edge";
    // Both candidate copies hold the edit, so the saved text can only be the candidate.
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp.jcf"), candidate));
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp1.jcf"), candidate));
    // One committed and one candidate row in the gropus family tell which side the save wrote.
    db.run("INSERT INTO gropus_pmt VALUES (1, 'committed', 'p', 1)");
    db.run("INSERT INTO gropus_temp VALUES (2, 'candidate', 'p', 1)");

    save_check(sim, "save mylab");
    EXPECT_EQ(sim.statement.cmd_output, "");
    EXPECT_TRUE(sim.config.config_changed);
    // Both files begin with one stamp of the save.
    auto text = read_lines(sim.file("config") / "mylab.jcf");
    auto tables = read_lines(sim.file("config") / "mylab.tbl");
    // take_set_stamp removes the leading stamp line and returns it. Equal stamps tie text and dump
    // to one save.
    const auto stamp = take_set_stamp(text);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(take_set_stamp(tables), stamp);
    EXPECT_EQ(text, candidate);
    const std::string dump = read_text(sim.file("config") / "mylab.tbl");
    // The candidate's rows, under the sections' usual names.
    EXPECT_EQ(dump.find("group_name : committed"), std::string::npos);
    // The candidate's row appears under the _pmt section name, with its index 2 first.
    EXPECT_NE(dump.find("<gropus_pmt>\r\nindex : 2\r\ngroup_name : candidate"), std::string::npos)
        << dump;
}

TEST_F(LoadSave, SaveCommandRefusals) {
    struct Case {
        const char* banner;
        const char* line;
        const char* answer;
    };
    // A missing or extra name, or the wrong banner, is not a command. Any name that climbs out,
    // goes into a subfolder or is "." or ".." cannot be saved.
    const Case cases[] = {
        {"[edit]", "save", "Command not found"},
        {"[edit]", "save a b", "Command not found"},
        {"[edit interfaces]", "save a", "Command not found"},
        {"[edit]", "save ../x", "Unable to save configuration"},
        {"[edit]", "save ../../x", "Unable to save configuration"},
        {"[edit]", "save sub/x", "Unable to save configuration"},
        {"[edit]", "save sub\\x", "Unable to save configuration"},
        {"[edit]", "save ..", "Unable to save configuration"},
        {"[edit]", "save .", "Unable to save configuration"},
    };
    // The folder around the program folder, where "save ../x" would land if it escaped.
    const fs::path parent = p.folder().parent_path();
    const auto outside = folder_listing(p.folder());
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(parent)) beside.push_back(e.path().string());
    std::sort(beside.begin(), beside.end());
    for (const Case& c : cases) {
        sim.prompt.edit_banner = c.banner;
        // Cleared per case, so a refusal is seen to leave the flag unset.
        sim.config.config_changed = false;
        sim.statement.cmd_output.clear();
        save_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line;
        EXPECT_FALSE(sim.config.config_changed) << c.line;
    }
    // Nothing was written anywhere: not in the program folder, not beside it.
    EXPECT_EQ(folder_listing(p.folder()), outside);
    EXPECT_FALSE(fs::exists(parent / "x.jcf"));
    EXPECT_FALSE(fs::exists(parent / "x.tbl"));

    // Without the config folder the save fails with a message and leaves nothing.
    fs::remove_all(sim.file("config"));
    sim.prompt.edit_banner = "[edit]";
    save_check(sim, "save y");
    EXPECT_EQ(sim.statement.cmd_output, "Unable to save configuration");
    EXPECT_FALSE(fs::exists(sim.file("y.jcf")));
}

TEST_F(LoadSave, LoadFindsWhatSaveWroteWithItsTablesThenLooksInTheProgramFolder) {
    // `save` writes config/mine.jcf and .tbl; `load` reads both back.
    db.run(
        "UPDATE interface_details_temp SET interface_ip = '10.0.12.1' WHERE dev_num = 1 "
        "AND interface_name = 'ge-0/0/0'");
    db.run(
        "INSERT INTO static_routes_temp (dest_ip, dest_mask, nexthop_ip, dev_num) "
        "VALUES ('10.9.0.0', '16', '10.0.12.2', 1)");
    const std::vector<std::string> families = {"interface_details_temp", "static_routes_temp"};
    const auto saved = test::snapshot(db, families);
    save_check(sim, "save mine");
    test::open_default_lab(sim);
    sim.statement.cmd_output.clear();
    // The load reads config/mine.jcf and its dump, bringing back the saved rows.
    load_check(sim, "load override mine");
    EXPECT_EQ(sim.statement.cmd_output, "load complete");
    EXPECT_EQ(test::snapshot(db, families), saved);

    // A text without its dump (an older file) loads its text alone; one in
    // the program folder loads when config/ has none of the name.
    test::open_default_lab(sim);
    // The default rows, which a text-only load must leave in place.
    const auto defaults = test::snapshot(db, families);
    auto text = read_lines(sim.file("jconfig_def.jcf"));
    text[3] = "          hostname = Old";
    // A text-only file in the program folder, not in config/.
    ASSERT_TRUE(write_lines(sim.file("older.jcf"), text));
    load_check(sim, "load override older");
    EXPECT_EQ(sim.statement.cmd_output, "load complete");
    EXPECT_EQ(read_lines(sim.file("jconfig_tmp.jcf")), text);
    EXPECT_EQ(test::snapshot(db, families), defaults);

    // A dump of another save beside the text is no part of it: the text loads alone.
    fs::copy_file(sim.file("config") / "mine.tbl", sim.file("older.tbl"));
    ASSERT_TRUE(write_lines(sim.file("older.jcf"), [&] {
        auto stamped = text;
        stamped.insert(stamped.begin(), "<set-stamp another>");
        return stamped;
    }()));
    load_check(sim, "load override older");
    EXPECT_EQ(sim.statement.cmd_output, "load complete");
    EXPECT_EQ(test::snapshot(db, families), defaults);

    // config/ comes first.
    ASSERT_TRUE(write_lines(sim.file("mine.jcf"), text));
    load_check(sim, "load override mine");
    EXPECT_EQ(test::snapshot(db, families), saved);
}

// `load` reads the dump's stamp before it reads the dump whole: a dump that
// another save puts in its place between the two reads is of that other
// save, and no part of the text's.
TEST_F(LoadSave, LoadTakesNoDumpReplacedByAnotherSaveMidWay) {
    const std::vector<std::string> families = {"interface_details_temp"};
    // Sets R1's ge-0/0/0 address through a bound parameter.
    const auto address = [&](const char* ip) {
        db.run("UPDATE interface_details_temp SET interface_ip = ? WHERE dev_num = 1 AND "
               "interface_name = 'ge-0/0/0'",
               std::string(ip));
    };
    // Two saves that differ only in that address.
    address("10.0.12.1");
    save_check(sim, "save mine");
    address("10.0.99.1");
    save_check(sim, "save other");
    test::open_default_lab(sim);
    const auto defaults = test::snapshot(db, families);
    const fs::path tables = sim.file("config") / "mine.tbl";
    // The text, the dump's first lines, then the dump whole.
    std::vector<fs::path> read;
    // Set with 3, matching the third of the reads listed above. The hook records the file it fires
    // on and overwrites mine.tbl with other.tbl.
    set_read_hook(3, [&](const fs::path& file) {
        read.push_back(file);
        fs::copy_file(sim.file("config") / "other.tbl", tables,
                      fs::copy_options::overwrite_existing);
    });
    sim.statement.cmd_output.clear();
    load_check(sim, "load override mine");
    // Cleared before the assertions, so a failed ASSERT cannot leave the hook set for other tests.
    set_read_hook(0, {});
    // The hook fired once, on mine.tbl.
    ASSERT_EQ(read, std::vector<fs::path>{tables});
    EXPECT_EQ(sim.statement.cmd_output, "load complete");
    // The swapped dump is of another save, so the text loads alone and the default rows stay.
    EXPECT_EQ(test::snapshot(db, families), defaults);
}

}  // namespace
}  // namespace trallis
