/*
 * Writes and reads the two records a set leaves for recovery: the list of its files and the
 * journal entry that leads to that list. The writers join their fields with single blanks and end
 * each line with CR LF. The readers split off words from the left with take_word, so the last
 * field (a file name, a path) is simply the rest of the line and may hold blanks. Each reader
 * answers malformed, with its reason, at the first thing that does not fit.
 */
#include "platform/set_records.h"

#include <exception>

#include "platform/text_file.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// The trailing blanks are part of the mark: the parser tests these as prefixes, so "replacedx"
// starts no line of a set.
constexpr std::string_view kReplaced = "replaced ";
constexpr std::string_view kAdded = "added ";
// Before the identity of a journal entry's folder.
constexpr std::string_view kFolder = "folder ";

// A file name of the folder itself: a list never names a file elsewhere.
bool plain_name(const std::string& name) {
    // A blank is allowed: the name is whatever is left of the line, so "my notes.txt" is one name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool is_token(const std::string& word) {
    // Exactly sixteen lowercase hex digits, the form new_scratch_token gives; an uppercase digit
    // or a fifteen-digit word is refused.
    return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The first word of `rest` (up to a blank), taken off it; none without a blank.
std::optional<std::string> take_word(std::string& rest) {
    // Only a blank ends a word, so the line's last field is never taken here. For "d1 ab cd x.txt"
    // it gives "d1" and leaves "ab cd x.txt".
    const auto blank = rest.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    std::string word = rest.substr(0, blank);
    rest.erase(0, blank + 1);
    return word;
}

}  // namespace

// The name goes last because only it may hold blanks; the fields come in the order parse_set_list
// takes them.
std::string set_list_text(const std::vector<ListedFile>& files) {
    std::vector<std::string> lines;
    for (const ListedFile& f : files)
        lines.push_back(std::string(f.added ? kAdded : kReplaced) + f.digest + " " + f.new_token +
                        " " + f.old_token + " " + f.name);
    return crlf_lines(lines);
}

Outcome<std::vector<ListedFile>> parse_set_list(std::string_view bytes, bool with_tokens) {
    const auto malformed = [](std::string why) {
        return Failure::of(FailureKind::malformed, std::move(why));
    };
    std::vector<ListedFile> files;
    for (const std::string& line : lines_of(std::string(bytes))) {
        const bool added = line.rfind(kAdded, 0) == 0;
        if (!added && line.rfind(kReplaced, 0) != 0) {
            return malformed("holds a line that names no file of a set");
        }
        // rest starts as everything after the mark and loses one word per take_word.
        std::string rest = line.substr(added ? kAdded.size() : kReplaced.size());
        ListedFile f;
        f.added = added;
        const auto digest = take_word(rest);
        std::optional<std::string> new_token, old_token;
        if (with_tokens) {
            new_token = take_word(rest);
            old_token = take_word(rest);
        }
        // With tokens, both must be well formed and differ; a digest may be any word that is not
        // empty.
        if (!digest || digest->empty() || !plain_name(rest) ||
            (with_tokens && (!new_token || !old_token || !is_token(*new_token) ||
                             !is_token(*old_token) || *new_token == *old_token))) {
            return malformed("names a file without what the set wrote into it");
        }
        f.digest = *digest;
        f.name = rest;
        if (with_tokens) {
            f.new_token = *new_token;
            f.old_token = *old_token;
        }
        // A duplicate name is refused; the scan covers at most seventeen earlier entries.
        for (const ListedFile& before : files)
            if (before.name == f.name) return malformed("names " + f.name + " twice");
        files.push_back(std::move(f));
        // Reading stops at the seventeenth file (kMostFilesInASet is 16), so an oversized text is
        // not parsed to its end; the check below refuses it.
        if (files.size() > kMostFilesInASet) break;
    }
    // Empty bytes give no lines and so "names no file".
    if (files.empty() || files.size() > kMostFilesInASet)
        return malformed(files.empty() ? "names no file" : "names too many files");
    return files;
}

// The three numbers go first so that the path, which may hold blanks, is the rest of the line:
// device 2049, inode 12, file system 7 and /a/b give "folder 2049 12 7 /a/b" and CR LF.
std::string journal_entry_text(const fs::path& list, const std::optional<FolderIdentity>& folder) {
    std::string text;
    if (folder)
        text = std::string(kFolder) + std::to_string(folder->device) + " " +
               std::to_string(folder->inode) + " " + std::to_string(folder->file_system) + " ";
    return text + list.string() + "\r\n";
}

Outcome<JournalEntry> parse_journal_entry(std::string_view bytes) {
    // An entry is written whole in one step; a kill or a power cut between
    // its creation and its line end leaves one shorter.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") return JournalEntry{true, {}, std::nullopt};
    std::string_view line = bytes.substr(0, bytes.size() - 2);
    std::optional<FolderIdentity> folder;
    // Without the mark the whole line is the path, as in entries of earlier versions.
    if (line.substr(0, kFolder.size()) == kFolder) {
        std::string rest(line.substr(kFolder.size()));
        FolderIdentity id;
        for (unsigned long long* number : {&id.device, &id.inode, &id.file_system}) {
            const auto word = take_word(rest);
            // Twenty digits hold 18446744073709551615, the largest 64-bit value; a larger
            // twenty-digit number makes stoull throw, which is caught below.
            if (!word || word->empty() || word->size() > 20 ||
                word->find_first_not_of("0123456789") != std::string::npos)
                return Failure::of(FailureKind::malformed, "names no folder of a set");
            try {
                *number = std::stoull(*word);
            } catch (const std::exception&) {
                return Failure::of(FailureKind::malformed, "names no folder of a set");
            }
        }
        folder = id;
        // rest is what follows the three numbers, so the path is that many bytes at the end of the
        // line.
        line = line.substr(line.size() - rest.size());
    }
    // The list's folder may be named through ".." or links (as earlier
    // versions named it, by the path the save was given): the reader
    // resolves it as the system does.
    const fs::path list{std::string(line)};
    const auto name = parse_scratch_name(list.filename().string());
    // A line break or NUL in the path, a relative path, or a file name that is not a list's
    // scratch name makes the entry malformed.
    if (line.find('\n') != std::string_view::npos || line.find('\0') != std::string_view::npos ||
        !list.is_absolute() || !name || name->role != ScratchRole::set_list)
        return Failure::of(FailureKind::malformed, "names no list of a set");
    return JournalEntry{false, list, folder};
}

}  // namespace trallis
