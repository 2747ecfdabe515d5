#include "platform/file_set.h"

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/process_running.h"
#include "platform/set_records.h"
#include "platform/text_file.h"
#include "platform/write_seam.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

std::string hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return out;
}

// Unique between any two sets ever written: the time to the nanosecond and
// 64 bits from the system's random source.
std::string new_set_id() {
    std::random_device random;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) | random();
    return hex(static_cast<std::uint64_t>(ns)) + hex(bits);
}

// Whether anything stands at `p` (a link itself counts); fails when the
// system cannot tell.
Outcome<bool> is_there(const fs::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p, Links::not_followed);
    if (!standing) return standing.failure();
    return standing->has_value();
}

// A regular file of the running user, itself and no link to one: the only
// kind of file recovery renames or removes. Fails when the system cannot tell.
Outcome<bool> own_regular(const fs::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p, Links::not_followed);
    if (!standing) return standing.failure();
    return *standing && S_ISREG((*standing)->st_mode) && (*standing)->st_uid == ::geteuid();
}

// The device and inode of what stands at a path (no link followed), by
// which a writer removes only what it made itself: whatever another user
// put at a name since stays.
using Made = FileSet::Made;
// Nothing recorded when nothing stands there; fails when the system cannot tell.
Outcome<Made> made_at(const fs::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p, Links::not_followed);
    if (!standing) return standing.failure();
    if (!*standing) return Made{};
    return Made{(*standing)->st_dev, (*standing)->st_ino, true};
}
// True while `p` is what `made` records; fails when the system cannot tell.
Outcome<bool> still_made(const fs::path& p, const Made& made) {
    const Outcome<Made> now = made_at(p);
    if (!now) return now.failure();
    return made.made && now->made && now->device == made.device && now->inode == made.inode;
}
// Removes `p` when it is still what `made` records; false when it is, or
// may be, and could not be removed.
[[nodiscard]] bool remove_made(const fs::path& p, const Made& made) {
    const Outcome<bool> before = still_made(p, made);
    if (before && !*before) return true;
    if (before) remove_file(p);
    const Outcome<bool> after = still_made(p, made);
    return after && !*after;
}

// The full path of the folder of `file` as the system resolves it: every
// link followed, a ".." after a link leading to the parent of the link's
// target. The journal names a set's list in it, so that recovery finds the
// folder the set was written in whatever path the save was given. Where
// that name does not lead to the same folder (a link of the system's own,
// such as /proc/N/root, leads elsewhere than its text says), or the folder
// is not there, the folder stands as the path names it. Fails, about the
// folder, when the system cannot tell.
Outcome<fs::path> resolved_folder_of(const fs::path& file) {
    const fs::path folder = folder_of(file);
    // A working folder that is gone (the only failure here) leaves the path
    // as named, which then resolves to nothing.
    std::error_code no_working_folder;
    fs::path given = fs::absolute(folder, no_working_folder);
    if (no_working_folder) given = folder;
    const Outcome<std::optional<fs::path>> resolved = resolved_path(folder);
    if (!resolved) return resolved.failure();
    if (!*resolved) return given;
    const Outcome<bool> same = one_file(**resolved, folder);
    if (!same) return same.failure();
    return *same ? **resolved : given;
}

// The identity of `folder` by which recovery knows it again; none when no
// folder stands there; fails when the system cannot tell.
Outcome<std::optional<FolderIdentity>> folder_identity_of(const fs::path& folder) {
    const Outcome<std::optional<struct stat>> standing = look_up(folder);
    if (!standing) return standing.failure();
    if (!*standing || !S_ISDIR((*standing)->st_mode)) return std::optional<FolderIdentity>();
    FolderIdentity id{static_cast<unsigned long long>((*standing)->st_dev),
                      static_cast<unsigned long long>((*standing)->st_ino), 0};
    struct statfs fsst {};
    if (::statfs(folder.c_str(), &fsst) == 0) {
        unsigned int words[2] = {};
        static_assert(sizeof(words) == sizeof(fsst.f_fsid));
        std::memcpy(words, &fsst.f_fsid, sizeof(words));
        id.file_system = (static_cast<unsigned long long>(words[0]) << 32) | words[1];
    }
    return std::optional<FolderIdentity>(id);
}

// The same folder: the same inode, on the same device or on the same file
// system come back as another device (a disk in another port).
bool same_folder(const FolderIdentity& now, const FolderIdentity& then) {
    return now.inode == then.inode &&
           (now.device == then.device || (then.file_system != 0 && now.file_system == then.file_system));
}

// `failure` with `what` put before its reason.
Failure explained(Failure failure, std::string_view what) {
    failure.reason.insert(0, what);
    return failure;
}

// What a set wrote into a file, as its list records it: the bytes' length
// and a 64-bit FNV-1a hash of them, as "HASH-LENGTH". Recovery removes or
// replaces a visible file only when it holds these bytes, so a list that
// names a file the set never wrote changes nothing.
std::string digest_of(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return hex(h) + "-" + std::to_string(bytes.size());
}

// The largest list and journal entry that recovery reads: a set has a few
// files, an entry one path.
constexpr std::size_t kListLimit = 64 * 1024;
constexpr std::size_t kEntryLimit = 4096;

