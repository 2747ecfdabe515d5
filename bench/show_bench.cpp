// Times every show output on a network of N switches and routers (N devices,
// P ports each, V VLANs, H history lines) at two sizes, and on the six 24-port
// switches with 100 VLANs each of tests/transcripts/exports/six_switches.jcf
// (loaded as Load Config loads it, 1,000 history lines), and prints the
// median time per output beside the bound on the six switches. The larger
// generated size is the biggest network the simulator loads: six devices, 24
// ports each, 100 VLANs, 1,000 history lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "store/load_save.h"
#include "show_output/show_dispatch.h"
#include "simulation/simulation.h"
#include "support/test_program.h"

namespace {

using trallis::DeviceKind;
using trallis::Simulation;

// Sizes of a generated network: `build_network` makes `devices` devices of `ports` ports each,
// with `vlans` VLANs on every device, and `add_history` adds `history` lines.
struct Size {
    int devices, ports, vlans, history;
};

// Pushes to both history lists in step, so each command keeps its time at the same index; every
// entry is the same line and the same time.
void add_history(Simulation& sim, int lines) {
    for (int h = 0; h < lines; ++h) {
        sim.history.hist_cmds.push_back("show interfaces terse");
        sim.history.hist_times.push_back("10:00:00");
    }
}

// For example, port(3) is "ge-0/0/3"; the same names go into the database rows and the
// configuration text, so the two agree.
std::string port(int p) { return "ge-0/0/" + std::to_string(p); }

// Device 1 is a router, the others switches; every device's ports are cabled
// to the next device's, and every switch carries every VLAN.
void build_network(Simulation& sim, const Size& s) {
    auto& db = sim.db;
    std::vector<std::string> text;
    for (int d = 1; d <= s.devices; ++d) {
        // Device 1 is named "R1" and the others "SW2", "SW3" and so on, so the names carry the
        // device number.
        const std::string name = (d == 1 ? "R" : "SW") + std::to_string(d);
        db.run("INSERT INTO dev_names VALUES (?, ?)", d, name);
        db.run("INSERT INTO devmodel_info VALUES (?, ?, ?)", d, name, d == 1 ? "M10i" : "EX3200-24P");
        db.run("INSERT INTO switch_macaddr VALUES (?, ?)", "00:1f:12:00:00:0" + std::to_string(d), name);
        // Each device's configuration is a Begin/End block, indented five spaces per level; the
        // text of all devices is gathered here and written once after the loop.
        text.push_back("Begin " + name);
        text.push_back("     Begin system");
        text.push_back("          hostname = " + name);
        text.push_back("     End");
        text.push_back("     Begin interfaces");
        for (int p = 0; p < s.ports; ++p) {
            const std::string ip = "10." + std::to_string(d) + "." + std::to_string(p) + ".1";
            // A port is cabled to the port of the same number on device d + 1; the last device's
            // ports name "UA" instead.
            const std::string far = d < s.devices ? "SW" + std::to_string(d + 1) : "UA";
            // The row also records the far end's address, 10.(d+1).p.1, and alternates "o" on odd
            // ports with "r" on even ones.
            db.run("INSERT INTO interface_details_pmt VALUES (?, ?, 1, '24', ?, ?, ?, '24', 'UA', ?, ?)",
                   port(p), ip, far, port(p), "10." + std::to_string(d + 1) + "." + std::to_string(p) + ".1",
                   p % 2 ? "o" : "r", d);
            db.run("INSERT INTO poe_details_pmt (int_name, int_status, dev_num) VALUES (?, 1, ?)", port(p), d);
            // One external BGP neighbour per port, with peer AS 100, 101, 102 in turn and address
            // 10.9.p.2.
            db.run("INSERT INTO BGP_negdetails_pmt (group_name, type_name, peer_as, peer_address, dev_num) "
                   "VALUES ('G', 'external', ?, ?, ?)", 100 + p % 3, "10.9." + std::to_string(p) + ".2", d);
            text.push_back("          Begin " + port(p));
            text.push_back("               speed = 100m");
            text.push_back("               Begin unit 0");
            text.push_back("                    Begin family inet");
            text.push_back("                         address = " + ip + "/24");
            text.push_back("                    End");
            text.push_back("               End");
            text.push_back("          End");
        }
        text.push_back("          Begin me0");
        text.push_back("          End");
        text.push_back("     End");
        text.push_back("     Begin protocols");
        text.push_back("          Begin bgp");
        text.push_back("          End");
        text.push_back("     End");
        text.push_back("End");
        // The area row's index equals the device number.
        db.run("INSERT INTO area_pmt (\"index\", area_num, dev_num) VALUES (?, 0, ?)", d, d);
        // Only odd ports run OSPF: with 12 ports that is ge-0/0/1, 3, 5, 7, 9 and 11.
        for (int p = 1; p < s.ports; p += 2)
            db.run("INSERT INTO ospf_interfaces_pmt VALUES (0, ?, ?)", port(p), d);
        db.run("INSERT INTO BGP_details_pmt (as_number, dev_num) VALUES (65000, ?)", d);
        // VLAN v gets id v + 1 and name "v<v>", so v = 1 is id 2, named v1.
        for (int v = 1; v <= s.vlans; ++v) {
            const std::string vlan = "v" + std::to_string(v);
            db.run("INSERT INTO vlan_details_pmt (vlan_id, vlan_name, logical_interface_number, "
                   "address, dev_ref) VALUES (?, ?, ?, '10.200.0.1/24', ?)", v + 1, vlan, v, d);
            // Member ports wrap: with 12 ports and 50 VLANs, VLANs 12, 24, 36 and 48 all land on
            // ge-0/0/0.
            db.run("INSERT INTO vlan_interfacedet_pmt VALUES (?, ?, ?)", port(v % s.ports), vlan, d);
            db.run("INSERT INTO vstp_details_pmt (dev_num, dev_name, vlan_id, vlan_name) VALUES (?, ?, ?, ?)",
                   d, name, v + 1, vlan);
        }
    }
    // Both files get the same text; on a failed write the program exits, so nothing is timed on a
    // half-built network.
    for (const char* name : {"jconfig_pmt.jcf", "jconfig_tmp.jcf"})
        if (!trallis::write_lines(sim.file(name), text)) {
            std::fprintf(stderr, "show_bench: cannot write %s\n", name);
            std::exit(1);
        }
    add_history(sim, s.history);
}

// Runs the command `rounds` times and returns the middle of the sorted times. With 101 rounds that
// is index 50, the true median; `rounds` must be at least one.
double median_ms(Simulation& sim, const std::string& command, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        trallis::show_cmd(sim, command);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Two outputs in turn, so that show_op.txt is replaced at every call.
double median_alternating_ms(Simulation& sim, const std::string& a, const std::string& b, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        trallis::show_cmd(sim, i % 2 ? b : a);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Command {
    const char* text;
    DeviceKind kind;  // the device it runs on: the router or a switch
};

// The median of every command, then of two outputs in turn. A command for
// routers runs on `router` (on `a_switch` when there is none), one for
// switches on `a_switch`.
std::vector<double> time_commands(Simulation& sim, const std::vector<Command>& commands,
                                  const std::string& router, const std::string& a_switch) {
    std::vector<double> row;
    for (const Command& c : commands) {
        // A router command falls back to the switch when `router` is empty, so on the six-switch
        // network every command runs on the switch.
        const bool on_router = c.kind == DeviceKind::Router && !router.empty();
        // The name, type and model are all set before each command, so each output sees one
        // consistent current device.
        sim.device.cur_devname = sim.device.cur_hostname = on_router ? router : a_switch;
        sim.device.dev_type = on_router ? DeviceKind::Router : DeviceKind::Switch;
        sim.device.dev_model = on_router ? "M10i" : "EX3200-24P";
        row.push_back(median_ms(sim, c.text, 101));
    }
    // The returned row has one entry per command, plus a last one for the alternating pair.
    sim.device.cur_devname = sim.device.cur_hostname = router.empty() ? a_switch : router;
    row.push_back(median_alternating_ms(sim, "show interfaces terse", "show rip neighbor", 101));
    return row;
}

}  // namespace

int main() {
    // The second size equals the six-switch network's shape, so columns two and three compare
    // generated and loaded data of the same size.
    const Size sizes[] = {{3, 12, 50, 500}, {6, 24, 100, 1000}};
    constexpr DeviceKind kRouter = DeviceKind::Router;
    constexpr DeviceKind kSwitch = DeviceKind::Switch;
    const std::vector<Command> commands = {
        {"show version", kRouter}, {"show cli history", kRouter},
        {"show system users", kRouter}, {"show chassis hardware", kRouter},
        {"show interfaces terse", kRouter}, {"show interfaces brief", kRouter},
        {"show interfaces ge-0/0/1", kRouter}, {"show ospf interface", kRouter},
        {"show ospf neighbor", kRouter}, {"show ospf database", kRouter},
        {"show rip neighbor", kRouter}, {"show bgp group", kRouter},
        {"show bgp summary", kRouter}, {"show bgp neighbor", kRouter},
        {"show configuration", kRouter}, {"show chassis pic pic-slot 0 fpc-slot 0", kRouter},
        {"show vlans", kSwitch}, {"show ethernet-switching interfaces", kSwitch},
        {"show poe interface", kSwitch}, {"show interfaces ge-0/0/3", kSwitch},
        {"show spanning-tree interface", kSwitch}, {"show spanning-tree interface detail", kSwitch},
        {"show configuration", kSwitch},
    };
    // Row 0 holds the smaller network, row 1 the larger and row 2 the six switches; `row` below
    // reads them at those indexes.
    std::vector<std::vector<double>> results;
    for (const Size& s : sizes) {
        // A fresh program for each size keeps the networks from mixing in one database.
        trallis::test::TestProgram program;
        Simulation& sim = program.sim();
        build_network(sim, s);
        results.push_back(time_commands(sim, commands, "R1", "SW2"));
    }
    {
        // The six switches, every command on the first of them.
        trallis::test::TestProgram program;
        Simulation& sim = program.sim();
        const auto network = std::filesystem::path(TRALLIS_SOURCE_DIR) /
                             "tests/transcripts/exports/six_switches.jcf";
        // If the load is refused, the program exits before timing anything.
        if (trallis::load_network(sim, network, trallis::NetworkSource::saved_config).refused()) {
            std::fprintf(stderr, "show_bench: cannot load %s\n", network.c_str());
            return 1;
        }
        add_history(sim, 1000);
        // An empty router name runs every command, router ones included, on SW1.
        results.push_back(time_commands(sim, commands, "", "SW1"));
    }
    std::printf("median per output in ms (devices/ports/VLANs/history lines; "
                "six switches: SW1 for every command)\n");
    std::printf("%-42s %14s %14s %14s %8s\n", "", "3/12/50/500", "6/24/100/1000", "six switches", "bound");
    // Every row prints the same bound, "< 5".
    auto row = [&](const std::string& name, std::size_t i) {
        std::printf("%-42s %14.3f %14.3f %14.3f %8s\n", name.c_str(), results[0][i], results[1][i],
                    results[2][i], "< 5");
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const bool on_switch = commands[i].kind == DeviceKind::Switch;
        row(std::string(commands[i].text) + (on_switch ? " (switch)" : ""), i);
    }
    // A repeated output leaves show_op.txt alone; this line replaces it each time.
    row("terse and rip neighbor in turn (file replaced)", commands.size());
    // The slowest figure covers the alternating entry as well as each command.
    double slowest = 0;
    for (double v : results[2]) slowest = std::max(slowest, v);
    std::printf("slowest on the six switches: %.3f ms (bound 5)\n", slowest);
    return 0;
}
