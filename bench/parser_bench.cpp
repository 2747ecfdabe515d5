// Times statements through statementpath_check against a grammar of the
// shape of the shipped one (eight-level interface statements, values checked
// against the tables, a variable written into the candidate text) and prints
// the time per statement; then times the routing statements, each reaching
// its writer through the shipped grammar and the dispatch, and prints the
// median of each.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <time.h>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/statement_parser.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace {

const char* kGrammar = R"(
[router switch cm]
system next : System parameters
    host-name next leaf same : Host name
        <host-name> leaf vars=hostname : Name
interfaces next : Interfaces
    <interface-name> next : Interface
        description next leaf same : Description
            <text> leaf vars=description : Text
        unit next same : Logical unit
            <logical_unit_number> next : Unit number
                family next same : Protocol family
                    inet next : IPv4
                        address next leaf same : Address
                            <address> leaf vars=address : Address and prefix
[router switch om]
show next : Show information
    interfaces next : Interfaces
        terse : Terse
        end_cmd : carriage return
)";

struct Line {
    std::string mode;
    std::string text;
};

// One routing statement, typed `rounds` times; `line(i)` gives round i's text.
struct RoutingCase {
    const char* name;
    std::string (*line)(int i);
};

std::string n(int i) { return std::to_string(i % 200 + 20); }

const RoutingCase kRoutingCases[] = {
    {"ip_add", [](int i) { return "set interfaces ge-0/0/1 unit 0 family inet address 10.1." + n(i) + ".1/24"; }},
    {"ip_add (its present address again)", [](int) { return std::string("set interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24"); }},
    {"ip_add refused (duplicate)", [](int) { return std::string("set interfaces ge-0/0/1 unit 0 family inet address 10.0.0.2/24"); }},
    {"int_det_mod", [](int) { return std::string("set interfaces fe-0/2/0 disable"); }},
    {"staticroute_add", [](int i) { return "set routing-options static route 10.7." + n(i) + ".0/24 next-hop 10.0.0.2"; }},
    {"add_export_policy", [](int i) { return "set protocols rip group G1 export [ p" + n(i) + " q ]"; }},
    {"add_import_policy + add_group_name", [](int i) { return "set protocols rip group G1 neighbor ge-0/0/0 import p" + n(i); }},
    {"add_from_match_cond", [](int) { return std::string("set policy-options policy-statement P1 term T1 from protocol rip"); }},
    {"add_then_action", [](int i) { return std::string("set policy-options policy-statement P1 term T1 then ") + (i % 2 ? "accept" : "reject"); }},
    {"set_routing_options_bgp_identity", [](int i) { return "set routing-options autonomous-system " + n(i); }},
    {"set_bgp_group_parameter", [](int i) { return "set protocols bgp group G" + n(i) + " type internal"; }},
    {"insert_ospf_interfaces (moving areas)", [](int i) { return "set protocols ospf area " + std::to_string(i % 2 + 1) + " interface ge-0/0/1"; }},
    {"insert_ospf_neighbors", [](int i) { return "set protocols ospf area 1 interface ge-0/0/1 neighbor 10.9.0." + n(i); }},
    {"CreateStubArea", [](int i) { return std::string("set protocols ospf area 5 stub") + (i % 2 ? " no-summaries" : ""); }},
    {"CreateStubArea refused (area 0)", [](int) { return std::string("set protocols ospf area 0 stub"); }},
    {"CreateVirtualLink", [](int) { return std::string("set protocols ospf area 0 virtual-link neighbor-id 10.0.0.2 transit-area 1"); }},
};

// Processor time of this thread in milliseconds: on a busy machine the wall
// clock counts the waits for a core too.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The routing statements on the default lab, R1 ge-0/0/0 and R2 ge-0/0/0
// addressed, through the shipped grammar. A statement that rewrites a line of
// the candidate text (a new address, route or AS number) also pays for the
// text files' scratch copy and rename; one that writes the same value again,
// or no text variable, shows the walk, the dispatch and the writer alone.
void routing_statements() {
    using namespace trallis;
    test::TestProgram program;
    Simulation& sim = program.sim();
    test::open_device(sim, "R1", 1, "M10i");
    auto set_on = [&](const char* device, const std::string& line) {
        sim.cur_devname = sim.cur_hostname = device;
        sim.cmd_output.clear();
        return statementpath_check(sim, line);
    };
    set_on("R2", "set interfaces ge-0/0/0 unit 0 family inet address 10.0.0.2/24");
    set_on("R1", "set interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24");
    set_on("R1", "set routing-options autonomous-system 65000");
    set_on("R1", "set protocols ospf area 0 interface ge-0/0/0");

    const int rounds = 300;
    std::printf("\nrouting statements through the shipped grammar, median of %d each:\n", rounds);
    for (const RoutingCase& c : kRoutingCases) {
        std::vector<double> wall;
        std::vector<double> cpu;
        int accepted = 0;
        for (int i = 0; i < rounds; ++i) {
            const std::string line = c.line(i);
            const double cpu_start = thread_cpu_ms();
            const auto start = std::chrono::steady_clock::now();
            if (set_on("R1", line)) ++accepted;
            const auto elapsed = std::chrono::steady_clock::now() - start;
            cpu.push_back(thread_cpu_ms() - cpu_start);
            wall.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        }
        std::printf("  %-38s %7.3f ms wall clock %7.3f ms processor  (%d of %d accepted)\n",
                    c.name, median(wall), median(cpu), accepted, rounds);
    }
}

}  // namespace

int main() {
    using namespace trallis;
    test::TestProgram program;
    test::load_fixture_grammar(program.db(), kGrammar);
    Simulation& sim = program.sim();
    test::open_device(sim, "R1", 1, "M10i");

    // Each round writes new values, so every accepted statement rewrites the text.
    auto round_lines = [](int i) {
        const std::string n = std::to_string(i % 250);
        return std::vector<Line>{
            {"cm", "set interfaces ge-0/0/0 unit 0 family inet address 10.0." + n + ".1/24"},
            {"cm", "set interfaces so-0/1/0 description uplink" + n},
            {"cm", "set system host-name R" + n},
            {"om", "show interfaces terse"},
            {"cm", "set interfaces ge-0/0/9 unit 0 family inet address 10.0.0.1/24"},  // refused
        };
    };
    const int rounds = 400;
    const std::size_t per_round = round_lines(0).size();
    int accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < rounds; ++i)
        for (const Line& l : round_lines(i)) {
            sim.cli_mode = l.mode;
            if (statementpath_check(sim, l.text)) ++accepted;
        }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const double total_ms = std::chrono::duration<double, std::milli>(elapsed).count();
    const int statements = rounds * static_cast<int>(per_round);
    std::printf("statementpath_check: %d statements (%d accepted): %.3f ms per statement "
                "(wall clock), %.3f ms per statement (processor time)\n",
                statements, accepted, total_ms / statements, cpu_ms / statements);
    routing_statements();
    return 0;
}
