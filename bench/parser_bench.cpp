// Times statements through statementpath_check against a grammar of the
// shape of the shipped one (eight-level interface statements, values checked
// against the tables, a variable written into the candidate text) and prints
// the time per statement.
#include <chrono>
#include <ctime>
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
    return 0;
}
