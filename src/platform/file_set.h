// Files of one folder replaced together: a saved configuration's text and
// table dump, an export's three files, the configuration texts that a commit
// or a load rewrites.
//
// The new bytes of every file are written beside it first (the only step that
// needs space), then a list of the set is written and each file is renamed
// aside and its new copy renamed into its place; the old copies go only once
// every file stands. A failure at any step puts the old files back by
// renames alone. A kill at any moment leaves the list behind, and
// recover_interrupted_writes at the next start puts the old files back (or,
// when every new file had landed, keeps the new ones): the folder then holds
// the old set whole or the new set whole, and none of the writers' files.
//
// A set of saved work (a saved configuration, an export, a design file) may
// lie in any folder. From its first staged file until it is finished it is
// noted in a journal entry in the journal folder (the user's data folder,
// where every start of the programs looks), which names its list by full
// path: the next start finds it there wherever it lies. Its files are
// flushed before they are renamed into place and the folder after the
// renames, so that it also survives a power cut; land() reports success only
// then. The list records what the set wrote into each file, and the writer
// holds a lock on each of its files until the set is finished, each from
// before it has a name (see write_exclusive), so that recovery touches only
// the files of sets whose writers stopped. Writers of saved work take turns at each
// name (NameLock): a save, its put-back and the recovery of a stopped one
// hold the turn from their first step to their last, so that two copies
// saving one name never mix or lose a set either reported saved.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/types.h>

#include "platform/outcome.h"
#include "platform/text_file.h"
#include "platform/writer_lock.h"

namespace trallis {

// How a set is written: the working files of the program folder are
// `cached`, saved work is `flushed` and journaled in `journal_folder`.
struct SetWriting {
    Flush flush = Flush::cached;
    std::filesystem::path journal_folder;  // none when empty
};

class FileSet {
public:
    // What stood at a name that the set made, by device and inode.
    struct Made {
        dev_t device = 0;
        ino_t inode = 0;
        bool made = false;
    };

    FileSet();
    explicit FileSet(SetWriting writing);
    // A set neither kept nor put back is put back; new copies that never
    // landed are removed.
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // A text unique to this set, for files that carry a mark of the set they
    // were written with.
    [[nodiscard]] const std::string& id() const { return id_; }

    // Writes the new bytes of `file` beside it, into a new copy that no one
    // else could have made; fails with the system's answer, about the file
    // or folder of the step that failed, when they could not be written.
    // `file` is the name the caller decided on (a door such as set_files()
    // follows the links once): no link at it is followed here, and one that
    // stands there when the set lands is refused, never written through.
    // Every file of a set lies in the folder of the first: a file elsewhere
    // is refused (invalid argument), as is a second path to a file already
    // staged (file exists). A lookup the system cannot answer fails the
    // step in its words. A journaled set first notes
    // itself in the journal, takes its turn at the file's name (waiting for
    // another writer of it up to kNameLockWait, then failing with "another
    // program is saving NAME there") and, at its first file, finishes what
    // stopped writers left in that folder (so a save clears the dead
    // leftovers of its names).
    Outcome<void> stage(const std::filesystem::path& file, const std::string& bytes);
    // The same with lines, each followed by CR LF.
    Outcome<void> stage_lines(const std::filesystem::path& file,
                              const std::vector<std::string>& lines);

    // Puts every staged file in place, keeping the old files until keep() or
    // put_back(). Fails when a step failed (with the system's answer, an I/O
    // error when it gave none, about the file or folder of that step): the
    // old files are back then.
    Outcome<void> land();
    // The new files stay; the old copies and the list go. One of them, or
    // a turn's file, that cannot be removed is left to the next start,
    // which the set's journal entry (kept then) leads there.
    void keep();
    // Every file as it was before land(), by renames only.
    void put_back();

    // land() and keep() at once.
    Outcome<void> replace();

