/*
 * Keeps the bytes last written to a file and the file's identity, so a rewrite of the same bytes
 * is skipped. write() asks holds() first and notes the identity again only after write_text
 * succeeds.
 */
#include "platform/written_file.h"

#include "platform/text_file.h"

namespace trallis {

namespace {

// Compares piece by piece without joining them: bytes "abc" with pieces {"ab","c"} match, while
// "abcd" fails on the leftover "d".
bool equals_joined(std::string_view bytes, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) {
        if (bytes.substr(0, piece.size()) != piece) return false;
        bytes.remove_prefix(piece.size());
    }
    return bytes.empty();
}

}  // namespace

bool WrittenFile::holds(const std::filesystem::path& file,
                        std::initializer_list<std::string_view> pieces) const {
    return known_ && equals_joined(bytes_, pieces) && identity_or_changed(file) == identity_;
}

Outcome<void> WrittenFile::write(const std::filesystem::path& file,
                                 std::initializer_list<std::string_view> pieces) {
    if (holds(file, pieces)) return {};
    // Cleared before writing, so a failed write leaves a record that vouches for nothing.
    known_ = false;
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    bytes_.clear();
    bytes_.reserve(size);
    for (std::string_view piece : pieces) bytes_ += piece;
    if (Outcome<void> written = write_text(file, bytes_); !written) return written;
    identity_ = identity_or_changed(file);
    known_ = identity_.known;
    return {};
}

}  // namespace trallis
