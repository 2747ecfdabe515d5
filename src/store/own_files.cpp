#include "store/own_files.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The folder that `target` (an absolute path) lands in, as the system
// resolves its path: the longest part that exists with its links and ".."
// followed (a ".." after a link leads to the parent of the link's target),
// the rest as written, which exists nowhere yet. Where the links cannot be
// followed by their text (a link of the system's own, such as /proc/N/root,
// leads elsewhere than its text says) the path stands as written. Fails
// when the system cannot tell (an I/O error, a folder that may not be
// searched, a link loop): a folder it names is never passed over on a
// lookup that failed.
Outcome<fs::path> landing_folder(const fs::path& target) {
    const fs::path written = target.parent_path();
    fs::path existing = written, rest;
    for (;;) {
        const Outcome<std::optional<fs::path>> resolved = resolved_path(existing);
        if (!resolved) return resolved.failure();
        if (*resolved) {
            const Outcome<bool> same = one_file(**resolved, existing);
            if (!same) return same.failure();
            if (!*same) return written;
            return rest.empty() ? **resolved : (**resolved / rest).lexically_normal();
        }
        // Nothing stands there: the part above it is looked at.
        if (existing == existing.parent_path() || existing.parent_path().empty()) return written;
        rest = rest.empty() ? existing.filename() : existing.filename() / rest;
        existing = existing.parent_path();
    }
}

// The own folder of `program_folder` in which `target` (a path through no
// more links) lands, at any depth; none when it lands in none.
Outcome<std::optional<std::string_view>> own_folder_of(const fs::path& program_folder,
                                                       const fs::path& target) {
    const Outcome<fs::path> landing = landing_folder(target);
    if (!landing) return landing.failure();
    for (fs::path folder = *landing; !folder.empty(); folder = folder.parent_path()) {
        for (std::string_view own : kOwnFolders) {
            const Outcome<bool> same = one_file(folder, program_folder / own);
            if (!same) return same.failure();
            if (*same) return std::optional<std::string_view>(own);
        }
        if (folder == folder.root_path() || folder == folder.parent_path()) break;
    }
    return std::optional<std::string_view>();
}

// Whether `target` (the stat of it, none when it is not there) is the file
// at `own`; fails when `own` cannot be looked at.
Outcome<bool> is_the_file(const std::optional<struct stat>& target, const fs::path& own) {
    if (!target) return false;
    const Outcome<std::optional<struct stat>> standing = look_up(own);
    if (!standing) return standing.failure();
    return *standing && (*standing)->st_dev == target->st_dev &&
           (*standing)->st_ino == target->st_ino;
}

// `file` as one that no save may write when `target` (where it leads, a
// path through no more links) is one of the files of `program_folder` that
// are the program's or lies in one of its own folders.
Outcome<std::optional<OwnFile>> own_file_of(const fs::path& program_folder, const fs::path& file,
                                            const fs::path& target) {
    using Found = std::optional<OwnFile>;
    const Outcome<std::optional<struct stat>> standing = look_up(target);
    if (!standing) return standing.failure();
    const Outcome<bool> in_program_folder = one_file(target.parent_path(), program_folder);
    if (!in_program_folder) return in_program_folder.failure();
    const std::string name = target.filename().string();
    if (*in_program_folder && numbered_candidate_twin(name)) return Found(OwnFile{file, {}});
    for (std::string_view own : kOwnNames) {
        if (*in_program_folder && name == own) return Found(OwnFile{file, {}});
        const Outcome<bool> same = is_the_file(*standing, program_folder / own);
        if (!same) return same.failure();
        if (*same) return Found(OwnFile{file, {}});
    }
    // Everything in labs/ and help/, there now or not: a file there is the
    // program's (a shipped one is refreshed over a copy of its own).
    const Outcome<std::optional<std::string_view>> folder = own_folder_of(program_folder, target);
    if (!folder) return folder.failure();
    if (*folder) {
        const bool there = *standing && S_ISREG((*standing)->st_mode);
        return Found(OwnFile{file, there ? std::string() : std::string(**folder)});
    }
    return Found();
}

Outcome<std::optional<OwnFile>> own_file(const Simulation& sim, const fs::path& file) {
    const Outcome<fs::path> followed = link_target(file);
    if (!followed) return Failure(followed.failure()).about(file);
    const fs::path target = fs::absolute(*followed);
    Outcome<std::optional<OwnFile>> own = own_file_of(sim.program_folder, file, target);
    if (!own || *own) return own;
    // A tool working in a scratch copy guards the folder it copied as well.
    if (!sim.copied_from.empty()) {
        own = own_file_of(sim.copied_from, file, target);
        if (!own || *own) return own;
    }
    // The user's data source entry is the program's too.
    if (const fs::path config_home = user_config_home(); !config_home.empty()) {
        const Outcome<bool> same = one_file(target, data_source_file(config_home));
        if (!same) return same.failure();
        if (*same) return std::optional<OwnFile>(OwnFile{file, {}});
    }
    return std::optional<OwnFile>();
}

}  // namespace

std::string OwnFile::why() const {
    if (folder.empty()) return file.string() + " is one of the program's own files";
    return file.string() + " is in " + folder + "/, which holds only the program's own files";
}

Outcome<std::optional<OwnFile>> own_file_among(const Simulation& sim,
                                               const std::vector<fs::path>& files) {
    // One of the program's own files is named before a new name in its
    // folders: that is what the save would have replaced.
    std::optional<OwnFile> first_new;
    for (const fs::path& file : files) {
        Outcome<std::optional<OwnFile>> own = own_file(sim, file);
        if (!own) return own;
        if (!*own) continue;
        if ((*own)->folder.empty()) return own;
        if (!first_new) first_new = std::move(*own);
    }
    return first_new;
}

std::string own_file_refusal(const OwnFile& own) {
    return std::string(kSaveFailedMessage) + ": " + own.why();
}

}  // namespace trallis
