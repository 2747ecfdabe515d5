// Times generated console sessions through trallis-console, and sessions
// through the simulator window (bench/window_bench), for one or more builds
// side by side in one run, and prints the medians per statement, line and key
// next to the bounds they must keep.
//
//   session_bench [--rounds N] [--window-lines N] [BUILD_FOLDER ...]
//
// Each BUILD_FOLDER holds trallis-console (and bench/window_bench); without
// one, the build this program belongs to is timed. Every figure is the
// difference between a session and its paired baseline session (the same
// start, without the lines or keys being timed), divided by their number, so
// the start of the program is not counted; the median over the rounds is
// printed. The engine's per-line figures time the same 1,050 lines of the
// mixed session typed after about 1,000 and after about 10,000 lines of it
// (whole rounds), against the sessions that stop before them. Builds take
// turns within each round. Statements run on the three
// routers of the default network and on the six 24-port switches with 100
// VLANs each of tests/transcripts/exports/six_switches.jcf.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "mixed_session.h"
#include "set_statements.h"
#include "support/test_program.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kSetStatements = 300;
constexpr int kOperationalLines = 1000;
constexpr int kHelpLines = 300;
// The lines timed after a long session: whole rounds of the mixed session.
constexpr int kLinesAfter = 50 * static_cast<int>(trallis::bench::kMixedRound.size());

// Typed in configuration mode; seven grammar words deep at the key. The Tab
// key completes the word as the line without it spells it out, so the two
// sessions compared run the same lines and differ by the key alone.
constexpr std::string_view kDepthSevenHelp = "set interfaces ge-0/0/0 unit 0 family inet ";
constexpr std::string_view kDepthSevenTab = "set interfaces ge-0/0/0 unit 0 family inet addr{tab}";
constexpr std::string_view kDepthSevenTabbed = "set interfaces ge-0/0/0 unit 0 family inet address";

// The fewest whole rounds of the mixed session that hold `lines` lines, so
// that the lines typed after a session start where a round starts.
int whole_rounds(int lines) {
    const int round = static_cast<int>(trallis::bench::kMixedRound.size());
    return (lines + round - 1) / round * round;
}

std::string mixed_session(int lines) {
    std::string s = "\n";
    for (int i = 0; i < lines; ++i) {
        s += trallis::bench::recalled_line(i) ? std::string_view("{up}")
                                              : trallis::bench::mixed_line(i);
        s += '\n';
    }
    return s;
}

std::string repeated(std::string_view start, std::string_view line, int times) {
    std::string s(start);
    for (int i = 0; i < times; ++i) s.append(line).append("\n");
    return s;
}

// The scripts, written once into a temporary folder.
struct Scripts {
    explicit Scripts(const fs::path& folder) : dir(folder) {}
    fs::path add(const std::string& name, const std::string& text) {
        const fs::path p = dir / (name + ".keys");
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    fs::path dir;
};

// Wall-clock seconds of one run of `program` with `args`; its output is dropped.
double run_seconds(const fs::path& program, const std::vector<std::string>& args,
                   std::string* output = nullptr) {
    const fs::path out = fs::temp_directory_path() / ("session_bench_" + std::to_string(getpid()));
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0;
    if (spawned) waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&files);
    if (!spawned || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "session_bench: %s failed\n", program.c_str());
        std::exit(1);
    }
    if (output) {
        std::ifstream in(out);
        *output = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(out);
    return seconds;
}

