// Types 1,000 and then 10,000 mixed console lines through the console model,
// times the 1,050 lines typed after each, and prints their time per line.
// The time per line must not grow with the console text and the history.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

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

constexpr int kTimedLines = 1050;

void type_line(Console& console, int i) {
    if (bench::recalled_line(i)) {
        console.key_up();  // run a recalled line now and then
    } else {
        for (const bench::MixedKey& key : bench::mixed_keys(bench::mixed_line(i)))
            console.key_press(key_code(key));
    }
    console.key_press(kKeyEnter);
}

// Seconds per line for the lines typed into a fresh simulation after the
// first `before` lines.
double seconds_per_line_after(int before) {
    test::TestProgram program;
    Simulation& sim = program.sim();
    open_simulator(sim);
    Console console(sim);
    console.key_press(kKeyEnter);
    for (int i = 0; i < before; ++i) type_line(console, i);
    const auto start = std::chrono::steady_clock::now();
    for (int i = before; i < before + kTimedLines; ++i) type_line(console, i);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / kTimedLines;
}

double median_of(int runs, int before) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(seconds_per_line_after(before));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const double small = median_of(5, 1000);
    const double large = median_of(5, 10000);
    std::printf("after 1000 lines:  %.1f us per line (median of 5)\n", small * 1e6);
    std::printf("after 10000 lines: %.1f us per line (%.2f x)\n", large * 1e6, large / small);
    return 0;
}
