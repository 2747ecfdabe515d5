// trallis-design: the designer without its window. Opens a design file as
// the window's Open does and exports it as the window's Export does (the
// text, the table dump and the picture beside it), printing every message
// the designer shows as "[message] TEXT".
//
//   trallis-design [--program-folder DIR] DESIGN.dgm --export OUT.jcf
//
// OUT gets ".jcf" added when it does not end in it.
// Without --program-folder it works in a temporary copy of the built
// program folder, so the tables of build/program stay as they are; the files
// of build/program stay the program's own, which no export replaces. It starts
// up as the window program does, and first finishes an export that was
// interrupted in the folder it exports to. It stops at the first step whose
// failure it reports (the designer's opening, the design's, the export) and
// exits non-zero.
#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/startup.h"
#include "designer/design_export.h"
#include "designer/designer.h"
#include "picture/design_picture.h"
#include "platform/checked_output.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/program_folder.h"
#include "platform/random_source.h"
#include "platform/scratch_folder.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"

namespace fs = std::filesystem;
using namespace trallis;
using namespace trallis::designer;

namespace {

// The temporary folders of the runs: TMPDIR/trallis-design-PID-XXXXXX.
constexpr const char* kScratchPrefix = "trallis-design";

// Prints messages, a refusal (a critical message) to the error output; every question, input box
// and file dialog is answered as a user who wants no change would answer it (nothing else is asked
// on this path), and every dialog closes untouched.
class PrintingPrompts final : public Prompts {
public:
    void message(const std::string& text, const std::string&, Icon icon) override {
        (icon == Icon::critical ? std::cerr : std::cout) << "[message] " << text << "\n";
    }
    Answer ask(const std::string& text, const std::string&, Icon, Buttons) override {
        std::cout << "[question] " << text << "\n";
        return Answer::cancel;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::string choose_file(const FileChoice&) override { return {}; }
};

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "trallis-design: " << why << "\n";
    std::cerr << "usage: trallis-design [--program-folder DIR] DESIGN.dgm --export OUT.jcf\n";
    return 2;
}

int run(int argc, char** argv) {
    std::optional<fs::path> folder_arg, design, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty value names nothing: it is no value.
        if ((arg == "--program-folder" || arg == "--export") && (i + 1 == argc || !*argv[i + 1]))
            return usage(arg + (arg == "--export" ? " needs the file to export to"
                                                  : " needs the program folder"));
        if (arg == "--program-folder")
            folder_arg = argv[++i];
        else if (arg == "--export")
            out = argv[++i];
        else if (arg.empty())
            return usage("an empty argument names no design");
        else if (!design && !arg.starts_with("--"))
            design = arg;
        else
            return usage("unknown argument " + arg);
    }
    if (!design || !out) return usage("");
    if (folder_arg) {
        // A folder that cannot be looked at is told in the system's words.
        const Outcome<std::optional<struct stat>> standing = look_up(*folder_arg);
        if (!standing) {
            std::cerr << "trallis-design: the program folder " << folder_arg->string()
                      << " cannot be looked at: " << standing.failure().reason << "\n";
            return 1;
        }
        if (!*standing) {
            std::cerr << "trallis-design: no such program folder " << folder_arg->string() << "\n";
            return 1;
        }
        if (!S_ISDIR((*standing)->st_mode)) {
            std::cerr << "trallis-design: the program folder " << folder_arg->string()
                      << " is not a folder\n";
            return 1;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        // Runs that were killed never removed their folders: those go first.
        ScratchFolder::remove_abandoned(kScratchPrefix);
        Outcome<ScratchFolder> made = ScratchFolder::make(kScratchPrefix);
        if (!made) {
            std::cerr << "trallis-design: " << made.failure().text() << "\n";
            return 1;
        }
        const ScratchFolder& scratch = *made;
        fs::path folder, copied_from;
        if (folder_arg) {
            folder = *folder_arg;
        } else {
            folder = scratch.path() / "program";
            copied_from = executable_folder(argv[0]) / "program";
            if (const Outcome<void> copied = copy_program_folder(copied_from, folder); !copied) {
                std::cerr << "trallis-design: the program folder " << copied_from.string()
                          << " cannot be copied: " << copied.failure().text() << "\n";
                return 1;
            }
        }
        // Saved work is journaled where every start of the programs looks,
        // not in the throw-away copy.
        StartupResult started =
            start_up(folder, scratch.path() / "config", scratch.path() / "data", user_data_home());
        if (!started.db) {
            std::cerr << "trallis-design: " << started.error << "\n";
            return 1;
        }
        for (const std::string& left : started.recovery_log)
            std::cerr << "trallis-design: recovery: " << left << "\n";
        if (!started.warning_reason.empty())
            std::cerr << "trallis-design: " << started.warning << " " << started.warning_reason << "\n";
        // An export interrupted there before is finished first, wherever it
        // lies. A name that does not end in .jcf gets it, as in the window,
        // so that the table dump and the picture are named after the whole
        // name given. Its files are decided and checked once, by the export
        // (against the design it reads as well).
        const fs::path export_file = fs::absolute(ending_in(out->string(), "jcf"));
        for (const std::string& left : recover_interrupted_writes(export_file.parent_path()))
            std::cerr << "trallis-design: recovery: " << left << "\n";
        SystemClock clock;
        RandomSource random;
        Simulation sim(*started.db, started.program_folder, clock, random);
        sim.journal_folder = started.journal_folder;
        sim.copied_from = copied_from;
        PrintingPrompts prompts;
        DialogHost no_dialogs;
        picture::BmpPictureRenderer renderer;
        Designer designer(sim, prompts, no_dialogs);
        designer.set_picture_renderer(&renderer);
        // A step goes on only from one that did its work: the export writes
        // the design tables, which the designer's opening empties and the
        // design's opening fills.
        if (!designer.opened()) return 1;
        if (!designer.open_design_file(fs::absolute(*design))) return 1;
        return designer.export_to(export_file) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "trallis-design: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every message of a run is written out, or the run failed.
    CheckedOutput output(std::cout, STDOUT_FILENO);
    const int status = run(argc, argv);
    if (const Outcome<void> written = output.finish(); !written) {
        std::cerr << "trallis-design: the standard output could not be written: "
                  << written.failure().reason << "\n";
        return 1;
    }
    return status;
}
