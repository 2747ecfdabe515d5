#include "platform/text_document.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include <unistd.h>

#include "platform/text_file.h"
#include "platform/writer_lock.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// Replaces `file` and `twin` with `bytes`, the twin first. The twin's new
// copy is a second name of the file's where the folder allows it, so the
// bytes are written once.
Outcome<void> replace_pair(const fs::path& file, const fs::path& twin, const std::string& bytes) {
    const std::string token = new_scratch_token();
    const fs::path copy = scratch_file(file, ScratchRole::new_copy, token);
    const fs::path twin_copy = scratch_file(twin, ScratchRole::new_copy, token);
    WriterLock lock, twin_lock;
    // A failure names the file of the pair that it was writing.
    if (Outcome<void> made = write_exclusive(copy, bytes, Flush::cached, lock); !made)
        return made.failure().about(file);
    if (::link(copy.c_str(), twin_copy.c_str()) != 0) {
        if (Outcome<void> made = write_exclusive(twin_copy, bytes, Flush::cached, twin_lock);
            !made) {
            remove_file(copy);
            return made.failure().about(twin);
        }
    }
    if (Outcome<void> renamed = rename_file(twin_copy, twin); !renamed) {
        remove_file(twin_copy);
        remove_file(copy);
        return renamed.failure().about(twin);
    }
    Outcome<void> placed = rename_file(copy, file);
    if (placed) return placed;
    remove_file(copy);
    // The twin holds the file's bytes again, those the file kept.
    if (::link(file.c_str(), twin_copy.c_str()) == 0 && !rename_file(twin_copy, twin))
        remove_file(twin_copy);
    return placed.failure().about(file);
}

}  // namespace

const std::vector<std::string>& TextDocument::lines(const fs::path& file) {
    // Edits waiting to be written are never dropped for a reread.
    if (undo_.empty()) {
        const FileIdentity now = identity_or_changed(file);
        if (!loaded_ || now != identity_) {
            const std::string bytes = read_text_strict(file);
            lines_ = lines_of(bytes);
            file_holds_lines_ = crlf_lines(lines_) == bytes;
            identity_ = now;
            loaded_ = true;
        }
    }
    return lines_;
}

void TextDocument::replace_line(std::size_t at, std::string line) {
    assert(loaded_ && at < lines_.size());
    if (lines_[at] == line) return;
    undo_.push_back({at, false, std::exchange(lines_[at], std::move(line))});
}

void TextDocument::insert_line(std::size_t at, std::string line) {
    assert(loaded_ && at <= lines_.size());
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    undo_.push_back({at, true, {}});
}

void TextDocument::take_back() {
    for (auto u = undo_.rbegin(); u != undo_.rend(); ++u) {
        if (u->inserted)
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(u->at));
        else
            lines_[u->at] = std::move(u->line);
    }
    undo_.clear();
}

bool TextDocument::changes_the_file() const {
    if (!file_holds_lines_) return true;
    for (std::size_t i = 0; i < undo_.size(); ++i) {
        const Undo& u = undo_[i];
        // An insertion leaves no line where it was: the text has changed.
        if (u.inserted) return true;
        // Without insertions positions stay put, and the oldest edit of a
        // line holds the line that the file holds.
        const bool oldest = std::none_of(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const Undo& e) { return e.at == u.at; });
        if (oldest && lines_[u.at] != u.line) return true;
    }
    return false;
}

Outcome<void> TextDocument::write(const fs::path& file, const fs::path& twin) {
    if (undo_.empty()) return {};
    if (changes_the_file() || identity_or_changed(file) != identity_) {
        if (Outcome<void> replaced = replace_pair(file, twin, crlf_lines(lines_)); !replaced)
            return replaced;
        file_holds_lines_ = true;
        identity_ = identity_or_changed(file);
    }
    undo_.clear();
    return {};
}

}  // namespace trallis
