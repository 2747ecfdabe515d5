// What a set of files (file_set.h) writes about itself for recovery: the
// list beside its files and the journal entry that leads to the list, and
// their readers, which take nothing on trust.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

// One file of a set, as its list names it.
struct ListedFile {
    std::string name;    // in the list's folder
    std::string digest;  // what the set wrote into it
    bool added = false;  // not there before the set landed
    // The tokens of its new copy and its old copy; empty in the lists of
    // earlier versions, whose names carry none.
    std::string new_token, old_token;
};

// The most files a list names.
inline constexpr std::size_t kMostFilesInASet = 16;

// The text of a list: one line a file, "replaced" or "added", its digest,
// its two tokens and its name.
std::string set_list_text(const std::vector<ListedFile>& files);
// The files of a list's text; malformed, with the reason, when a line does
// not name one file of the folder with its digest (and, when `with_tokens`,
// its tokens), or when it names no file or too many.
Outcome<std::vector<ListedFile>> parse_set_list(std::string_view bytes, bool with_tokens);

// What tells the folder a set was written in from another folder at its
// path (the empty mount point of a disk not mounted, a folder made anew):
// its device and inode, and the number of its file system, which stays
// when the same disk comes back as another device.
struct FolderIdentity {
    unsigned long long device = 0, inode = 0, file_system = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The text of a journal entry: the identity of the set's folder, the
// list's full path and a line end, by which a cut entry is told from a
// whole one (entries of earlier versions hold the path alone). The writers
// name the folder as the system resolved it (no link, no ".."); entries of
// earlier versions may name it through either.
std::string journal_entry_text(const std::filesystem::path& list,
                               const std::optional<FolderIdentity>& folder);
// What a journal entry's text says.
struct JournalEntry {
    bool cut = false;            // written only in part: it leads nowhere
    std::filesystem::path list;  // the list it names, when whole
    std::optional<FolderIdentity> folder;  // none in entries of earlier versions
};
// Malformed, with the reason, when a whole entry names no list of a set.
Outcome<JournalEntry> parse_journal_entry(std::string_view bytes);

}  // namespace trallis
