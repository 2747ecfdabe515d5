#include "store/own_files.h"

#include <array>
#include <string_view>

#include "platform/data_source.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/folder_lock.h"
#include "platform/program_folder.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/load_save.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// The files of the program folder itself that are the program's, whether
// they are there yet or not. The manuals' indexes, the canned outputs and
// the default network's picture are read by the layers above; their names
// stand here as those layers spell them.
constexpr std::array<std::string_view, 20> kOwnNames = {
    kWindowExecutable,
    kDefaultText,
    kCommittedText,
    kCandidateText,
    kScratchText,
    kRollbackText,
    kStatementText,
    kDatabaseFile,
    "junos_cmds.db-journal",
    "junos_cmds.db-wal",
    "junos_cmds.db-shm",
    kLockFile,
    kShippedDataSource,
    "harnwick-fig.jpg",
    "harnwick-fig.tbl",
    "labs-sim.txt",
    "loadlabs.txt",
    "lab_basic_network.txt",
    "show_config.txt",
    "show_op.txt",
};

// The program folder's folders whose files (those there now) are the program's.
constexpr std::array<std::string_view, 2> kOwnFolders = {"labs", "help"};

bool numbered_candidate_twin(const std::string& name) {
    // jconfig_tmp.jcf, jconfig_tmp1.jcf and any other numbered twin.
    return name.rfind("jconfig_tmp", 0) == 0 && name.size() >= 15 &&
           name.compare(name.size() - 4, 4, ".jcf") == 0;
}

// True when `target` (a path through no more links) lies in one of the own
// folders of `program_folder`, at any depth.
bool in_own_folder(const fs::path& program_folder, const fs::path& target) {
    for (fs::path folder = target.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        for (std::string_view own : kOwnFolders)
            if (same_file(folder, program_folder / own)) return true;
        if (folder == folder.root_path() || folder == folder.parent_path()) break;
    }
    return false;
}

// True when `target` (a path through no more links) is one of the files of
// `program_folder` that are the program's.
bool own_file_of(const fs::path& program_folder, const fs::path& target) {
    const bool in_program_folder = same_file(target.parent_path(), program_folder);
    const std::string name = target.filename().string();
    if (in_program_folder && numbered_candidate_twin(name)) return true;
    for (std::string_view own : kOwnNames)
        if ((in_program_folder && name == own) || same_file(target, program_folder / own))
            return true;
    // A file that is there in labs/ or help/; a new name there is the user's.
    return is_file(target) && in_own_folder(program_folder, target);
}

bool own_file(const Simulation& sim, const fs::path& file) {
    const Outcome<fs::path> followed = link_target(file);
    // A link loop: the save itself reports it.
    if (!followed || followed->empty()) return false;
    const fs::path target = fs::absolute(*followed);
    if (own_file_of(sim.program_folder, target)) return true;
    // A tool working in a scratch copy guards the folder it copied as well.
    if (!sim.copied_from.empty() && own_file_of(sim.copied_from, target)) return true;
    // The user's data source entry is the program's too.
    if (const fs::path config_home = user_config_home(); !config_home.empty())
        if (same_file(target, data_source_file(config_home))) return true;
    return false;
}

}  // namespace

std::optional<fs::path> own_file_among(const Simulation& sim, const std::vector<fs::path>& files) {
    for (const fs::path& file : files)
        if (own_file(sim, file)) return file;
    return std::nullopt;
}

std::string own_file_refusal(const fs::path& file) {
    return std::string(kSaveFailedMessage) + ": " + file.string() +
           " is one of the program's own files";
}

}  // namespace trallis
