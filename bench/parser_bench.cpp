// Times statements through statementpath_check against a grammar of the
// shape of the shipped one (eight-level interface statements, values checked
// against the tables, a variable written into the candidate text) and prints
// the time per statement; then times the routing statements, each reaching
// its writer through the shipped grammar and the dispatch, and prints the
// median of each. Last, `set` statements through the shipped grammar on the
// three routers of the default network and on the six 24-port switches with
// 100 VLANs each of tests/transcripts/exports/six_switches.jcf, each beside its
// bound and beside a floor: a bare loop that takes the statement's words, does
// one indexed lookup per word in the grammar tables and appends the word to a
// string, plus one crash-safe write (scratch file and rename) of the
// candidate text. With the argument "set", only the last part runs.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <time.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "cli/simulator_session.h"
#include "cli/statement_parser.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/config_text.h"
#include "store/load_save.h"
#include "set_statements.h"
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
    trallis::CliMode mode;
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
    test::open_device(sim, "R1", DeviceKind::Router, "M10i");
    auto set_on = [&](const char* device, const std::string& line) {
        sim.device.cur_devname = sim.device.cur_hostname = device;
        sim.statement.cmd_output.clear();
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

// ---- set statements beside the floor ----------------------------------------

// The floor of a statement: one indexed lookup per word (the rows under the
// word's parent, from the index on ref), the word appended to a string.
class Floor {
public:
    explicit Floor(const std::filesystem::path& database) {
        sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        for (int k = 1; k <= 10; ++k) {
            const std::string sql = "SELECT \"index\", command FROM commands" + std::to_string(k) +
                                    " WHERE ref = ?";
            sqlite3_prepare_v2(db_, sql.c_str(), -1, &lookups_[static_cast<std::size_t>(k - 1)],
                               nullptr);
        }
    }
    ~Floor() {
        for (sqlite3_stmt* s : lookups_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Walks the words after the verb; `kind` is the device kind of level 1.
    std::size_t statement(const std::string& line, trallis::DeviceKind kind) {
        out_.clear();
        std::int64_t parent = trallis::stored_device_kind(kind);
        const auto words = trallis::split_at_blanks(line);
        for (std::size_t k = 1; k < words.size() && k <= lookups_.size(); ++k) {
            sqlite3_stmt* s = lookups_[k - 1];
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, parent);
            std::int64_t next = parent;
            while (sqlite3_step(s) == SQLITE_ROW) {
                const auto* command = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                if (command && (command[0] == '<' || words[k].starts_with(command))) {
                    next = sqlite3_column_int64(s, 0);
                    if (command[0] != '<') break;
                }
            }
            parent = next;
            out_ += words[k];
            out_ += ' ';
        }
        return out_.size();
    }

private:
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, 10> lookups_{};
    std::string out_;
};

struct SetFigures {
    double statement_ms = 0;  // median of statementpath_check
    double floor_ms = 0;      // median of the floor's lookups
    double write_ms = 0;      // median of one crash-safe write of the candidate text
};

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

SetFigures time_sets(trallis::Simulation& sim, std::string (*line)(int), trallis::DeviceKind kind) {
    using namespace trallis;
    Floor floor(sim.file("junos_cmds.db"));
    const std::string candidate = read_text(sim.file(kCandidateText));
    const std::filesystem::path copy = sim.file("floor_copy.jcf");
    std::vector<double> statement, lookups, write;
    std::size_t sink = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string text = line(i);
        auto t0 = std::chrono::steady_clock::now();
        statementpath_check(sim, CliMode::Configuration, text);
        statement.push_back(ms_since(t0));
        t0 = std::chrono::steady_clock::now();
        sink += floor.statement(text, kind);
        lookups.push_back(ms_since(t0));
        const std::string bytes = candidate + text;  // new bytes every time
        t0 = std::chrono::steady_clock::now();
        if (!write_text(copy, bytes))
            std::fprintf(stderr, "parser_bench: cannot write %s\n", copy.c_str());
        write.push_back(ms_since(t0));
    }
    if (sink == 0) std::printf("(no words)\n");
    return {median(statement), median(lookups), median(write)};
}

void print_sets(const char* network, const SetFigures& f, const char* bound) {
    const double floor = f.floor_ms + f.write_ms;
    std::printf("  %-14s set %7.3f ms (bound %s)   floor %.3f ms + one write %.3f ms = %.3f ms   "
                "set / floor %.2f (bound 3)\n",
                network, f.statement_ms, bound, f.floor_ms, f.write_ms, floor,
                floor > 0 ? f.statement_ms / floor : 0);
}

void set_statements() {
    using namespace trallis;
    std::printf("\nset statements through the shipped grammar, median of 600, beside the floor:\n");
    {
        test::TestProgram program;
        Simulation& sim = program.sim();
        if (!open_simulator(sim).empty()) return;
        print_sets("three routers", time_sets(sim, bench::router_set_statement, DeviceKind::Router),
                   "0.5");
    }
    {
        test::TestProgram program;
        Simulation& sim = program.sim();
        const auto network = std::filesystem::path(TRALLIS_SOURCE_DIR) /
                             "tests/transcripts/exports/six_switches.jcf";
        if (!open_simulator(sim).empty() ||
            load_network(sim, network, NetworkSource::saved_config).refused()) {
            std::fprintf(stderr, "parser_bench: cannot load %s\n", network.c_str());
            return;
        }
        print_sets("six switches", time_sets(sim, bench::switch_set_statement, DeviceKind::Switch),
                   "1");
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trallis;
    // "parser_bench set" times the set statements beside the floor alone.
    if (argc > 1 && std::string_view(argv[1]) == "set") {
        set_statements();
        return 0;
    }
    test::TestProgram program;
    test::load_fixture_grammar(program.db(), kGrammar);
    Simulation& sim = program.sim();
    test::open_device(sim, "R1", DeviceKind::Router, "M10i");

    // Each round writes new values, so every accepted statement rewrites the text.
    constexpr CliMode kCm = CliMode::Configuration;
    auto round_lines = [](int i) {
        const std::string n = std::to_string(i % 250);
        return std::vector<Line>{
            {kCm, "set interfaces ge-0/0/0 unit 0 family inet address 10.0." + n + ".1/24"},
            {kCm, "set interfaces so-0/1/0 description uplink" + n},
            {kCm, "set system host-name R" + n},
            {CliMode::Operational, "show interfaces terse"},
            {kCm, "set interfaces ge-0/0/9 unit 0 family inet address 10.0.0.1/24"},  // refused
        };
    };
    const int rounds = 400;
    const std::size_t per_round = round_lines(0).size();
    int accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < rounds; ++i)
        for (const Line& l : round_lines(i))
            if (statementpath_check(sim, l.mode, l.text)) ++accepted;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const double total_ms = std::chrono::duration<double, std::milli>(elapsed).count();
    const int statements = rounds * static_cast<int>(per_round);
    std::printf("statementpath_check: %d statements (%d accepted): %.3f ms per statement "
                "(wall clock), %.3f ms per statement (processor time)\n",
                statements, accepted, total_ms / statements, cpu_ms / statements);
    routing_statements();
    set_statements();
    return 0;
}
