#include "shell/lab_load.h"

#include <optional>

#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "store/set_files.h"

namespace trallis {

namespace fs = std::filesystem;

fs::path lab_text_path(const fs::path& program_folder, std::string_view value) {
    fs::path path = program_folder;
    bool any = false;
    for (std::string_view piece : split(value, '\\')) {
        for (std::string_view part : split(piece, '/')) {
            if (part.empty()) continue;
            // A lab lies inside the program folder: a way out of it is no lab path.
            if (part == "..") return {};
            path /= fs::path(std::string(part));
            any = true;
        }
    }
    return any ? path : fs::path();
}

ActionResult load_lab(Simulation& sim, std::string_view title) {
    // The designer writes the same device tables while it is open.
    if (sim.window.designer_open) return {kDesignerOpenMessage, "the network designer is open"};
    const auto index = read_text_checked(sim.file(std::string(kLabLoadIndex)));
    // Without its index a lab's path cannot be found either; the kind says
    // whether it is missing or could not be read.
    if (!index)
        return {kLabPathMissingMessage,
                "cannot read the lab index " + sim.file(std::string(kLabLoadIndex)).string() +
                    ": " + index.failure().reason,
                index.failure().kind};
    const std::string value = lab_config_path(lines_of(*index), title);
    const fs::path text = lab_text_path(sim.program_folder, value);
    const ActionResult no_lab{kLabPathMissingMessage,
                              "no whole lab at \"" + value + "\" for \"" + std::string(title) + "\"",
                              FailureKind::missing};
    if (text.empty()) return no_lab;
    // Whether the lab is whole is decided once, on the files that the load
    // then reads; a file that cannot be looked at is the system's failure,
    // never a lab that is not there.
    const auto load_failed = [&](Failure failure) {
        failure.reason = text.string() + ": " + failure.reason;
        return ActionResult::failed(kLoadFailedMessage, failure);
    };
    const auto is_lab_file = [&](const fs::path& file) -> std::optional<ActionResult> {
        const Outcome<std::optional<struct stat>> standing = look_up(file);
        if (!standing) return load_failed(standing.failure());
        if (!*standing || !S_ISREG((*standing)->st_mode)) return no_lab;
        return std::nullopt;
    };
    if (auto refused = is_lab_file(text)) return *refused;
    const Outcome<SetFiles> files = set_files_to_read(text);
    if (!files) return load_failed(files.failure());
    if (auto refused = is_lab_file(files->tables)) return *refused;
    ActionResult result = load_network(sim, *files, NetworkSource::lab);
    if (result.refused()) return result;
    return {kLabLoadedMessage, ""};
}

}  // namespace trallis
