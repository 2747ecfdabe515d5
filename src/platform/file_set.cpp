#include "platform/file_set.h"

#include <cassert>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <system_error>

#include <unistd.h>

#include "platform/process_running.h"
#include "platform/text_file.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// The list of a set names each file with what it was when the set landed:
// "replaced NAME" for a file that was there, "added NAME" for a new one.
constexpr std::string_view kReplaced = "replaced ";
constexpr std::string_view kAdded = "added ";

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

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool is_there(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A file name of the folder itself: a list never names a file elsewhere.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

struct ListedFile {
    std::string name;
    bool added = false;
};

std::vector<ListedFile> read_set_list(const fs::path& list) {
    std::vector<ListedFile> files;
    for (const std::string& line : read_lines(list)) {
        const bool added = line.rfind(kAdded, 0) == 0;
        if (!added && line.rfind(kReplaced, 0) != 0) continue;
        std::string name = line.substr(added ? kAdded.size() : kReplaced.size());
        if (plain_name(name)) files.push_back({std::move(name), added});
    }
    return files;
}

// A set that a writer left while it landed: when a new copy of one of its
// files is still waiting, the old files go back; otherwise every new file
// stands and is kept.
void finish_set(const fs::path& folder, const fs::path& list, long writer) {
    const std::vector<ListedFile> files = read_set_list(list);
    bool landed = true;
    for (const ListedFile& f : files)
        if (is_there(scratch_file(folder / f.name, ScratchRole::new_copy, writer))) landed = false;
    if (landed) return;
    for (const ListedFile& f : files) {
        const fs::path file = folder / f.name;
        const fs::path old = scratch_file(file, ScratchRole::old_copy, writer);
        if (is_there(old))
            (void)rename_file(old, file);
        else if (f.added)
            remove_file(file);
    }
}

// The new copies that the export of earlier versions wrote beside its three
// files, and never removed when it was interrupted.
bool earlier_export_copy(const std::string& name) {
    for (std::string_view end : {".jcf.exporting", ".tbl.exporting", ".jpg.exporting"})
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

bool left_by_a_stopped_writer(const ScratchName& name) {
    return name.writer == static_cast<long>(::getpid()) || !process_running(name.writer);
}

// The folder of the list that a journal entry names, when it names one.
std::optional<fs::path> journaled_folder(const fs::path& entry) {
    const std::vector<std::string> lines = read_lines(entry);
    if (lines.empty()) return std::nullopt;
    const fs::path list(lines.front());
    const auto name = parse_scratch_name(list.filename().string());
    if (!list.is_absolute() || !name || name->role != ScratchRole::set_list) return std::nullopt;
    return list.parent_path();
}

// What recover_interrupted_writes does, journal entries aside; those are
// followed only when `follow_journal`, one step, never from a folder they
// lead to.
void recover_folder(const fs::path& folder, bool follow_journal) {
    std::error_code ec;
    std::map<fs::path, ScratchName> leftovers;
    std::vector<fs::path> earlier;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file_name = it->path().filename().string();
        const auto name = parse_scratch_name(file_name);
        if (name && left_by_a_stopped_writer(*name)) leftovers.emplace(it->path(), *name);
        if (earlier_export_copy(file_name)) earlier.push_back(it->path());
    }
    // A set written elsewhere is finished there before its entry goes.
    for (const auto& [path, name] : leftovers) {
        if (name.role != ScratchRole::journal || !follow_journal) continue;
        const auto elsewhere = journaled_folder(path);
        if (elsewhere && !fs::equivalent(*elsewhere, folder, ec)) recover_folder(*elsewhere, false);
    }
    for (const auto& [path, name] : leftovers)
        if (name.role == ScratchRole::set_list) finish_set(folder, path, name.writer);
    for (const auto& [path, name] : leftovers) remove_file(path);
    for (const fs::path& path : earlier) remove_file(path);
}

// Removes the journal entries in `journal_folder` that writers no longer
// running left for sets in `folder`, once `folder` has been recovered.
void drop_finished_entries(const fs::path& journal_folder, const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> finished;
    for (fs::directory_iterator it(journal_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = parse_scratch_name(it->path().filename().string());
        if (!name || name->role != ScratchRole::journal || !left_by_a_stopped_writer(*name)) continue;
        const auto elsewhere = journaled_folder(it->path());
        std::error_code same;
        if (elsewhere && fs::equivalent(*elsewhere, folder, same)) finished.push_back(it->path());
    }
    for (const fs::path& entry : finished) remove_file(entry);
}

}  // namespace

FileSet::FileSet() : FileSet(SetWriting{}) {}

FileSet::FileSet(SetWriting writing) : writing_(std::move(writing)), id_(new_set_id()) {}

FileSet::~FileSet() {
    if (landed_) {
        put_back();
    } else {
        drop_new_copies();
        end_journal_entry();
    }
}

bool FileSet::stage(const fs::path& file, const std::string& bytes, std::error_code* why) {
    assert(!landed_);
    assert(members_.empty() || file.parent_path() == members_.front().file.parent_path());
    if (members_.empty() && journal_entry_.empty() && !writing_.journal_folder.empty() &&
        !begin_journal_entry(file, why))
        return false;
    if (!write_new_copy(file, bytes, why, writing_.flush)) return false;
    members_.push_back(Member{file});
    return true;
}

bool FileSet::begin_journal_entry(const fs::path& first, std::error_code* why) {
    const fs::path folder = fs::absolute(first).parent_path();
    // Sets of this process never overlap in a folder: what is there of the
    // writers' files now belongs to writers that stopped.
    recover_folder(folder, false);
    drop_finished_entries(writing_.journal_folder, folder);
    const fs::path entry = scratch_file(writing_.journal_folder / id_, ScratchRole::journal);
    const fs::path list = scratch_file(fs::absolute(first), ScratchRole::set_list);
    if (!write_in_place(entry, list.string() + "\r\n", writing_.flush, why)) return false;
    journal_entry_ = entry;
    // The entry stands on the disk before any file of the set changes.
    return writing_.flush == Flush::cached || flush_folder(writing_.journal_folder, why);
}

void FileSet::end_journal_entry() {
    if (journal_entry_.empty()) return;
    remove_file(journal_entry_);
    journal_entry_.clear();
}

bool FileSet::stage_lines(const fs::path& file, const std::vector<std::string>& lines,
                          std::error_code* why) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return stage(file, bytes, why);
}