// True when `file` is a regular file of the running user holding the bytes
// that `digest` records; fails when it cannot be read for a reason of the
// system's (an I/O error), which tells nothing of what it holds.
Outcome<bool> holds_digest(const fs::path& file, const std::string& digest) {
    const auto dash = digest.rfind('-');
    if (dash == std::string::npos) return false;
    std::size_t size = 0;
    try {
        size = static_cast<std::size_t>(std::stoull(digest.substr(dash + 1)));
    } catch (const std::exception&) {
        return false;
    }
    const Outcome<std::string> bytes = read_own_file(file, size);
    if (bytes) return digest_of(*bytes) == digest;
    const std::error_code why = bytes.failure().error;
    // Not there, not ours, no file, or longer than what the set wrote.
    if (bytes.failure().kind != FailureKind::system || why == std::errc::invalid_argument ||
        why == std::errc::is_a_directory || why == std::errc::not_a_directory ||
        why == std::errc::operation_not_permitted)
        return false;
    return Failure(bytes.failure()).about(file);
}

// The files of a list; a failure when the list is not one that a set of
// ours wrote: not a regular file of the running user, too long, or not a
// list (set_records.h).
Outcome<std::vector<ListedFile>> read_set_list(const fs::path& list, bool with_tokens) {
    const Outcome<std::string> bytes = read_own_file(list, kListLimit);
    if (!bytes) return explained(bytes.failure(), "cannot be read as a list of ours: ");
    return parse_set_list(*bytes, with_tokens);
}

// What one recovery did not touch, and why, for the log.
struct SetAside {
    std::vector<std::string>& reasons;
    void operator()(const fs::path& file, const std::string& why) const {
        reasons.push_back(file.string() + " was left alone: it " + why);
    }
};

// The turns a recovery takes at the names of the sets it finishes (see
// NameLock), held until the recovery ends; the names that the writer which
// recovers holds itself count as taken.
struct Turns {
    std::set<std::string> held_by_writer;
    std::map<std::string, NameLock> taken;
    // False when another writer holds the turn at `name` now (or it cannot
    // be taken), with the reason.
    // Both are keyed by the name of the turn's file (name_lock_file).
    Outcome<void> take(const fs::path& folder, const std::string& name) {
        const std::string key = name_lock_file(folder / name).filename().string();
        if (held_by_writer.count(key) || taken.count(key)) return {};
        Outcome<NameLock> turn = NameLock::take(folder / name, std::chrono::milliseconds(0));
        if (!turn) return turn.failure();
        taken.emplace(key, std::move(*turn));
        return {};
    }
};

// A set that a writer left while it landed: when a new copy of one of its
// files is still waiting, the old files go back; otherwise every new file
// stands and is kept. Every file is checked before any moves: false when
// the set is left as it stands (a list or a file that is not the set's, a
// name another writer holds now, or a step that failed, which a later start
// tries again).
bool finish_set(const fs::path& folder, const fs::path& list, const ScratchName& name,
                const SetAside& set_aside, Turns& turns) {
    const bool with_tokens = !name.token.empty();
    const auto files = read_set_list(list, with_tokens);
    if (!files) {
        set_aside(list, files.failure().reason);
        return false;
    }
    // A set's list is named after its first file.
    if (scratch_file(folder / files->front().name, ScratchRole::set_list, name.writer, name.token)
            .filename() != list.filename()) {
        set_aside(list, "names the files of another set");
        return false;
    }
    // One writer at a time at each name of the set, from the first check to
    // the last step.
    for (const ListedFile& f : *files)
        if (const Outcome<void> turn = turns.take(folder, f.name); !turn) {
            set_aside(list, "names " + f.name + ": " + turn.failure().reason);
            return false;
        }
    const auto copy = [&](const ListedFile& f, ScratchRole role) {
        return scratch_file(folder / f.name, role, name.writer,
                            role == ScratchRole::new_copy ? f.new_token : f.old_token);
    };
    // A file that cannot be looked at leaves the set as it stands, for a
    // later start: nothing is decided on a lookup that failed.
    const auto unchecked = [&](const Failure& failure) {
        set_aside(list, "could not be checked: " + failure.text());
        return false;
    };
    bool landed = true;
    for (const ListedFile& f : *files) {
        const Outcome<bool> waiting = is_there(copy(f, ScratchRole::new_copy));
        if (!waiting) return unchecked(waiting.failure());
        if (*waiting) landed = false;
    }
    if (landed) return true;
    // Putting back: an old copy goes back only over the file the set wrote
    // (or into an empty place), and an added file goes only when it is the
    // set's.
    struct Step {
        fs::path from, to;  // a rename; `from` empty: remove `to`
    };
    std::vector<Step> steps;
    for (const ListedFile& f : *files) {
        const fs::path file = folder / f.name;
        const fs::path old = copy(f, ScratchRole::old_copy);
        const Outcome<bool> ours = holds_digest(file, f.digest);
        if (!ours) return unchecked(ours.failure());
        const Outcome<bool> old_there = is_there(old);
        if (!old_there) return unchecked(old_there.failure());
        const Outcome<bool> file_there = is_there(file);
        if (!file_there) return unchecked(file_there.failure());
        if (*old_there) {
            const Outcome<bool> own = own_regular(old);
            if (!own) return unchecked(own.failure());
            if (!*own) {
                set_aside(list,
                          "names " + old.filename().string() + ", which is not a file of ours");
                return false;
            }
            if (*file_there && !*ours) {
                set_aside(list,
                          "would put an old copy over " + f.name + ", which the set did not write");
                return false;
            }
            steps.push_back({old, file});
        } else if (f.added && *ours) {
            steps.push_back({{}, file});
        } else if (f.added && *file_there) {
            // Made since by someone else, or never the set's: it stays.
            set_aside(file, "does not hold what the set wrote into it");
        }
    }
    // A step that fails leaves the rest of the set, its list and its copies
    // as they stand: nothing of the old files is lost.
    for (const Step& step : steps) {
        std::error_code failed;
        if (step.from.empty()) {
            if (!write_seam::may_write())
                failed = std::make_error_code(std::errc::io_error);
            else
                fs::remove(step.to, failed);
        } else if (const Outcome<void> renamed = rename_file(step.from, step.to); !renamed) {
            failed = renamed.failure().error;
        }
        if (failed) {
            set_aside(list, "could not put " + (step.from.empty() ? step.to : step.from).string() +
                                " back: " + failed.message());
            return false;
        }
    }
    return true;
}

