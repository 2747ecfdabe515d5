// Times the `?`, Tab and Space keys of the console against the shipped
// grammar, each on a deep configuration statement whose values are checked
// against the tables, and prints the time per key.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "simulation/simulation.h"
#include "support/test_program.h"

namespace {

// One timed key: the line is typed after a fresh prompt, then only the key press is timed.
struct Case {
    const char* name;
    const char* line;  // typed after the prompt
    char key;
};

}  // namespace

int main() {
    using namespace trallis;
    test::TestProgram program;
    Simulation& sim = program.sim();
    // A non-empty result from open_simulator stops the bench with status 1 before any key is
    // timed.
    if (!open_simulator(sim).empty()) return 1;
    Console console(sim);
    // Enters configuration mode first, so the set lines of the cases are typed at the
    // configuration prompt.
    console.type("\nconfigure\n");

    const std::vector<Case> cases = {
        {"? on an empty line", "", '?'},
        {"? after a complete word", "set interfaces ge-0/0/0 unit 0 family inet ", '?'},
        {"? after a value", "set protocols ospf area 0.0.0.0 interface ge-0/0/0 ", '?'},
        {"? inside a word", "set interfaces ge-0/0/0 unit 0 family inet a", '?'},
        {"Tab, unique word", "set interfaces ge-0/0/0 unit 0 family inet addr", '\t'},
        {"Space, unique word", "set protocols ospf area 0.0.0.0 interf", ' '},
        {"Tab, ambiguous (500 beeps)", "set interfaces ge-0/0/0 d", '\t'},
    };
    constexpr int kRounds = 2000;
    std::printf("%-28s %10s %10s %10s\n", "key", "mean ms", "median ms", "max ms");
    double worst_median = 0;
    for (const Case& c : cases) {
        std::vector<double> ms;
        ms.reserve(kRounds);
        for (int i = 0; i < kRounds; ++i) {
            // The new prompt and the case's line are appended outside the timing, so each round
            // measures the key alone on a freshly typed line.
            console_append(sim, "\r\n" + sim.prompt.cli_prompt + c.line);
            const auto t0 = std::chrono::steady_clock::now();
            console.key_press(c.key);
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms) sum += v;
        // After the sort, index 1000 of the 2000 times is the upper of the two middle values, and
        // ms.back() is the maximum.
        const double median = ms[ms.size() / 2];
        worst_median = std::max(worst_median, median);
        std::printf("%-28s %10.3f %10.3f %10.3f   [%s]\n", c.name, sum / kRounds, median, ms.back(),
                    c.line);
    }
    std::printf("slowest median: %.3f ms (limit 2 ms)\n", worst_median);
    // The exit status fails the run when any case's median reaches 2 ms; a median of exactly 2.0
    // ms also fails.
    return worst_median < 2.0 ? 0 : 1;
}
