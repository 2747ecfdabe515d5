#include "store/own_files.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/data_source.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/folder_lock.h"
#include "platform/program_folder.h"
#include "platform/shipped_files.h"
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
constexpr std::array<std::string_view, 22> kOwnNames = {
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
    kShippedList,
    kCopyRecord,
    kShippedDataSource,
    "harnwick-fig.jpg",
    "harnwick-fig.tbl",
    "labs-sim.txt",
    "loadlabs.txt",
    "lab_basic_network.txt",
    "show_config.txt",
    "show_op.txt",
};

// The program folder's folders that hold only the program's own files.
constexpr std::array<std::string_view, 2> kOwnFolders = {"labs", "help"};

bool numbered_candidate_twin(const std::string& name) {
    // jconfig_tmp.jcf, jconfig_tmp1.jcf and any other numbered twin.
    return name.rfind("jconfig_tmp", 0) == 0 && name.size() >= 15 &&
           name.compare(name.size() - 4, 4, ".jcf") == 0;
}

// The folder that `target` lands in, as the system resolves its path: the
// part that exists with its links and ".." followed (a ".." after a link
// leads to the parent of the link's target), the rest as written, which
// exists nowhere yet. Where the path cannot be resolved (a folder that may
// not be searched, a link loop) the save fails anyway; it stands as written
// then, so that no folder it names is passed over.
fs::path landing_folder(const fs::path& target) {
    std::error_code failed;
    fs::path folder = fs::weakly_canonical(target.parent_path(), failed);
    return failed || folder.empty() ? target.parent_path() : folder;
}

// The own folder of `program_folder` in which `target` (a path through no
// more links) lands, at any depth; none when it lands in none.
std::optional<std::string_view> own_folder_of(const fs::path& program_folder,
                                              const fs::path& target) {
    for (fs::path folder = landing_folder(target); !folder.empty(); folder = folder.parent_path()) {
        for (std::string_view own : kOwnFolders)
            if (same_file(folder, program_folder / own)) return own;
        if (folder == folder.root_path() || folder == folder.parent_path()) break;
    }
    return std::nullopt;
}

// `file` as one that no save may write when `target` (where it leads, a
// path through no more links) is one of the files of `program_folder` that
// are the program's or lies in one of its own folders.
std::optional<OwnFile> own_file_of(const fs::path& program_folder, const fs::path& file,
                                   const fs::path& target) {
    const bool in_program_folder = same_file(target.parent_path(), program_folder);
    const std::string name = target.filename().string();
    if (in_program_folder && numbered_candidate_twin(name)) return OwnFile{file, {}};
    for (std::string_view own : kOwnNames)
        if ((in_program_folder && name == own) || same_file(target, program_folder / own))
            return OwnFile{file, {}};
    // Everything in labs/ and help/, there now or not: a file there is the
    // program's (a shipped one is refreshed over a copy of its own).
    if (const auto folder = own_folder_of(program_folder, target))
        return OwnFile{file, is_file(target) ? std::string() : std::string(*folder)};
    return std::nullopt;
}

std::optional<OwnFile> own_file(const Simulation& sim, const fs::path& file) {
    const Outcome<fs::path> followed = link_target(file);
    // A link loop: the save itself reports it.
    if (!followed || followed->empty()) return std::nullopt;
    const fs::path target = fs::absolute(*followed);
    if (auto own = own_file_of(sim.program_folder, file, target)) return own;
    // A tool working in a scratch copy guards the folder it copied as well.
    if (!sim.copied_from.empty())
        if (auto own = own_file_of(sim.copied_from, file, target)) return own;
    // The user's data source entry is the program's too.
    if (const fs::path config_home = user_config_home(); !config_home.empty())
        if (same_file(target, data_source_file(config_home))) return OwnFile{file, {}};
    return std::nullopt;
}

}  // namespace

std::string OwnFile::why() const {
    if (folder.empty()) return file.string() + " is one of the program's own files";
    return file.string() + " is in " + folder + "/, which holds only the program's own files";
}

std::optional<OwnFile> own_file_among(const Simulation& sim, const std::vector<fs::path>& files) {
    // One of the program's own files is named before a new name in its
    // folders: that is what the save would have replaced.
    std::optional<OwnFile> first_new;
    for (const fs::path& file : files)
        if (auto own = own_file(sim, file)) {
            if (own->folder.empty()) return own;
            if (!first_new) first_new = std::move(own);
        }
    return first_new;
}

std::string own_file_refusal(const OwnFile& own) {
    return std::string(kSaveFailedMessage) + ": " + own.why();
}

}  // namespace trallis