// The new copies that the export of earlier versions wrote beside its three
// files, and never removed when it was interrupted.
bool earlier_export_copy(const std::string& name) {
    for (std::string_view end : {".jcf.exporting", ".tbl.exporting", ".jpg.exporting"})
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

// The name of the file that a writer's file belongs to, whose turn its
// writer holds: the new copy of a set's list, made under its name where no
// file is made unnamed, belongs to the file the list is named after.
std::string owning_name(const ScratchName& name) {
    std::string owner = name.file;
    while (const auto inner = parse_scratch_name(owner)) owner = inner->file;
    return owner;
}

// Whether the writer of a leftover has stopped: its process is gone, or
// whatever process has its number now holds no lock on the file (a writer
// holds one on each file of its set while it writes).
bool left_by_a_stopped_writer(const fs::path& file, const ScratchName& name) {
    return !process_running(name.writer) || !writer_lock_held(file);
}

// The line of the log for a folder of the journal or of a set that could
// not be listed: nothing in it was touched.
std::string unlisted(const fs::path& folder, const Failure& failure) {
    return folder.string() + " was left alone: it could not be listed: " + failure.reason;
}

// The journal entries in `journal_folder` that writers no longer running
// left; none when the folder is not there. Fails, about the folder, when it
// cannot be listed: no entry is followed or removed then.
Outcome<std::vector<fs::path>> stopped_journal_entries(const fs::path& journal_folder) {
    const Outcome<std::optional<std::vector<fs::path>>> listing = folder_entries(journal_folder);
    if (!listing) return listing.failure();
    std::vector<fs::path> entries;
    if (!*listing) return entries;
    for (const fs::path& path : **listing) {
        const auto name = parse_scratch_name(path.filename().string());
        if (name && name->role == ScratchRole::journal && left_by_a_stopped_writer(path, *name))
            entries.push_back(path);
    }
    return entries;
}

// What a journal entry says; a failure when the entry is not one of ours or
// names no list of a set.
Outcome<JournalEntry> read_journal_entry(const fs::path& entry) {
    const Outcome<std::string> bytes = read_own_file(entry, kEntryLimit);
    if (!bytes) return explained(bytes.failure(), "cannot be read as a journal entry of ours: ");
    return parse_journal_entry(*bytes);
}

// The list that a whole entry names, in its folder as the system resolves
// it (entries of earlier versions name it by the path the save was given);
// fails when the folder cannot be looked at.
Outcome<fs::path> resolved_list(const JournalEntry& entry) {
    const Outcome<fs::path> folder = resolved_folder_of(entry.list);
    if (!folder) return folder.failure();
    return *folder / entry.list.filename();
}

// Why the set that a whole journal entry names cannot be finished now (its
// folder is not there, may not be used, or is not the folder the set was
// written in: the empty mount point of a disk not mounted; or the system
// cannot tell); none when it can.
std::optional<std::string> out_of_reach(const JournalEntry& entry) {
    const fs::path folder = entry.list.parent_path();
    const Outcome<std::optional<struct stat>> standing = look_up(folder);
    if (!standing) return folder.string() + " cannot be looked at: " + standing.failure().reason;
    if (!*standing || !S_ISDIR((*standing)->st_mode)) return folder.string() + " cannot be reached";
    if (const int refused = access_answer(folder, R_OK | W_OK | X_OK); refused != 0)
        return folder.string() + " cannot be reached: " + std::generic_category().message(refused);
    if (entry.folder) {
        const auto now = folder_identity_of(folder);
        if (!now) return folder.string() + " cannot be looked at: " + now.failure().reason;
        if (!*now || !same_folder(**now, *entry.folder))
            return folder.string() + " is not the folder the set was written in (a disk not mounted there?)";
    }
    return std::nullopt;
}

// True when nothing of the set whose list is `list` is left: the list is
// gone, and so is every file its writer made beside the set's files, and
// every turn's file there that a writer which stopped left (the set's
// among them). Fails when any of it cannot be looked at: what cannot be is
// not known to be gone.
Outcome<bool> set_finished(const fs::path& list) {
    const Outcome<bool> there = is_there(list);
    if (!there) return there.failure();
    if (*there) return false;
    const auto listed = parse_scratch_name(list.filename().string());
    if (!listed) return true;
    const Outcome<std::optional<std::vector<fs::path>>> listing =
        folder_entries(list.parent_path());
    if (!listing) return listing.failure();
    if (!*listing) return true;
    for (const fs::path& path : **listing) {
        const std::string file_name = path.filename().string();
        const auto name = parse_scratch_name(file_name);
        if (name && name->role != ScratchRole::journal && name->writer == listed->writer &&
            left_by_a_stopped_writer(path, *name))
            return false;
        if (name || locked_name(file_name).empty()) continue;
        const Outcome<bool> own = own_regular(path);
        if (!own) return own.failure();
        if (*own && !writer_lock_held(path)) return false;
    }
    return true;
}

void recover_folder(const fs::path& folder, bool follow_journal, std::vector<std::string>& reasons,
                    const std::set<std::string>& held_by_writer);

// Follows a journal entry of a stopped writer to its set's folder and
// finishes the sets there (unless the folder is `recovered` already); true
// when the entry is done with and may go. An entry whose folder cannot be
// reached now (a disk not mounted), or whose set could not be finished,
// stays for a later start.
bool follow_entry(const fs::path& entry, const fs::path& recovered,
                  std::vector<std::string>& reasons) {
    Outcome<JournalEntry> read = read_journal_entry(entry);
    if (!read) {
        SetAside{reasons}(entry, read.failure().reason);
        return false;
    }
    // A cut entry was written before any file of its set changed.
    if (read->cut) return true;
    const auto kept = [&](const std::string& why) {
        reasons.push_back(entry.string() + " was kept for a later start: " + why);
        return false;
    };
    const Outcome<fs::path> list = resolved_list(*read);
    if (!list) return kept("its set's folder cannot be looked at: " + list.failure().text());
    read->list = *list;
    const fs::path elsewhere = read->list.parent_path();
    if (const auto why = out_of_reach(*read)) return kept(*why);
    bool recovered_already = false;
    if (!recovered.empty()) {
        const Outcome<bool> same = one_file(elsewhere, recovered);
        if (!same) return kept("its set's folder cannot be looked at: " + same.failure().text());
        recovered_already = *same;
    }
    if (!recovered_already) recover_folder(elsewhere, false, reasons, {});
    const Outcome<bool> finished = set_finished(read->list);
    if (!finished)
        return kept("what is left of its set in " + elsewhere.string() +
                    " cannot be looked at: " + finished.failure().text());
    if (*finished) return true;
    return kept("its set in " + elsewhere.string() + " is not finished");
}

// What recover_interrupted_writes does, journal entries aside; those are
// followed only when `follow_journal`, one step, never from a folder they
// lead to. The names in `held_by_writer` are the turns that the writer
// which recovers holds.
void recover_folder(const fs::path& folder, bool follow_journal, std::vector<std::string>& reasons,
                    const std::set<std::string>& held_by_writer) {
    const SetAside set_aside{reasons};
    // A folder that is not there holds nothing to finish; one that cannot
    // be listed is left as it stands.
    const Outcome<std::optional<std::vector<fs::path>>> listing = folder_entries(folder);
    if (!listing) {
        reasons.push_back(unlisted(folder, listing.failure()));
        return;
    }
    if (!*listing) return;
    std::map<fs::path, ScratchName> leftovers;
    std::vector<fs::path> earlier;
    std::vector<std::string> lock_names;
    for (const fs::path& path : **listing) {
        const std::string file_name = path.filename().string();
        const auto name = parse_scratch_name(file_name);
        if (name && left_by_a_stopped_writer(path, *name)) leftovers.emplace(path, *name);
        if (earlier_export_copy(file_name)) earlier.push_back(path);
        if (std::string locked = locked_name(file_name); !locked.empty())
            lock_names.push_back(std::move(locked));
    }
    Turns turns{held_by_writer, {}};
    // The writers whose files stay as they are: a set of theirs was set aside.
    std::set<long> kept;
    for (const auto& [path, name] : leftovers)
        if (name.role == ScratchRole::set_list &&
            !finish_set(folder, path, name, set_aside, turns))
            kept.insert(name.writer);
    // Removes a stopped writer's file when it is a file of ours, and says
    // why not otherwise.
    const auto remove_ours = [&](const fs::path& path) {
        const Outcome<bool> own = own_regular(path);
        if (!own) {
            set_aside(path, "could not be looked at: " + own.failure().reason);
        } else if (!*own) {
            set_aside(path, "is not a file of ours");
        } else if (const Outcome<bool> removed = remove_unheld(path); !removed) {
            set_aside(path, "could not be removed: " + removed.failure().reason);
        }
    };
    for (const auto& [path, name] : leftovers) {
        if (name.role == ScratchRole::journal || kept.count(name.writer) > 0) continue;
        // Put back in its file's place already.
        const Outcome<bool> there = is_there(path);
        if (!there) {
            set_aside(path, "could not be looked at: " + there.failure().reason);
            continue;
        }
        if (!*there) continue;
        // A writer that holds the name now may have made it a moment ago,
        // before it could lock it (where no file is made unnamed): it stays
        // with that writer. A turn that cannot be taken for another reason
        // is told.
        if (const Outcome<void> turn = turns.take(folder, owning_name(name)); !turn) {
            if (turn.failure().error != std::errc::resource_unavailable_try_again)
                set_aside(path, "could not be checked: " + turn.failure().text());
            continue;
        }
        remove_ours(path);
    }
    // A set written elsewhere is finished there before its entry goes; an
    // entry not followed now, or whose set is not finished, stays for a
    // later start.
    for (const auto& [path, name] : leftovers)
        if (name.role == ScratchRole::journal && follow_journal &&
            follow_entry(path, folder, reasons))
            remove_ours(path);
    // Those of earlier versions, which no journal leads to, go as far as
    // they can: one whose removal fails stays for a later start.
    for (const fs::path& path : earlier) {
        const Outcome<bool> own = own_regular(path);
        if (!own)
            set_aside(path, "could not be looked at: " + own.failure().reason);
        else if (*own)
            remove_file(path);
    }
    // A turn whose file stays (it could not be looked at or removed) is
    // told; a later start takes it over.
    const auto let_go = [&](NameLock& turn) {
        if (const Outcome<void> gone = turn.let_go(); !gone)
            set_aside(gone.failure().file, "could not be removed: " + gone.failure().reason);
    };
    // The turns of writers that stopped: taken over and let go, which
    // removes them. One that a writer holds stays with it.
    for (const std::string& name : lock_names) {
        const std::string key = name_lock_file(folder / name).filename().string();
        if (held_by_writer.count(key) || turns.taken.count(key)) continue;
        Outcome<NameLock> turn = NameLock::take(folder / name, std::chrono::milliseconds(0));
        if (turn)
            let_go(*turn);
        else if (turn.failure().kind == FailureKind::refused)
            set_aside(name_lock_file(folder / name), "is not a file of ours");
        else if (turn.failure().error != std::errc::resource_unavailable_try_again)
            set_aside(name_lock_file(folder / name),
                      "could not be taken over: " + turn.failure().text());
    }
    for (auto& [key, turn] : turns.taken) let_go(turn);
}

// Entries that stopped writers made and never put in place led to no
// changed file: they go. One that cannot be looked at stays, and the log
// says why.
void drop_unplaced_entries(const fs::path& journal_folder, std::vector<std::string>& reasons) {
    const Outcome<std::optional<std::vector<fs::path>>> listing = folder_entries(journal_folder);
    if (!listing) {
        reasons.push_back(unlisted(journal_folder, listing.failure()));
        return;
    }
    if (!*listing) return;
    const SetAside set_aside{reasons};
    std::vector<fs::path> unplaced;
    for (const fs::path& path : **listing) {
        const auto name = parse_scratch_name(path.filename().string());
        if (!name || name->role != ScratchRole::new_copy || !left_by_a_stopped_writer(path, *name))
            continue;
        const Outcome<bool> own = own_regular(path);
        if (!own)
            set_aside(path, "could not be looked at: " + own.failure().reason);
        else if (*own)
            unplaced.push_back(path);
    }
    for (const fs::path& p : unplaced)
        if (const Outcome<bool> removed = remove_unheld(p); !removed)
            set_aside(p, "could not be removed: " + removed.failure().reason);
}

// Removes the journal entries in `journal_folder` that writers no longer
// running left for sets in `folder`, once `folder` has been recovered and
// their sets are finished. An entry that cannot be read is left to the
// next start's recovery of the journal, which says why; one whose set
// cannot be looked at stays, and the log says why.
void drop_finished_entries(const fs::path& journal_folder, const fs::path& folder,
                           std::vector<std::string>& reasons) {
    const Outcome<std::vector<fs::path>> entries = stopped_journal_entries(journal_folder);
    if (!entries) {
        reasons.push_back(unlisted(journal_folder, entries.failure()));
        return;
    }
    for (const fs::path& entry : *entries) {
        Outcome<JournalEntry> read = read_journal_entry(entry);
        if (!read || read->cut) continue;
        const auto kept = [&](const Failure& failure) {
            reasons.push_back(
                entry.string() +
                " was kept for a later start: its set cannot be looked at: " + failure.text());
        };
        const Outcome<fs::path> list = resolved_list(*read);
        if (!list) {
            kept(list.failure());
            continue;
        }
        read->list = *list;
        const Outcome<bool> here = one_file(read->list.parent_path(), folder);
        if (!here) {
            kept(here.failure());
            continue;
        }
        if (!*here || out_of_reach(*read)) continue;
        const Outcome<bool> finished = set_finished(read->list);
        if (!finished) {
            kept(finished.failure());
        } else if (*finished) {
            if (const Outcome<bool> removed = remove_unheld(entry); !removed)
                SetAside{reasons}(entry, "could not be removed: " + removed.failure().reason);
        }
    }
    drop_unplaced_entries(journal_folder, reasons);
}

}  // namespace

