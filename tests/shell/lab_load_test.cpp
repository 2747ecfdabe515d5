/*
 * Loads real labs through the shipped manual index and checks the simulator state after each load.
 * It also checks that every refused load leaves the tables, configuration texts and network fields
 * unchanged, and how an unreadable index reports its kind of failure. Further tests cover how lab
 * paths stay inside the program folder and how a console device is picked from a hot spot, a typed
 * name or a designer position. The Labs fixture opens the simulator on a fresh TestProgram for
 * each test and exposes that program's sim and db as references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <string>
#include <vector>

#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "shell/device_pick.h"
#include "shell/hotspots.h"
#include "shell/lab_index.h"
#include "shell/lab_load.h"
#include "shell/manual_destinations.h"
#include "store/load_save.h"
#include "store/store_fixture.h"
#include "store/table_families.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// Table names are read from sqlite_master in name order, so a snapshot taken before the loads
// covers every table the database holds at that moment.
std::vector<std::string> every_table(Database& db) {
    std::vector<std::string> out;
    for (const DbRow& r : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        out.push_back(r.text(std::size_t{0}));
    return out;
}

// program is declared before sim and db; members are initialised in declaration order, so the two
// references bind to a program that is already built.
class Labs : public ::testing::Test {
protected:
    // open_simulator reports problems as text, so an empty string is the success case; ASSERT
    // stops the test before the body runs on a half-opened simulator.
    void SetUp() override { ASSERT_EQ(open_simulator(sim), ""); }

    // Keying by file name makes a failed comparison show which of the three configuration files
    // changed.
    std::map<std::string, std::string> texts() {
        std::map<std::string, std::string> out;
        for (const char* f : {"jconfig_pmt.jcf", "jconfig_tmp.jcf", "jconfig_tmp1.jcf"})
            out[f] = read_text(sim.file(f));
        return out;
    }

    // Adds an entry to the shipped loadlabs.txt of this test's folder.
    void add_lab(const std::string& title, const std::string& path) {
        // New entries go after the shipped ones, and lab_config_path takes the first matching
        // title, so each added title must not already appear in the file.
        auto lines = read_lines(sim.file("loadlabs.txt"));
        lines.push_back("labname = " + title);
        lines.push_back("labpath = " + path);
        ASSERT_TRUE(write_lines(sim.file("loadlabs.txt"), lines));
    }

    test::TestProgram program;
    Simulation& sim = program.sim();
    Database& db = program.db();
};

TEST_F(Labs, EveryLabOfTheManualLoadsAndItsDiagramNamesItsDevices) {
    // The manual index is read from the program folder of the test program.
    const auto manual_index = read_lines(sim.file(std::string(kLabManualIndex)));
    const auto tree = read_lab_tree(manual_index);
    // Every section of the index is in the tree.
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(std::count_if(
                               manual_index.begin(), manual_index.end(),
                               [](const std::string& line) { return trim(line) == "[section]"; })));
    for (const LabSection& section : tree) {
        EXPECT_NE(lab_section_destination(section.title), "") << section.title;
        ASSERT_FALSE(section.labs.empty()) << section.title;
        for (const std::string& lab : section.labs) {
            EXPECT_NE(topic_destination(manual_index, lab), "") << lab;
            // The prompt is put into configuration mode with a banner before each load, so the
            // checks after the load prove that load_lab resets the prompt to operational mode and
            // clears the banner.
            sim.prompt.cli_mode = CliMode::Configuration;
            sim.prompt.edit_banner = "[edit interfaces]";
            sim.prompt.prompt_char = "#";
            const ActionResult r = load_lab(sim, lab);
            ASSERT_FALSE(r.refused()) << lab << ": " << r.message << " (" << r.reason << ")";
            EXPECT_EQ(r.message, "Lab has been loaded successfully to the simulator");

            // At most six devices per lab. The prompt must name the first device of dev_list, and
            // stp_details_temp must hold one row per device.
            const auto devices = test::table_rows(db, "dev_names");
            ASSERT_LE(devices.size(), 6u) << lab;
            const std::string first = sim.network.dev_list[0][0];
            EXPECT_EQ(sim.prompt.cli_prompt, "user@" + first + ">") << lab;
            EXPECT_EQ(sim.prompt.cli_mode, CliMode::Operational);
            EXPECT_EQ(sim.prompt.edit_banner, "");
            EXPECT_FALSE(sim.network.diagram_by_hosts);
            EXPECT_NE(sim.network.net_description, "") << lab;
            EXPECT_EQ(test::table_rows(db, "stp_details_temp").size(), devices.size()) << lab;
            EXPECT_TRUE(fs::is_regular_file(sim.network.net_picture_path))
                << sim.network.net_picture_path;

            // Each device has exactly one hot spot, and each hot spot a device.
            const auto dump = read_lines(sim.network.net_table_path);
            // Multisets keep counts, so a device with two hot spots, or a hot spot naming a device
            // twice, makes the two sides differ.
            std::multiset<std::string> spotted;
            for (const HotSpot& s : read_hotspots(dump)) spotted.insert(hotspot_device(dump, s.number));
            std::multiset<std::string> names;
            for (const DbRow& d : db.query("SELECT dev_name FROM dev_names")) names.insert(d.text(std::size_t{0}));
            EXPECT_EQ(spotted, names) << lab;
        }
    }
}

TEST_F(Labs, FailedLabLoadsChangeNothing) {
    const fs::path labs = sim.file("labs");
    // The bad labs: broken.jcf sits beside a dump with an unknown section tag, notable.jcf has no
    // dump beside it, missing.jcf has no text, one entry has an empty path, and one climbs out of
    // the program folder.
    ASSERT_TRUE(copy_text_file(labs / "router_chain.jcf", labs / "broken.jcf"));
    ASSERT_TRUE(write_text(labs / "broken.tbl", "<dev_names>\r\ndev_num : 1\r\n<unknown>\r\n"));
    ASSERT_TRUE(copy_text_file(labs / "router_chain.jcf", labs / "notable.jcf"));
    add_lab("Broken dump", "\\labs\\broken.jcf");
    add_lab("No dump", "\\labs\\notable.jcf");
    add_lab("No text", "\\labs\\missing.jcf");
    add_lab("No path", "");
    // A whole lab beside the program folder, reached by "..".
    test::TempDir outside;
    for (const char* ext : {".jcf", ".tbl", ".jpg"})
        fs::copy_file(labs / ("router_chain" + std::string(ext)), outside.path() / ("x" + std::string(ext)));
    // The files of the outside lab do exist, so its refusal can only come from the ".." steps in
    // the path.
    add_lab("Outside", "\\labs\\..\\..\\" + outside.path().filename().string() + "\\x.jcf");

    // A marker value for net_description, so that any overwrite by a failed load is visible.
    sim.network.net_description = "default";
    const auto tables = test::snapshot(db, every_table(db));
    const auto before = texts();
    const auto dev_list = sim.network.dev_list;
    const std::string picture = sim.network.net_picture_path;
    const std::string hot_spots = sim.network.net_table_path;
    // Every failure except the broken dump is reported with the same path message; the broken dump
    // gets as far as reading the dump and fails there.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Not a lab", "Not able to find the lab path"},
        {"lab 1: the command line", "Not able to find the lab path"},
        {"No text", "Not able to find the lab path"},
        {"No dump", "Not able to find the lab path"},
        {"No path", "Not able to find the lab path"},
        {"Outside", "Not able to find the lab path"},
        {"Broken dump", "Error while loading maximum five devices allowed"},
    };
    for (const auto& [title, message] : cases) {
        const ActionResult r = load_lab(sim, title);
        EXPECT_TRUE(r.refused()) << title;
        EXPECT_EQ(r.message, message) << title;
        // After each refused title, every table, configuration text and network field must still
        // match the values captured before the loop.
        for (const auto& [table, rows] : tables) EXPECT_EQ(test::table_rows(db, table), rows) << title << " " << table;
        EXPECT_EQ(texts(), before) << title;
        EXPECT_EQ(sim.network.dev_list, dev_list) << title;
        EXPECT_EQ(sim.network.net_description, "default") << title;
        EXPECT_EQ(sim.network.net_picture_path, picture) << title;
        EXPECT_EQ(sim.network.net_table_path, hot_spots) << title;
    }
}

// An index that cannot be read is told apart from one that is not there:
// the message stays, the kind and the system's words say why.
TEST_F(Labs, AnUnreadableLabIndexKeepsItsKind) {
    // The same title is asked for twice: with the index removed, and then with a folder in its
    // place. The message stays the same while kind and reason differ.
    const fs::path index = sim.file(std::string(kLabLoadIndex));
    const auto answer = [&] { return load_lab(sim, "Lab 3: Static routes along a chain"); };
    fs::remove(index);
    const ActionResult missing = answer();
    EXPECT_EQ(missing.message, "Not able to find the lab path");
    EXPECT_EQ(missing.kind, FailureKind::missing);
    fs::create_directory(index);
    const ActionResult folder = answer();
    EXPECT_EQ(folder.message, "Not able to find the lab path");
    EXPECT_EQ(folder.kind, FailureKind::system);
    // The expected wording comes from std::generic_category for EISDIR, so the test does not
    // depend on the platform's exact text.
    EXPECT_NE(folder.reason.find(std::generic_category().message(EISDIR)), std::string::npos)
        << folder.reason;
}

TEST_F(Labs, LabTextPath) {
    // A backslash or slash path is joined under the folder, and a leading separator is dropped, so
    // even "/etc/x.jcf" lands inside. Any ".." step gives an empty path, even one that would lead
    // back inside, and so does a path that is empty or only a separator.
    const fs::path folder = "/opt/trallis";
    EXPECT_EQ(lab_text_path(folder, "\\labs\\a.b.jcf"), folder / "labs" / "a.b.jcf");
    EXPECT_EQ(lab_text_path(folder, "labs/x.jcf"), folder / "labs" / "x.jcf");
    EXPECT_EQ(lab_text_path(folder, ""), fs::path());
    EXPECT_EQ(lab_text_path(folder, "\\"), fs::path());
    // Nothing leads out of the program folder.
    EXPECT_EQ(lab_text_path(folder, "/etc/x.jcf"), folder / "etc" / "x.jcf");
    EXPECT_EQ(lab_text_path(folder, "\\labs\\..\\labs\\x.jcf"), fs::path());
    EXPECT_EQ(lab_text_path(folder, "../x.jcf"), fs::path());
}

// The console pick changes these fields; a defaulted == lets one expectation compare them all
// together.
struct PickState {
    std::string devname, hostname, prompt;
    CliMode mode;
    std::string banner;
    bool operator==(const PickState&) const = default;
};

PickState state_of(const Simulation& sim) {
    return {sim.device.cur_devname, sim.device.cur_hostname, sim.prompt.cli_prompt,
            sim.prompt.cli_mode, sim.prompt.edit_banner};
}

TEST_F(Labs, PickOnTheDefaultNetwork) {
    // Configuration mode, a banner, a pending delete confirmation and an active telnet session are
    // set first, so the checks show that a successful pick resets every one of them.
    sim.prompt.cli_mode = CliMode::Configuration;
    sim.prompt.edit_banner = "[edit protocols]";
    sim.prompt.prompt_char = "#";
    sim.statement.delete_confirm_pending = true;
    sim.telnet.telnet_active = true;
    // R2's configured host name differs from its device name.
    sim.network.dev_list[1][1] = "Core2";

    // Hot spot 1 of the default network's picture is R2.
    const auto hot_spots = read_lines(sim.network.net_table_path);
    ASSERT_EQ(read_hotspots(hot_spots).size(), 3u);
    // dev_list[1][1] was set to Core2, so the prompt shows the host name while cur_devname keeps
    // the device name R2.
    auto text = select_console_device(sim, hotspot_device(hot_spots, 1));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "\r\nuser@Core2>");
    EXPECT_EQ(state_of(sim), (PickState{"R2", "Core2", "user@Core2>", CliMode::Operational, ""}));
    EXPECT_FALSE(sim.statement.delete_confirm_pending);
    EXPECT_FALSE(sim.telnet.telnet_active);
    EXPECT_EQ(sim.device.dev_type, DeviceKind::Router);

    // The device box may show a name in other letter case; unknown names and
    // host names that are not device names change nothing.
    ASSERT_TRUE(select_console_device(sim, "r3"));
    EXPECT_EQ(sim.device.cur_devname, "R3");
    const PickState before = state_of(sim);
    for (const char* name : {"Core2", "R9", ""}) {
        EXPECT_FALSE(select_console_device(sim, name)) << name;
        EXPECT_EQ(state_of(sim), before) << name;
    }

    // While a ping runs the console takes nothing.
    sim.progress.ping_running = true;
    EXPECT_FALSE(select_console_device(sim, "R1"));
    EXPECT_EQ(sim.device.cur_devname, "R3");
}

TEST_F(Labs, PickOnAnExportedNetworkByDesignerPosition) {
    const fs::path six = fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/six.jcf";
    // A designer export places devices by host position, so diagram_by_hosts is set and picks use
    // the hostnames table instead of hot spots.
    ASSERT_EQ(load_network(sim, six, NetworkSource::designer_export).message, "");
    ASSERT_TRUE(sim.network.diagram_by_hosts);
    const auto positions = db.query("SELECT hostname, xpos, ypos FROM hostnames ORDER BY rowid");
    ASSERT_EQ(positions.size(), 6u);
    const DbRow& last = positions.back();
    const int x = static_cast<int>(last.integer(std::size_t{1}));
    const int y = static_cast<int>(last.integer(std::size_t{2}));
    // The 30 x 30 box, edges included.
    EXPECT_EQ(device_at_position(db, x + 30, y + 30), last.text(std::size_t{0}));
    EXPECT_EQ(device_at_position(db, x, y), last.text(std::size_t{0}));
    EXPECT_EQ(device_at_position(db, x + 31, y), "");
    EXPECT_EQ(device_at_position(db, x, y - 1), "");

    // The centre of the last host's box picks SW6, and the pick also sets the device kind and
    // model from the loaded export.
    auto text = select_console_device(sim, device_at_position(db, x + 15, y + 15));
    ASSERT_TRUE(text);
    EXPECT_EQ(sim.device.cur_devname, "SW6");
    EXPECT_EQ(*text, "\r\nuser@SW6>");
    EXPECT_EQ(sim.device.dev_type, DeviceKind::Switch);
    EXPECT_EQ(sim.device.dev_model, "EX3200-24P");
}

}  // namespace
}  // namespace trallis
