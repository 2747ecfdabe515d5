// Types 1,000 and then 10,000 mixed console lines through the console model
// and prints the time per line of each run. The time per line must not grow
// with the console text and the history.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "support/test_program.h"

using namespace trallis;

namespace {

// One round of lines through both modes; it ends where it began.
constexpr std::array<std::string_view, 16> kRound = {
    "show interfaces terse",
    "show   bogus   words",
    "configure",
    "edit interfaces",
    "edit ge-0/0/0",
    "set unit 0 family inet address 10.0.0.1/24",
    "up",
    "top edit protocols ospf",
    "run show bogus",
    "top",
    "set system host-name R1",
    "frobnicate",
    "s",
    "edit interfaces ge-0/0/0",
    "exit",
    "exit configuration-mode",
};

// Seconds per line for `lines` lines typed into a fresh simulation.
double seconds_per_line(int lines) {
    test::TestProgram program;
    Simulation& sim = program.sim();
    open_simulator(sim);
    Console console(sim);
    console.key_press(kKeyEnter);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lines; ++i) {
        if (i % 7 == 6) {
            console.key_up();  // run a recalled line now and then
        } else {
            console.type(kRound[static_cast<std::size_t>(i) % kRound.size()]);
        }
        console.key_press(kKeyEnter);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / lines;
}

double best_of(int runs, int lines) {
    double best = seconds_per_line(lines);
    for (int i = 1; i < runs; ++i) best = std::min(best, seconds_per_line(lines));
    return best;
}

}  // namespace

int main() {
    const double small = best_of(3, 1000);
    const double large = best_of(3, 10000);
    std::printf("1000 lines:  %.1f us per line\n", small * 1e6);
    std::printf("10000 lines: %.1f us per line (%.2f x)\n", large * 1e6, large / small);
    return 0;
}
