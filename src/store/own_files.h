// The program's own files: those it ships or keeps in its folder (the
// database, the default and working texts, the lock, the data source entry,
// the default network's picture and hot spots, the manuals' indexes and the
// files of labs/ and help/). No writer a user can aim (Save Config, `save`,
// the designer's Save and Export, in the window or from the command line)
// writes over one of them; new names beside them stay the user's. A tool
// working in a scratch copy of the program folder guards the files of the
// folder it copied as well (Simulation::copied_from).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trallis {

struct Simulation;

// The first of `files` (the files one save would write) that is one of the
// program's own files, whether by its own name or through a link, if one is.
// Known by the file itself (device and inode), so that no path (a link, a
// second mount of the folder) leads a save there.
[[nodiscard]] std::optional<std::filesystem::path> own_file_among(
    const Simulation& sim, const std::vector<std::filesystem::path>& files);

// The words of the refusal of a save onto `file`, one of the program's own:
// the message of a refused Save Config, for every writer alike.
[[nodiscard]] std::string own_file_refusal(const std::filesystem::path& file);

}  // namespace trallis