FileSet::FileSet() : FileSet(SetWriting{}) {}

FileSet::FileSet(SetWriting writing)
    : writing_(std::move(writing)), id_(new_set_id()), list_token_(new_scratch_token()) {}

FileSet::~FileSet() {
    if (landed_) {
        put_back();
    } else {
        drop_new_copies();
        end_journal_entry();
    }
}

namespace {

// A failed step of a set: `failed` (or the system's `reason`), about `where`.
Failure failed_at(const fs::path& where, Outcome<void> failed) {
    const Failure& failure = failed.failure();
    return Failure{failure.kind, failure.reason, failure.error, {}}.about(where);
}
Failure failed_at(const fs::path& where, std::error_code reason) {
    return failed_at(where, Failure::of_system(reason));
}

// A file that another writer holds (`err`, EAGAIN) or that cannot be held.
Outcome<void> another_writer(const fs::path& file, int err) {
    Failure failure = Failure::of_system(std::error_code(err, std::generic_category()));
    if (err == EAGAIN || err == EWOULDBLOCK)
        failure.reason = "another program is saving " + file.filename().string() + " there";
    return failure;
}

}  // namespace

Outcome<void> FileSet::write_list(const fs::path& list, const std::string& bytes) {
    // Held from before it stands under its name, and whole there: a
    // recovery meanwhile never takes it for a stopped writer's.
    WriterLock lock;
    // A failure names the set's first file, which the list stands beside:
    // the list's own hidden name means nothing to the user.
    const fs::path& named = members_.front().file;
    if (Outcome<void> written = write_exclusive(list, bytes, writing_.flush, lock, Placing::whole);
        !written)
        return failed_at(named, written);
    const Outcome<Made> made = made_at(list);
    locks_.push_back(std::move(lock));
    if (!made) {
        // Left to the next start, which the journal entry (kept) leads there.
        all_removed_ = false;
        return failed_at(named, Outcome<void>(made.failure()));
    }
    list_made_ = *made;
    if (writing_.flush == Flush::cached) return {};
    Outcome<void> flushed = flush_folder(list.parent_path());
    if (flushed) return {};
    remove_hidden(list, list_made_);
    return failed_at(list.parent_path(), flushed);
}

