// trallis-console: the simulator's console without its window. Copies the
// built program folder to a temporary folder (unless one is given), starts up,
// opens the simulator as the main window's "Network Simulator" entry does,
// types a script and prints the console text.
//
//   trallis-console [--program-folder DIR] [--seed N] [--time HH:MM:SS] [SCRIPT]
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "cli/startup.h"
#include "console_script.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/random_source.h"
#include "platform/scratch_folder.h"
#include "simulation/simulation.h"
#include "shell/device_pick.h"
#include "shell/lab_load.h"
#include "store/load_save.h"

namespace fs = std::filesystem;
using namespace trallis;

namespace {

struct Options {
    std::optional<fs::path> program_folder;
    std::optional<std::uint64_t> seed;
    std::optional<TimeOfDay> time;
    std::optional<fs::path> script;
};

int usage(const std::string& problem) {
    std::cerr << "trallis-console: " << problem << "\n"
              << "usage: trallis-console [--program-folder DIR] [--seed N] [--time HH:MM:SS] [SCRIPT]\n";
    return 2;
}

bool parse_options(int argc, char** argv, Options& opt, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--program-folder") {
            if (!value(v)) return false;
            opt.program_folder = fs::path(v);
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            std::uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || end != v.data() + v.size()) {
                problem = "bad seed: " + v;
                return false;
            }
            opt.seed = seed;
        } else if (arg == "--time") {
            if (!value(v)) return false;
            TimeOfDay t = SystemClock().now();
            if (!parse_hms(v, t)) {
                problem = "bad time: " + v;
                return false;
            }
            opt.time = t;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            problem = "unknown option " + arg;
            return false;
        } else if (opt.script) {
            problem = "more than one script";
            return false;
        } else if (arg != "-") {
            opt.script = fs::path(arg);
        }
    }
    return true;
}

// The temporary folders of the runs: TMPDIR/trallis-console-PID-XXXXXX.
constexpr const char* kScratchPrefix = "trallis-console";

// The window program's executable, which the console never runs.
constexpr const char* kWindowExecutable = "trallis";

// Copies the built program folder, all but the window program's executable.
void copy_program_folder(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() == kWindowExecutable) continue;
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
    }
}

int run(const Options& opt, const char* argv0) {
    std::string script;
    if (opt.script) {
        std::ifstream in(*opt.script, std::ios::binary);
        if (!in) return usage("cannot read " + opt.script->string());
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(script, steps, error)) return usage(error);

    // Runs that were killed never removed their folders: those go first.
    ScratchFolder::remove_abandoned(kScratchPrefix);
    ScratchFolder scratch(kScratchPrefix);
    fs::path folder;
    if (opt.program_folder) {
        folder = *opt.program_folder;
    } else {
        folder = scratch.path() / "program";
        copy_program_folder(executable_folder(argv0) / "program", folder);
    }
    StartupResult started = start_up(folder, scratch.path() / "config", scratch.path() / "data");
    if (!started.db) {
        std::cerr << "trallis-console: " << started.error << "\n";
        return 1;
    }

    FixedClock clock(opt.time ? *opt.time : SystemClock().now());
    RandomSource random(opt.seed ? *opt.seed : std::random_device{}());
    Simulation sim(*started.db, started.program_folder, clock, random);
    Console console(sim);

    ScriptHooks hooks;
    hooks.message = [](const std::string& text) { std::cout << "[message] " << text << "\n"; };
    hooks.tick = [&clock] { clock.advance(1); };
    hooks.actions["reopen"] = [&sim](const std::string&) {
        close_simulator(sim);
        return open_simulator(sim);
    };
    auto button = [&sim](ButtonResult (*click)(Simulation&, const fs::path&)) {
        return [&sim, click](const std::string& path) {
            ButtonResult result = click(sim, fs::absolute(path));
            console_append(sim, result.console_text);
            return result.message;
        };
    };
    hooks.actions["load-config"] = button(cmdLoadConfig_Click);
    hooks.actions["save-config"] = button(cmdSaveConfig_Click);
    hooks.actions["open-exported"] = button(cmdopenexport_Click);
    // The network diagram's pick of a device, and the Load Lab button of a
    // lab's view-and-load window (the simulator is already open here).
    hooks.actions["select-device"] = [&sim](const std::string& name) {
        if (auto text = select_console_device(sim, name)) console_append(sim, *text);
        return std::string();
    };
    hooks.actions["load-lab"] = [&sim](const std::string& title) {
        const LabLoadResult result = load_lab(sim, title);
        console_append(sim, result.console_text);
        return result.message;
    };
    for (const ScriptStep& step : steps)
        if (step.kind == ScriptStep::Kind::action && !hooks.actions.count(step.action))
            return usage("{" + step.action + "} is not available yet");

    if (std::string message = open_simulator(sim); !message.empty()) hooks.message(message);
    run_script(console, steps, hooks);
    std::cout << with_lf(console.text()) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string problem;
    if (!parse_options(argc, argv, opt, problem)) return usage(problem);
    try {
        return run(opt, argv[0]);
    } catch (const std::exception& e) {
        std::cerr << "trallis-console: " << e.what() << "\n";
        return 1;
    }
}
