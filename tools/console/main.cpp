// trallis-console: the simulator's console without its window. Copies the
// built program folder to a temporary folder (unless one is given), starts up,
// opens the simulator as the main window's "Network Simulator" entry does,
// types a script and prints the console text. It exits non-zero when an
// opening of the simulation failed; an action of the script that is refused
// is an answer of the console, as in the window.
//
//   trallis-console [--program-folder DIR] [--seed N] [--time HH:MM:SS] [SCRIPT]
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "cli/startup.h"
#include "console_script.h"
#include "platform/checked_output.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/random_source.h"
#include "platform/scratch_folder.h"
#include "platform/text_file.h"
#include "simulation/prompts.h"
#include "simulation/simulation.h"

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
            // An empty value names nothing: it is no value.
            if (i + 1 >= argc || !*argv[i + 1]) {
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
        } else if (arg.empty()) {
            problem = "an empty argument names no script";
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

// The window's questions as the script answers them: a file dialog chooses
// the path that the script's action names, a message box is shown as the
// script shows messages, and the one question asked, whether to replace
// the file that a save writes, is answered Yes: the script named that file.
class ScriptPrompts final : public Prompts {
public:
    explicit ScriptPrompts(const ScriptHooks& hooks) : hooks_(hooks) {}
    // The answer of the next file dialog (relative to the working folder).
    void answer_next_file(const std::string& path) { next_file_ = fs::absolute(path).string(); }

    void message(const std::string& text, const std::string&, Icon) override {
        hooks_.message(text);
    }
    Answer ask(const std::string&, const std::string&, Icon, Buttons) override {
        return Answer::yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::string choose_file(const FileChoice&) override { return std::exchange(next_file_, {}); }

private:
    const ScriptHooks& hooks_;
    std::string next_file_;
};

// The reason of every refused action goes to the error output, so that the
// console text on the standard output stays the window's.
class ErrorOutputLog final : public LogSink {
public:
    void refused(std::string_view action, std::string_view reason) override {
        std::cerr << "trallis-console: " << action << " refused: " << reason << "\n";
    }
};

int run(const Options& opt, const char* argv0) {
    std::string script;
    if (opt.script) {
        Outcome<std::string> read = read_text_checked(*opt.script);
        if (!read) return usage("cannot read " + opt.script->string() + ": " + read.failure().reason);
        script = std::move(*read);
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(script, steps, error)) return usage(error);

    // A folder given that cannot be written would be worked in through a
    // throw-away copy, and every save would be lost when the run ends.
    // A folder that the check could not look at is told as a start tells it.
    if (opt.program_folder) {
        const int write_error = folder_write_error(*opt.program_folder);
        const Outcome<bool> writable = writable_by(write_error, *opt.program_folder);
        if (!writable) {
            std::cerr << "trallis-console: " << unopened_folder_message(writable.failure()) << "\n";
            return 1;
        }
        if (!*writable) {
            std::cerr << "trallis-console: the program folder " << opt.program_folder->string()
                      << " cannot be written: " << std::generic_category().message(write_error)
                      << "; nothing saved there would be kept\n";
            return 1;
        }
    }
    // Runs that were killed never removed their folders: those go first.
    ScratchFolder::remove_abandoned(kScratchPrefix);
    Outcome<ScratchFolder> made = ScratchFolder::make(kScratchPrefix);
    if (!made) {
        std::cerr << "trallis-console: " << made.failure().text() << "\n";
        return 1;
    }
    const ScratchFolder& scratch = *made;
    fs::path folder, copied_from;
    if (opt.program_folder) {
        folder = *opt.program_folder;
    } else {
        folder = scratch.path() / "program";
        copied_from = executable_folder(argv0) / "program";
        if (const Outcome<void> copied = copy_program_folder(copied_from, folder); !copied) {
            std::cerr << "trallis-console: the program folder " << copied_from.string()
                      << " cannot be copied: " << copied.failure().text() << "\n";
            return 1;
        }
    }
    // Saved work is journaled where every start of the programs looks, not
    // in the throw-away copy.
    StartupResult started =
        start_up(folder, scratch.path() / "config", scratch.path() / "data", user_data_home());
    if (!started.db) {
        std::cerr << "trallis-console: " << started.error << "\n";
        return 1;
    }
    for (const std::string& left : started.recovery_log)
        std::cerr << "trallis-console: recovery: " << left << "\n";
    if (!started.warning_reason.empty())
        std::cerr << "trallis-console: " << started.warning << " " << started.warning_reason << "\n";

    FixedClock clock(opt.time ? *opt.time : SystemClock().now());
    RandomSource random(opt.seed ? *opt.seed : std::random_device{}());
    Simulation sim(*started.db, started.program_folder, clock, random);
    sim.journal_folder = started.journal_folder;
    // Save Config refuses the files of the folder copied as it refuses the copy's.
    sim.copied_from = copied_from;
    ErrorOutputLog log;
    sim.log = &log;
    Console console(sim);

    ScriptHooks hooks;
    hooks.message = [](const std::string& text) { std::cout << "[message] " << text << "\n"; };
    hooks.tick = [&clock] { clock.advance(1); };
    ScriptPrompts prompts(hooks);
    // Whether an opening of the simulation failed: the lines after it, up to
    // the next opening, were answered that the simulation is not open, so
    // the run did not do what its script asks, and it exits non-zero.
    bool opening_failed = false;
    auto open_simulation = [&sim, &opening_failed] {
        std::string message = open_simulator(sim);
        opening_failed = opening_failed || sim.config.opening_failed;
        return message;
    };
    hooks.actions["reopen"] = [&sim, &open_simulation](const std::string&) {
        close_simulator(sim);
        return open_simulation();
    };
    // The simulator window's buttons with the file the script names; each
    // shows its own message.
    auto button = [&sim, &prompts](ActionResult (*click)(Simulation&, Prompts&)) {
        return [&sim, &prompts, click](const std::string& path) {
            prompts.answer_next_file(path);
            click(sim, prompts);
            return std::string();
        };
    };
    hooks.actions["load-config"] = button(session::load_config);
    hooks.actions["save-config"] = button(session::save_config);
    hooks.actions["open-exported"] = button(session::open_exported_file);
    // The network diagram's pick of a device, and the Load Lab button of a
    // lab's view-and-load window (the simulator is already open here).
    hooks.actions["select-device"] = [&sim, &prompts](const std::string& name) {
        session::select_device(sim, prompts, name);
        return std::string();
    };
    hooks.actions["load-lab"] = [&sim, &prompts](const std::string& title) {
        session::load_lab(sim, prompts, title);
        return std::string();
    };
    for (const ScriptStep& step : steps)
        if (step.kind == ScriptStep::Kind::action && !hooks.actions.count(step.action))
            return usage("{" + step.action + "} is not available yet");

    if (std::string message = open_simulation(); !message.empty()) hooks.message(message);
    run_script(console, steps, hooks);
    std::cout << with_lf(console.text()) << "\n";
    return opening_failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string problem;
    if (!parse_options(argc, argv, opt, problem)) return usage(problem);
    // The console text is what a run is for: one that could not be written
    // out is a failed run, whatever the script did.
    CheckedOutput output(std::cout, STDOUT_FILENO);
    int status = 1;
    try {
        status = run(opt, argv[0]);
    } catch (const std::exception& e) {
        std::cerr << "trallis-console: " << e.what() << "\n";
    }
    if (const Outcome<void> written = output.finish(); !written) {
        std::cerr << "trallis-console: the standard output could not be written: "
                  << written.failure().reason << "\n";
        return 1;
    }
    return status;
}
