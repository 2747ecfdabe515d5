// Single-byte text files with CR LF line ends.
//
// Reading accepts CR LF or LF; bytes pass through unchanged. Every rewrite
// goes through a scratch file in the same folder and a rename, so a crash
// never leaves half a file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

class WriterLock;

// The lines of a file without their line ends; an empty list when the file
// is missing or unreadable (callers that must tell the two apart use exists()).
std::vector<std::string> read_lines(const std::filesystem::path& file);
// The lines of a text held in memory, read as read_lines reads a file.
std::vector<std::string> lines_of(const std::string& bytes);
// The whole file as bytes; empty when missing.
std::string read_text(const std::filesystem::path& file);
// The whole file as bytes, or why it cannot be read whole: missing, or the
// system's answer (unreadable, a folder, a FIFO or a device in its place).
// A file longer than `limit` bytes is refused (EFBIG in Failure::error).
Outcome<std::string> read_text_checked(const std::filesystem::path& file,
                                       std::size_t limit = static_cast<std::size_t>(-1));
// The same for a text the program cannot do without (a configuration text):
// throws FailureError naming the file, with the system's reason, when it
// cannot be read, so that it is never taken for an empty text.
std::string read_text_strict(const std::filesystem::path& file);
std::vector<std::string> read_lines_strict(const std::filesystem::path& file);
// The whole file as bytes when it is a regular file of the running user, no
// link, and at most `limit` bytes long; refused otherwise (with ELOOP in
// Failure::error for a link, EPERM for another user's file, EFBIG when
// longer), or as read_text_checked fails.
Outcome<std::string> read_own_file(const std::filesystem::path& file, std::size_t limit);

// The lines, each followed by CR LF, as a file holds them.
std::string crlf_lines(const std::vector<std::string>& lines);

// How far a writer takes the bytes it wrote. `cached` leaves them to the
// system, which writes them out in its own time: a power cut may lose them.
// `flushed` waits until the disk holds them: a file is flushed before it is
// renamed into place, and its folder after the rename, so that the folder
// holds the old file or the new one whole however the machine stops.
enum class Flush { cached, flushed };

// Writes the lines, each followed by CR LF, replacing the file atomically.
// Fails with the system's answer ("No space left on device") when the file
// could not be written; the old file stays.
Outcome<void> write_lines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Writes the bytes as they are, replacing the file atomically.
Outcome<void> write_text(const std::filesystem::path& file, const std::string& bytes);
// Copies a file over another atomically; missing when the source is no
// file, a failure naming it when it cannot be looked up or read, or as
// write_text fails.
Outcome<void> copy_text_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Throws the write's Failure (FailureError) when it failed, about `file`
// unless it names the file that failed itself, so that the command that
// wrote it fails as a whole and the boundary shows the system's reason.
void check_written(const Outcome<void>& written, const std::filesystem::path& file);

// ---- the files the writers make beside a file --------------------------------
//
// Each is hidden and named so that no user would choose the name, and no
// one could guess it before it is made: "." + the file's name + "~trallis-"
// + its role + "-" + the writer's process number + "-" + a token of 64
// random bits, as in ".lab.jcf~trallis-new-4711-0123456789abcdef". The
// file's name is cut short where the whole would be longer than a folder
// allows (255 bytes). Earlier versions named them without the token.

enum class ScratchRole {
    new_copy,  // the new bytes, before they replace the file
    old_copy,  // the file's old bytes, kept until a set of files stands
    set_list,  // the list of a set of files being replaced together
    journal,   // in the program folder: names the list of a set being written
};

// A new token of 16 hex digits, from the system's random source.
std::string new_scratch_token();

// The file of `role` beside `file` with `token`, of this process or of the
// process `writer`.
std::filesystem::path scratch_file(const std::filesystem::path& file, ScratchRole role,
                                   std::string_view token);
std::filesystem::path scratch_file(const std::filesystem::path& file, ScratchRole role, long writer,
                                   std::string_view token);

// What the name of a file the writers made says; none for any other name.
struct ScratchName {
    std::string file;  // the name of the file it belongs to (cut short for a long one)
    ScratchRole role;
    long writer;        // the process number of its writer
    std::string token;  // empty in the names of earlier versions
};
std::optional<ScratchName> parse_scratch_name(const std::string& name);

// The longest name a folder holds on the file systems the program runs on.
inline constexpr std::size_t kLongestName = 255;

// How write_exclusive puts a new file under its name where the file system
// makes no unnamed files.
enum class Placing {
    at_once,  // made under its name, and locked at once
    whole,    // written into a hidden copy beside it, renamed to the name whole
};

// Who may read a new file: every user as the umask allows, as saved work
// is, or its owner alone.
enum class Access { as_umask_allows, owner_only };

// Creates `file`, which must not be there yet (a link, a FIFO or any file
// in its place is refused with EEXIST, never written through), and writes
// the bytes into it; fails (leaving no file) with the system's answer when
// they could not be written or the file could not be locked. `lock` holds
// the file's lock (see writer_lock.h) from before it has a name: the file
// is made unnamed in its folder, locked, written, then linked in under its
// name, whole. Where the file system makes no unnamed files, it is made as
// `placing` says and locked at once; one that a recovery removed before it
// was locked is made again.
Outcome<void> write_exclusive(const std::filesystem::path& file, const std::string& bytes,
                              Flush flush, WriterLock& lock, Placing placing = Placing::at_once,
                              Access access = Access::as_umask_allows);
// Waits until the disk holds the names of `folder` as they are now (files
// added, renamed or removed there). Fails when it could not; a file system
// that answers that it cannot flush a folder (EINVAL, ENOTSUP) counts as done.
Outcome<void> flush_folder(const std::filesystem::path& folder);
// Renames a file, replacing `to`: every rename by which the writers replace a
// file goes through here. Fails with the system's answer.
Outcome<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file to a name that must be free: fails with EEXIST when
// anything stands there (which stays as it is), and with the lookup's
// failure when the system cannot tell whether anything does.
Outcome<void> rename_aside(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file if it is there, as far as it can: for a cleanup that goes
// on without an answer (a hidden file of a step that failed, a leftover
// whose removal the next start's recovery tries again). A removal that
// fails is not told; a caller that must know looks again.
void remove_file(const std::filesystem::path& file);

// Joins lines with CR LF between them (no line end after the last).
std::string join_crlf(const std::vector<std::string>& lines);

}  // namespace trallis
