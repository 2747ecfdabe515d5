// Times the spanning-tree computations on six switches of 24 ports each,
// cabled in a ring (ports 0 and 1 to the neighbours, the other 22 to PCs that
// are not in the network), and prints the median of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "simulation/simulation.h"
#include "support/test_program.h"
#include "switching/spanning_tree.h"

namespace {

using trallis::Simulation;

constexpr int kSwitches = 6;
constexpr int kPorts = 24;

std::string port(int p) { return "ge-0/0/" + std::to_string(p); }
// Wraps around the ring: name(1) is SW1, name(0) is SW6 and name(7) is SW1, so d - 1 and d + 1
// always name a neighbour in the ring.
std::string name(int d) { return "SW" + std::to_string((d + kSwitches - 1) % kSwitches + 1); }

void build_ring(Simulation& sim) {
    auto& db = sim.db;
    for (int d = 1; d <= kSwitches; ++d) {
        db.run("INSERT INTO dev_names VALUES (?, ?)", d, name(d));
        db.run("INSERT INTO stp_details_pmt (dev_num, dev_name) VALUES (?, ?)", d, name(d));
        db.run("INSERT INTO vstp_details_pmt (dev_num, dev_name, vlan_id, vlan_name) VALUES (?, ?, 10, 'v')", d,
               name(d));
        db.run("INSERT INTO switch_macaddr VALUES (?, ?)", "00A0.c914.a" + std::to_string(d) + "b" + std::to_string(d),
               name(d));
        for (int p = 0; p < kPorts; ++p) {
            // Port 0 leads to the previous switch's ge-0/0/1 and port 1 to the next switch's
            // ge-0/0/0. Each cable thus reads the same from both ends: SW1 ge-0/0/1 goes to SW2
            // ge-0/0/0, and SW2 ge-0/0/0 goes back to SW1 ge-0/0/1.
            const std::string far = p == 0 ? name(d - 1) : p == 1 ? name(d + 1) : "PC" + std::to_string(d) + "-" + std::to_string(p);
            const std::string far_port = p == 0 ? port(1) : p == 1 ? port(0) : "Ethernet0";
            db.run("INSERT INTO interface_details_pmt (interface_name, next_dev, next_interface_name, dev_num) "
                   "VALUES (?, ?, ?, ?)",
                   port(p), far, far_port, d);
        }
    }
}

// Calls `f` `runs` times and returns the middle of the sorted times; `runs` must be at least one.
template <typename F>
double median_ms(F f, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    trallis::test::TestProgram program;
    Simulation& sim = program.sim();
    build_ring(sim);
    // The computations run with SW1 as the current device.
    sim.device.cur_devname = name(1);
    const double stp = median_ms([&] { trallis::compute_stp_topology(sim); }, 200);
    // VLAN 10 is the id every switch's VSTP row was given in `build_ring`.
    const double vstp = median_ms([&] { trallis::refresh_vstp_topology(sim, 10); }, 200);
    std::printf("six 24-port switches in a ring, median of 200 runs\n");
    std::printf("  compute_stp_topology        %8.3f ms (bound 10 ms)\n", stp);
    std::printf("  refresh_vstp_topology       %8.3f ms (bound 10 ms)\n", vstp);
    return 0;
}
