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
#include "mixed_session.h"
#include "support/test_program.h"

using namespace trallis;

namespace {

// The engine's code of a key of the session.
char key_code(const bench::MixedKey& key) {
    switch (key.kind) {
        case bench::MixedKey::Kind::tab: return kKeyTab;
        case bench::MixedKey::Kind::ctrl_c: return kKeyCtrlC;
        case bench::MixedKey::Kind::enter: return kKeyEnter;
        case bench::MixedKey::Kind::character: break;
    }
    return key.character;
}

// Seconds per line for `lines` lines typed into a fresh simulation.
double seconds_per_line(int lines) {
    test::TestProgram program;
    Simulation& sim = program.sim();
    open_simulator(sim);
    Console console(sim);
    console.key_press(kKeyEnter);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lines; ++i) {
        if (bench::recalled_line(i)) {
            console.key_up();  // run a recalled line now and then
        } else {
            for (const bench::MixedKey& key : bench::mixed_keys(bench::mixed_line(i)))
                console.key_press(key_code(key));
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