fs::path folder_of(const fs::path& p) {
    return p.parent_path().empty() ? fs::path(".") : p.parent_path();
}

Outcome<fs::path> link_target(const fs::path& file) {
    // As the system follows links: 40 at most, a relative one from the
    // folder of the link. A link to nothing yet leads to the file it names.
    // A lookup the system cannot answer fails: it is never "no link".
    fs::path at = file;
    for (int hops = 0;; ++hops) {
        const Outcome<std::optional<struct stat>> standing = look_up(at, Links::not_followed);
        if (!standing) return standing.failure();
        if (!*standing || !S_ISLNK((*standing)->st_mode)) return at;
        // In a folder that every user may write and only owners may empty
        // (mode 1777, as /tmp), a link is followed only when it is the
        // follower's or the folder owner's: anyone could have put it there
        // to lead a save onto another user's file. The system keeps the same
        // rule where it is switched on; here it holds on every host.
        const fs::path link_folder = folder_of(at);
        if ((*standing)->st_uid != ::geteuid()) {
            const Outcome<std::optional<struct stat>> folder = look_up(link_folder);
            if (!folder) return folder.failure();
            if (*folder && ((*folder)->st_mode & S_ISVTX) && ((*folder)->st_mode & S_IWOTH) &&
                (*standing)->st_uid != (*folder)->st_uid) {
                Failure refused = Failure::of(
                    FailureKind::refused,
                    at.string() + " is a link of another user in " + link_folder.string() +
                        ", a folder that every user may write; it is not followed");
                refused.error = std::make_error_code(std::errc::permission_denied);
                return std::move(refused).about(at);
            }
        }
        const Outcome<std::optional<fs::path>> text = link_text(at);
        if (!text) return text.failure();
        // Gone since it was looked at: the name leads to nothing yet.
        if (!*text) return at;
        if (hops == 40) return Failure::of_errno(ELOOP, at);
        const fs::path& to = **text;
        if (to.empty()) return Failure::of_errno(EINVAL, at);
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

Outcome<void> FileSet::stage(const fs::path& file, const std::string& bytes) {
    assert(!landed_);
    // The name is the one the caller decided on: no link at it is followed
    // here (one found at land() is refused, never written through).
    if (file.empty()) return failed_at(file, std::error_code());
    for (const Member& m : members_) {
        // Two paths to one name would put that file aside twice, and lose
        // it. Two names of one file (hard links) are two files of the folder.
        if (m.file == file || m.file.filename() == file.filename()) {
            const Outcome<bool> same = one_file(folder_of(m.file), folder_of(file));
            if (!same) return failed_at(file, Outcome<void>(same.failure()));
            if (m.file == file || *same)
                return failed_at(file, std::make_error_code(std::errc::file_exists));
        }
    }
    // Every file of a set lies in one folder (the list names them there).
    if (!members_.empty()) {
        const Outcome<bool> same = one_file(folder_of(file), folder_of(members_.front().file));
        if (!same) return failed_at(file, Outcome<void>(same.failure()));
        if (!*same) return failed_at(file, std::make_error_code(std::errc::invalid_argument));
    }
    if (!writing_.journal_folder.empty()) {
        // Saved work: noted in the journal first, so that a start finds
        // whatever it leaves in the folder from here on (the turns' files
        // too); then one writer at a time at each name, to the set's last
        // step; then what stopped writers left there is finished.
        if (journal_entry_.empty()) {
            const Outcome<fs::path> folder = resolved_folder_of(file);
            if (!folder) return failed_at(file, Outcome<void>(folder.failure()));
            if (Outcome<void> noted = begin_journal_entry(*folder / file.filename()); !noted)
                return noted;
        }
        // Two names alike to their last bytes (cut short) share one turn.
        bool held = false;
        for (const NameLock& t : turns_) held = held || name_lock_file(t.file()) == name_lock_file(file);
        if (!held) {
            Outcome<NameLock> turn = NameLock::take(file, kNameLockWait);
            if (!turn) return failed_at(file, Outcome<void>(turn.failure()));
            turns_.push_back(std::move(*turn));
        }
        if (members_.empty()) recover_own_folder(file);
    }
    Member m;
    m.file = file;
    m.digest = digest_of(bytes);
    m.new_token = new_scratch_token();
    m.old_token = new_scratch_token();
    WriterLock lock;
    if (Outcome<void> written = write_exclusive(m.new_copy(), bytes, writing_.flush, lock);
        !written)
        return failed_at(m.file, written);  // the file the user named, not its hidden copy
    const Outcome<Made> made = made_at(m.new_copy());
    if (!made) {
        all_removed_ = false;
        return failed_at(m.file, Outcome<void>(made.failure()));
    }
    m.new_made = *made;
    members_.push_back(std::move(m));
    locks_.push_back(std::move(lock));
    return {};
}

void FileSet::recover_own_folder(const fs::path& first) {
    const fs::path folder = fs::absolute(first).parent_path();
    // Sets of this process never overlap in a folder: what is there of the
    // writers' files now belongs to writers that stopped, or to running
    // ones, which hold them.
    std::set<std::string> held;
    for (const NameLock& turn : turns_) held.insert(name_lock_file(turn.file()).filename().string());
    recover_folder(folder, false, recovery_log_, held);
    drop_finished_entries(writing_.journal_folder, folder, recovery_log_);
}

Outcome<void> FileSet::begin_journal_entry(const fs::path& first) {
    const fs::path folder = first.parent_path();
    const fs::path entry =
        scratch_file(writing_.journal_folder / id_, ScratchRole::journal, new_scratch_token());
    const fs::path list = scratch_file(first, ScratchRole::set_list, list_token_);
    // Held from before it stands under its name, and whole there: a start
    // never finds the entry unheld while this writer runs.
    const Outcome<std::optional<FolderIdentity>> identity = folder_identity_of(folder);
    if (!identity) return failed_at(folder, Outcome<void>(identity.failure()));
    const std::string text = journal_entry_text(list, *identity);
    WriterLock lock;
    // The entry names the user's folders: only its owner reads it.
    if (Outcome<void> written =
            write_exclusive(entry, text, writing_.flush, lock, Placing::whole, Access::owner_only);
        !written)
        return failed_at(writing_.journal_folder, written);
    const Outcome<Made> made = made_at(entry);
    entry_lock_ = std::move(lock);
    journal_entry_ = entry;
    if (!made) {
        all_removed_ = false;
        return failed_at(writing_.journal_folder, Outcome<void>(made.failure()));
    }
    entry_made_ = *made;
    // The entry stands on the disk before any file of the set changes.
    if (writing_.flush == Flush::cached) return {};
    Outcome<void> flushed = flush_folder(writing_.journal_folder);
    if (flushed) return {};
    return failed_at(writing_.journal_folder, flushed);
}

void FileSet::end_journal_entry() {
    // The set's files are finished with; then its names are free for the
    // next writer, their lock files removed while held, before the entry
    // goes: a writer stopped on the way leaves the entry, which leads the
    // next start to what is left. So does a hidden file of the set that
    // could not be removed: the entry is let go then, not removed.
    locks_.clear();
    for (NameLock& turn : turns_) all_removed_ = turn.let_go().ok() && all_removed_;
    turns_.clear();
    if (!journal_entry_.empty() && all_removed_) (void)remove_made(journal_entry_, entry_made_);
    journal_entry_.clear();
    entry_lock_ = WriterLock();
}

Outcome<void> FileSet::stage_lines(const fs::path& file, const std::vector<std::string>& lines) {
    return stage(file, crlf_lines(lines));
}

Outcome<void> FileSet::land() {
    assert(!landed_ && !members_.empty());
    std::vector<ListedFile> listed;
    for (Member& m : members_) {
        const Outcome<std::optional<struct stat>> standing = look_up(m.file, Links::not_followed);
        if (!standing) return failed_at(m.file, Outcome<void>(standing.failure()));
        m.had_old = standing->has_value();
        // Only files are replaced: a folder, a link or anything else in the
        // way stays.
        if (m.had_old && !S_ISREG((*standing)->st_mode)) {
            const std::string what = kind_in_words((*standing)->st_mode);
            Failure refused = Failure::of(FailureKind::refused,
                                          m.file.filename().string() + " is " + what +
                                              ", not a file that a save replaces");
            refused.error = std::make_error_code(what == "a folder" ? std::errc::is_a_directory
                                                                    : std::errc::invalid_argument);
            return failed_at(m.file, Outcome<void>(refused));
        }
        listed.push_back(
            ListedFile{m.file.filename().string(), m.digest, !m.had_old, m.new_token, m.old_token});
    }
    const fs::path list = scratch_file(members_.front().file, ScratchRole::set_list, list_token_);
    // Flushed, the list and the new copies stand on the disk before any rename.
    if (Outcome<void> listed_set = write_list(list, set_list_text(listed)); !listed_set)
        return listed_set;
    list_ = list;
    landed_ = true;
    Outcome<void> placed = put_in_place();
    if (placed && writing_.flush == Flush::flushed) {
        const fs::path folder = members_.front().file.parent_path();
        if (Outcome<void> flushed = flush_folder(folder); !flushed)
            placed = failed_at(folder, flushed);
    }
    if (placed) return {};
    put_back();
    return placed;
}

Outcome<void> FileSet::put_in_place() {
    for (Member& m : members_) {
        if (m.had_old) {
            // The old file is held from before it is put aside: a recovery
            // started meanwhile never takes its old copy for a leftover. A
            // second name of a file the set holds already is held with it;
            // a file system that keeps no locks gets none.
            bool held_already = false;
            for (const WriterLock& l : locks_) {
                const Outcome<bool> of = l.of_file(m.file);
                if (!of) return failed_at(m.file, Outcome<void>(of.failure()));
                held_already = held_already || *of;
            }
            WriterLock held;
            if (!held_already) {
                held = WriterLock::hold(m.file);
                // Another writer's file (a set of a running copy) stays as it is.
                if (const int err = errno; !held.held() && !locks_unsupported(err))
                    return failed_at(m.file, another_writer(m.file, err));
            }
            if (Outcome<void> aside = rename_aside(m.file, m.old_copy()); !aside)
                return failed_at(m.file, aside);
            m.old_aside = true;
            // Checked once it stands under its new name: the file held is
            // the one put aside.
            const Outcome<bool> same = held.held() ? held.of_file(m.old_copy()) : true;
            if (held.held()) locks_.push_back(std::move(held));
            const Outcome<Made> made = made_at(m.old_copy());
            if (!made) return failed_at(m.file, Outcome<void>(made.failure()));
            m.old_made = *made;
            if (!same) return failed_at(m.file, Outcome<void>(same.failure()));
            if (!*same) return failed_at(m.file, another_writer(m.file, EAGAIN));
        }
        if (Outcome<void> renamed = rename_file(m.new_copy(), m.file); !renamed)
            return failed_at(m.file, renamed);
        m.new_in_place = true;
    }
    return {};
}

void FileSet::keep() {
    if (!landed_) return;
    // Once the list is gone the new set stands, whatever happens next.
    remove_hidden(list_, list_made_);
    for (const Member& m : members_)
        if (m.old_aside) remove_hidden(m.old_copy(), m.old_made);
    members_.clear();
    landed_ = false;
    end_journal_entry();
}

void FileSet::put_back() {
    if (!landed_) return;
    bool whole = true;
    for (auto m = members_.rbegin(); m != members_.rend(); ++m) {
        // The new file goes back to its new copy's name first, so that a set
        // interrupted while it is put back is still seen as not landed.
        if (m->new_in_place && rename_aside(m->file, m->new_copy())) m->new_in_place = false;
        if (m->old_aside && rename_file(m->old_copy(), m->file)) {
            m->old_aside = false;
            m->new_in_place = false;
        }
        if (m->new_in_place && !m->had_old) {
            (void)remove_made(m->file, m->new_made);
            // Taken as still there when that cannot be told: the list stays.
            const Outcome<bool> there = is_there(m->file);
            m->new_in_place = !there || *there;
        }
        whole = whole && !m->new_in_place && !m->old_aside;
    }
    // Otherwise the list stays for the next start to finish the work.
    if (!whole) return;
    remove_hidden(list_, list_made_);
    landed_ = false;
    drop_new_copies();
    end_journal_entry();
}

Outcome<void> FileSet::replace() {
    Outcome<void> landed = land();
    if (landed) keep();
    return landed;
}

void FileSet::drop_new_copies() {
    for (const Member& m : members_) remove_hidden(m.new_copy(), m.new_made);
    members_.clear();
}

void FileSet::remove_hidden(const fs::path& file, const Made& made) {
    all_removed_ = remove_made(file, made) && all_removed_;
}

std::vector<std::string> recover_interrupted_writes(const fs::path& folder) {
    std::vector<std::string> reasons;
    recover_folder(folder, true, reasons, {});
    return reasons;
}

std::string failure_words(const Failure& failure, const fs::path& journal_folder) {
    if (!journal_folder.empty() && failure.file == journal_folder)
        return "the journal folder " + journal_folder.string() +
               " cannot be written: " + failure.reason;
    return failure.reason;
}

Outcome<void> save_journaled(const fs::path& file, const std::string& bytes,
                             const fs::path& journal_folder) {
    FileSet set(SetWriting{Flush::flushed, journal_folder});
    if (Outcome<void> staged = set.stage(file, bytes); !staged) return staged;
    return set.replace();
}

std::vector<std::string> recover_journaled_writes(const fs::path& journal_folder) {
    std::vector<std::string> reasons;
    const Outcome<std::vector<fs::path>> entries = stopped_journal_entries(journal_folder);
    if (!entries) {
        reasons.push_back(unlisted(journal_folder, entries.failure()));
        return reasons;
    }
    for (const fs::path& entry : *entries)
        if (follow_entry(entry, {}, reasons))
            if (const Outcome<bool> removed = remove_unheld(entry); !removed)
                SetAside{reasons}(entry, "could not be removed: " + removed.failure().reason);
    drop_unplaced_entries(journal_folder, reasons);
    return reasons;
}

}  // namespace trallis
