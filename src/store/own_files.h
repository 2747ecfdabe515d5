// The program's own files: those it ships or keeps in its folder (the
// database, the default and working texts, the lock, the data source entry,
// the default network's picture and hot spots, the manuals' indexes), and
// its folders labs/ and help/, which hold only its own files. No writer a
// user can aim (Save Config, `save`, the designer's Save and Export, in the
// window or from the command line) writes over one of them or into those
// two folders; other new names in the program folder stay the user's. A
// tool working in a scratch copy of the program folder guards the files of
// the folder it copied as well (Simulation::copied_from).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

struct Simulation;

// A file that a save would write and no save may.
struct OwnFile {
    std::filesystem::path file;
    // The program's folder it would be written into (labs or help) when it
    // is no file of the program's yet; empty for one of its own files.
    std::string folder;
    // Why no save writes it, after its name: "is one of the program's own
    // files", or "is in labs/, which holds only the program's own files".
    [[nodiscard]] std::string why() const;
};

// The first of `files` (the files one save would write) that is one of the
// program's own files, else the first that would be written into labs/ or
// help/, whether by its own name or through a link, if one is. Known by the file or folder
// itself (device and inode), so that no path (a link, a second mount of the
// folder) leads a save there; a file is in labs/ or help/ when the folder
// its path resolves to (links and ".." followed as the system follows them)
// lies there.
// Fails, about the file, in the system's words when a file or folder that
// decides it cannot be looked at (an I/O error, a link loop): it is never
// taken for "not the program's".
[[nodiscard]] Outcome<std::optional<OwnFile>> own_file_among(
    const Simulation& sim, const std::vector<std::filesystem::path>& files);

// The words of the refusal of a save onto `own`: the message of a refused
// Save Config, for every writer alike.
[[nodiscard]] std::string own_file_refusal(const OwnFile& own);

}  // namespace trallis
