// The names of the files of one saved set: a configuration text, the table
// dump beside it and, for an export or a lab, the picture. Every save
// (set_files) and every load (set_files_to_read) decides them here, once,
// and hands them down: the writer, its
// locks, its journal and recovery use exactly these names and follow no
// link again, so the name of the text and the names of its companions are
// never decided apart.
//
// The text is the file that the name given leads to: a name that is a link
// stands for the file at its end, as the system follows it. The table dump
// and the picture lie beside that file and are named after it, its
// extension replaced by ".tbl" and ".jpg". So a save through a link writes
// the whole set of the file it leads to, and a load through the link reads
// that same set. A lookup that the system cannot answer (an I/O error) fails
// the decision: it is never taken for "no link".
#pragma once

#include <filesystem>
#include <optional>

#include "platform/outcome.h"

namespace trallis {

struct SetFiles {
    std::filesystem::path given;    // the name as given
    std::filesystem::path text;     // where it leads
    std::filesystem::path tables;   // the table dump beside the text
    std::filesystem::path picture;  // the picture beside the text
};

// The file that a save to `given` writes: the file it leads to. Refused,
// naming the path, when `given` or the file it leads to names a folder (it
// ends in "/", "/." or "/.."): a save writes a file, and no step of it is
// taken in a folder of that name. Fails, about the link, in the system's
// words when a link on the way cannot be read or followed (a loop), and
// refused for another user's link in a folder that every user may write.
// The design file's Save writes this one file.
[[nodiscard]] Outcome<std::filesystem::path> saved_file(const std::filesystem::path& given);

// The files of the set that a save to `given` writes: saved_file() and the
// companions beside it. Fails as saved_file() fails.
[[nodiscard]] Outcome<SetFiles> set_files(const std::filesystem::path& given);

// What a save writes besides the text and its table dump.
enum class SetPicture { none, written };

// Why a save may not write `files` (the picture only when `picture` says it
// is written), before anything is written: the name given is a link to a
// file whose name does not end in exactly ".jcf" (its companions, named
// after that file, would be the files of another set), or a link into
// another folder (a save writes into the folder it names), or a companion
// is itself a link (it would write a file of another name, which may belong
// to another set). Refused, naming the file; a failure in the system's words
// when a file cannot be looked at; none when the save may go on.
[[nodiscard]] std::optional<Failure> set_write_refusal(const SetFiles& files, SetPicture picture);

// The files a load of `given` reads: those of set_files(), except that when
// `given` is a link and the dump beside the file it leads to is missing or of
// another save than the text, the dump and picture named after the link are
// read when they are of the text's save (earlier versions named a set's
// companions after a link they saved through). Fails, naming the file, with
// the system's words when a file it must read to tell cannot be read.
[[nodiscard]] Outcome<SetFiles> set_files_to_read(const std::filesystem::path& given);

}  // namespace trallis