bool FileSet::land() {
    assert(!landed_ && !members_.empty());
    std::vector<std::string> lines;
    for (Member& m : members_) {
        m.had_old = is_there(m.file);
        // Only files are replaced: a folder or anything else in the way stays.
        if (m.had_old && !is_file(m.file)) return false;
        lines.push_back(std::string(m.had_old ? kReplaced : kAdded) + m.file.filename().string());
    }
    const fs::path list = scratch_file(members_.front().file, ScratchRole::set_list);
    // Flushed, the list and the new copies stand on the disk before any rename.
    if (!(writing_.flush == Flush::flushed ? save_lines(list, lines) : write_lines(list, lines)))
        return false;
    list_ = list;
    landed_ = true;
    for (Member& m : members_) {
        if (m.had_old) {
            if (!rename_file(m.file, scratch_file(m.file, ScratchRole::old_copy))) break;
            m.old_aside = true;
        }
        if (!rename_file(scratch_file(m.file, ScratchRole::new_copy), m.file)) break;
        m.new_in_place = true;
    }
    if (members_.back().new_in_place &&
        (writing_.flush == Flush::cached || flush_folder(members_.front().file.parent_path())))
        return true;
    put_back();
    return false;
}

void FileSet::keep() {
    if (!landed_) return;
    // Once the list is gone the new set stands, whatever happens next.
    remove_file(list_);
    for (const Member& m : members_)
        if (m.old_aside) remove_file(scratch_file(m.file, ScratchRole::old_copy));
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
        if (m->new_in_place && rename_file(m->file, scratch_file(m->file, ScratchRole::new_copy)))
            m->new_in_place = false;
        if (m->old_aside && rename_file(scratch_file(m->file, ScratchRole::old_copy), m->file)) {
            m->old_aside = false;
            m->new_in_place = false;
        }
        if (m->new_in_place && !m->had_old) {
            remove_file(m->file);
            m->new_in_place = is_there(m->file);
        }
        whole = whole && !m->new_in_place && !m->old_aside;
    }
    // Otherwise the list stays for the next start to finish the work.
    if (!whole) return;
    remove_file(list_);
    landed_ = false;
    drop_new_copies();
    end_journal_entry();
}

bool FileSet::replace() {
    if (!land()) return false;
    keep();
    return true;
}

void FileSet::drop_new_copies() {
    for (const Member& m : members_) remove_file(scratch_file(m.file, ScratchRole::new_copy));
    members_.clear();
}

void recover_interrupted_writes(const fs::path& folder) { recover_folder(folder, true); }

}  // namespace trallis