struct Measure {
    std::string name;
    std::string bound;
    std::map<std::string, std::vector<double>> values;  // by build, one per round
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A figure of trallis-console's output: "name value" on a line of its own.
double figure(const std::string& output, const std::string& name) {
    const std::size_t at = output.find(name + " ");
    return at == std::string::npos ? 0 : std::atof(output.c_str() + at + name.size() + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int window_lines = 10000;
    std::vector<fs::path> builds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--window-lines" && i + 1 < argc) window_lines = std::atoi(argv[++i]);
        else builds.push_back(fs::absolute(a));
    }
    if (builds.empty()) builds.push_back(fs::canonical("/proc/self/exe").parent_path().parent_path());

    trallis::test::TempDir scratch;
    Scripts scripts(scratch.path());
    const fs::path om0 = scripts.add("om0", "\n");
    const fs::path cm0 = scripts.add("cm0", "\nconfigure\n");
    std::string sets = "\nconfigure\n";
    for (int i = 0; i < kSetStatements; ++i) sets += trallis::bench::router_set_statement(i) + "\n";
    const fs::path set = scripts.add("set", sets);
    const fs::path switches =
        fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/six_switches.jcf";
    const std::string switches_cm = "\n{load-config " + switches.string() + "}\nconfigure\n";
    const fs::path sw_cm0 = scripts.add("sw_cm0", switches_cm);
    std::string switch_sets = switches_cm;
    for (int i = 0; i < kSetStatements; ++i)
        switch_sets += trallis::bench::switch_set_statement(i) + "\n";
    const fs::path sw_set = scripts.add("sw_set", switch_sets);
    const fs::path op = scripts.add("op", repeated("\n", "show interfaces terse", kOperationalLines));
    const fs::path help_a = scripts.add("help_a", repeated("\nconfigure\n", kDepthSevenHelp, kHelpLines));
    const fs::path help_b =
        scripts.add("help_b", repeated("\nconfigure\n", std::string(kDepthSevenHelp) + "?", kHelpLines));
    const fs::path tab_a = scripts.add("tab_a", repeated("\nconfigure\n", kDepthSevenTabbed, kHelpLines));
    const fs::path tab_b =
        scripts.add("tab_b", repeated("\nconfigure\n", kDepthSevenTab, kHelpLines));
    // The same lines after 1,000 and after 10,000 lines; each session is
    // timed against the one without those lines.
    const fs::path mixed_1k = scripts.add("mixed_1k", mixed_session(whole_rounds(1000)));
    const fs::path mixed_1k_more =
        scripts.add("mixed_1k_more", mixed_session(whole_rounds(1000) + kLinesAfter));
    const fs::path mixed_10k = scripts.add("mixed_10k", mixed_session(whole_rounds(10000)));
    const fs::path mixed_10k_more =
        scripts.add("mixed_10k_more", mixed_session(whole_rounds(10000) + kLinesAfter));

    const std::string long_window = std::to_string(window_lines);
    std::vector<Measure> measures = {
        {"trallis-console start, no lines, ms", "", {}},
        {"set statement, three routers, ms", "< 0.5", {}},
        {"set statement, six switches, ms", "< 1", {}},
        {"operational line, ms", "< 0.3", {}},
        {"? at depth 7, ms", "< 1", {}},
        {"Tab at depth 7, ms", "< 1", {}},
        {"engine, per line after 1,000 lines, ms", "", {}},
        {"engine, per line after 10,000 lines, ms", "", {}},
        {"engine, 10,000 / 1,000", "<= 1.2", {}},
        {"window, per line after 1,000 lines, ms", "", {}},
        {"window, per line after " + long_window + " lines, ms", "", {}},
        {"window, " + long_window + " / 1,000", "<= 1.2", {}},
        {"window, switch show configuration, ms", "< 50", {}},
    };

    for (int r = 0; r < rounds; ++r) {
        for (std::size_t b = 0; b < builds.size(); ++b) {
            // Builds take turns: each round starts with the next one.
            const fs::path& build = builds[(b + static_cast<std::size_t>(r)) % builds.size()];
            const fs::path console = build / "trallis-console";
            auto time = [&](const fs::path& script) {
                return run_seconds(console, {"--seed", "1", "--time", "12:00:00", script.string()});
            };
            const std::string key = build.string();
            const double t_om0 = time(om0), t_cm0 = time(cm0);
            measures[0].values[key].push_back(t_om0 * 1000);
            measures[1].values[key].push_back((time(set) - t_cm0) * 1000 / kSetStatements);
            measures[2].values[key].push_back((time(sw_set) - time(sw_cm0)) * 1000 / kSetStatements);
            measures[3].values[key].push_back((time(op) - t_om0) * 1000 / kOperationalLines);
            measures[4].values[key].push_back((time(help_b) - time(help_a)) * 1000 / kHelpLines);
            measures[5].values[key].push_back((time(tab_b) - time(tab_a)) * 1000 / kHelpLines);
            const double small = (time(mixed_1k_more) - time(mixed_1k)) * 1000 / kLinesAfter;
            const double large = (time(mixed_10k_more) - time(mixed_10k)) * 1000 / kLinesAfter;
            measures[6].values[key].push_back(small);
            measures[7].values[key].push_back(large);
            measures[8].values[key].push_back(large / small);
        }
    }
    // The window sessions are long: one run per build.
    for (const fs::path& build : builds) {
        const fs::path window = build / "bench" / "window_bench";
        if (window_lines <= 0 || !fs::exists(window)) continue;
        std::string out;
        run_seconds(window, {std::to_string(window_lines)}, &out);
        const double small = figure(out, "window_1000_lines_ms");
        const double large = figure(out, "window_long_session_ms");
        measures[9].values[build.string()].push_back(small);
        measures[10].values[build.string()].push_back(large);
        measures[11].values[build.string()].push_back(small > 0 ? large / small : 0);
        measures[12].values[build.string()].push_back(figure(out, "window_switch_configuration_ms"));
    }

    std::printf("medians of %d rounds (window: one run of each session)\n", rounds);
    for (std::size_t b = 0; b < builds.size(); ++b)
        std::printf("  [%zu] %s\n", b + 1, builds[b].c_str());
    std::printf("%-42s %8s", "", "bound");
    for (std::size_t b = 0; b < builds.size(); ++b) std::printf(" %10s", ("[" + std::to_string(b + 1) + "]").c_str());
    std::printf("\n");
    for (const Measure& m : measures) {
        std::printf("%-42s %8s", m.name.c_str(), m.bound.c_str());
        for (const fs::path& build : builds) {
            auto it = m.values.find(build.string());
            if (it == m.values.end()) std::printf(" %10s", "-");
            else std::printf(" %10.3f", median(it->second));
        }
        std::printf("\n");
    }
    return 0;
}