    // What the recovery of the set's folder, when the first file was staged,
    // left alone and why, for the log.
    [[nodiscard]] const std::vector<std::string>& recovery_log() const { return recovery_log_; }

private:
    struct Member {
        std::filesystem::path file;
        std::string digest;  // of the new bytes, for the list
        std::string new_token, old_token;
        bool had_old = false;  // the file was there when the set landed
        bool old_aside = false;
        bool new_in_place = false;
        // What the set made at its copies' names, the only files it removes there.
        Made new_made, old_made;
        [[nodiscard]] std::filesystem::path new_copy() const {
            return scratch_file(file, ScratchRole::new_copy, new_token);
        }
        [[nodiscard]] std::filesystem::path old_copy() const {
            return scratch_file(file, ScratchRole::old_copy, old_token);
        }
    };
    void drop_new_copies();
    // Removes a hidden file of the set when it is still what `made` records,
    // noting a removal that failed.
    void remove_hidden(const std::filesystem::path& file, const Made& made);
    Outcome<void> write_list(const std::filesystem::path& list, const std::string& bytes);
    Outcome<void> begin_journal_entry(const std::filesystem::path& first);
    void recover_own_folder(const std::filesystem::path& first);
    Outcome<void> put_in_place();
    void end_journal_entry();

    SetWriting writing_;
    // On the journal entry from before it has a name, let go last.
    WriterLock entry_lock_;
    // The turns of a set of saved work at its names, held to its last step
    // (and let go after the locks of its files, before its entry goes).
    std::vector<NameLock> turns_;
    std::filesystem::path journal_entry_;  // while the set is noted there
    Made entry_made_, list_made_;
    std::string id_;
    std::string list_token_;
    std::vector<Member> members_;
    std::filesystem::path list_;  // the set's list while it is landed
    // On every file of the set this writer made or put aside, from the
    // moment it stood under its name (let go first).
    std::vector<WriterLock> locks_;
    bool landed_ = false;
    // False once a hidden file of the set could not be removed: the journal
    // entry then stays, to lead the next start to it.
    bool all_removed_ = true;
    std::vector<std::string> recovery_log_;
};

// The folder of a path, "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& p);

// The file a link leads to (through every link on the way, made or not
// yet), or `file` itself when it is no link; fails, about the link, with the
// system's answer when the links cannot be followed (a loop) or looked at
// (an I/O error: never taken for "no link"), and refused for a link of
// another user in a folder that every user may write (mode 1777).
Outcome<std::filesystem::path> link_target(const std::filesystem::path& file);

// The reason of a failed step of a set in words for a message: the
// system's, named after the journal folder when the step that failed was
// the journal entry's (the folder saved into may well be writable).
std::string failure_words(const Failure& failure, const std::filesystem::path& journal_folder);

// One file written as saved work: a set of one, journaled in
// `journal_folder` and on the disk before it reports success; `file` is the
// name decided on, no link at it followed. Fails as a
// set's step fails, with the old file in place, when it could not be written.
Outcome<void> save_journaled(const std::filesystem::path& file, const std::string& bytes,
                             const std::filesystem::path& journal_folder);

// Finishes in `folder` (not its subfolders) what writers that are no longer
// running left: a set that was landing is put back or kept as above (and so
// is every set that a journal entry in `folder` names, in its own folder), and
// every file the writers made beside a file is removed (so are the new
// copies "X.jcf.exporting", "X.tbl.exporting" and "X.jpg.exporting" of the
// export of earlier versions). Files of a writer that still runs are left
// alone: a writer runs while it holds the lock of its files, so a number
// that now belongs to another process (after a reboot) keeps nothing.
//
// Recovery takes the turn at every name of a set before it checks it, and
// leaves a set whose name another writer holds to that writer; it removes a
// file only while it holds the file's lock itself. It removes the turns'
// files that stopped writers left, and those of the names it settles.
//
// Recovery renames and removes only regular files of the running user (no
// link, FIFO or device), in the folder of the list that names them, under the
// writers' hidden names of that set, and a visible file only when it holds
// the bytes that the set wrote into it. A list, a journal entry or a file that
// fails a check or cannot be looked at, a folder that cannot be listed, and
// a set whose old file cannot be put back, is left as it stands, with the
// writer's other files, and the reason is returned for the log. A journal
// entry cut short as it was written leads nowhere and goes.
std::vector<std::string> recover_interrupted_writes(const std::filesystem::path& folder);

// Follows every journal entry in `journal_folder` that a stopped writer left
// to its set's folder, finishes the sets there as above and removes the
// entry once nothing of its set is left; an entry whose folder cannot be
// reached, or is not the folder the set was written in (by its device and
// inode: the empty mount point of a disk not mounted), or whose set could
// not be finished (a rename that failed) stays for a later start; so does
// every entry whose set, folder or files cannot be looked at, and every
// entry when the journal folder cannot be listed: a lookup that fails is
// never an answer. Returns the reasons of what was left alone, for the log.
std::vector<std::string> recover_journaled_writes(const std::filesystem::path& journal_folder);

}  // namespace trallis
