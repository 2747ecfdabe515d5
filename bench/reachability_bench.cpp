// Times one ping, traceroute and telnet line, by address and by host name,
// through the console on a ring of six routers whose every interface is
// addressed, with RIP on half the ring's links and OSPF on the other half,
// and prints the median time of each line (the Enter key that runs it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/console_keys.h"
#include "cli/simulator_session.h"
#include "support/network_fixture.h"
#include "support/test_program.h"

using namespace trallis;

namespace {

constexpr int kDevices = 6;
constexpr int kRuns = 101;

std::string name(int d) { return "R" + std::to_string(d); }

// Ri ge-0/0/0 10.0.i.1 -- 10.0.i.2 ge-0/0/1 R(i+1), round the ring; every
// router has a LAN port 10.i.0.1. Odd links run OSPF (area 0), even links
// RIP (group G exporting rip routes); LAN ports are OSPF interfaces.
void build_ring(Simulation& sim) {
    test::NetworkFixture f;
    for (int d = 1; d <= kDevices; ++d) f.device(name(d));
    for (int d = 1; d <= kDevices; ++d) {
        const std::string link = "10.0." + std::to_string(d) + ".";
        const int next = d % kDevices + 1;
        f.port(name(d), "ge-0/0/0", link + "1");
        f.port(name(next), "ge-0/0/1", link + "2");
        f.cable(name(d), "ge-0/0/0", name(next), "ge-0/0/1");
        for (const std::string& dev : {name(d), name(next)}) {
            InterfaceRow& r = f.at(dev, dev == name(d) ? "ge-0/0/0" : "ge-0/0/1");
            r.interface_protocol = d % 2 ? "o" : "r";
            r.interface_group = "G";
        }
    }
    for (int d = 1; d <= kDevices; ++d) {
        InterfaceRow& lan = f.port(name(d), "ge-0/0/2", "10." + std::to_string(d) + ".0.1");
        lan.interface_protocol = "o";
        lan.interface_group = "G";
    }
    f.write(sim.db);
    for (int d = 1; d <= kDevices; ++d) {
        sim.network.dev_list[static_cast<std::size_t>(d - 1)] = {name(d), name(d)};
        sim.db.run("INSERT INTO gropus_pmt VALUES (?, 'G', 'EXP', ?)", d, d);
        sim.db.run("INSERT INTO from_matchconditions_pmt (\"index\", policy_name, term_name, protocol, dev_num) "
                   "VALUES (?, 'EXP', 't', 'rip', ?)", d, d);
        sim.db.run("INSERT INTO then_actions_pmt VALUES (?, 'EXP', 't', 'accept', ?)", d, d);
        sim.db.run("INSERT INTO area_pmt VALUES (?, 0, ?, 1, 'D')", d, d);
        int index = 0;
        for (const char* iface : {"ge-0/0/0", "ge-0/0/1", "ge-0/0/2"})
            sim.db.run("INSERT INTO ospf_interfaces_pmt VALUES (?, ?, ?)", d * 10 + index++, iface, d);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timing {
    double median_ms;
    std::string answer;  // the first line the console answered
};

// The median time of the Enter key that runs `line` on R1; the progress that
// follows (reply, dots, `quit` back) is run outside the timing.
Timing time_line(Console& console, Simulation& sim, const std::string& line) {
    std::vector<double> ms;
    std::string answer;
    for (int i = 0; i < kRuns; ++i) {
        console.type(line);
        const std::size_t before = console.text().size() + 2;
        const auto start = std::chrono::steady_clock::now();
        console.key_press(kKeyEnter);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        answer = console.text().substr(before, console.text().find('\r', before) - before);
        for (int t = 0; t < 7 && (sim.progress.ping_running || sim.progress.telnet_connecting); ++t) console.progress_tick();
        if (sim.telnet.telnet_active) {
            console.type("quit");
            console.key_press(kKeyEnter);
        }
    }
    return {median(ms), answer};
}

}  // namespace

int main() {
    test::TestProgram program;
    Simulation& sim = program.sim();
    open_simulator(sim);
    build_ring(sim);
    Console console(sim);
    console.key_press(kKeyEnter);

    const char* lines[] = {"ping 10.4.0.1", "ping R4", "traceroute 10.4.0.1", "traceroute R4",
                           "telnet 10.4.0.1", "telnet R4", "ping 10.9.9.9", "traceroute R9"};
    for (const char* line : lines) {
        const Timing t = time_line(console, sim, line);
        std::printf("%-20s median %6.3f ms   %s\n", line, t.median_ms, t.answer.c_str());
    }
    return 0;
}
