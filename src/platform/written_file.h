// A file that this program writes whole, with the bytes it last wrote there,
// so that writing the same bytes again is skipped without reading the file
// back. The file's identity (its inode, size and change time) is noted after
// each write: a file that something else has replaced or changed since is
// written again, and so is one whose identity cannot be looked up.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/outcome.h"

namespace trallis {

class WrittenFile {
public:
    // True when `file` holds the pieces joined, as last written through
    // this record and unchanged since.
    [[nodiscard]] bool holds(const std::filesystem::path& file,
                             std::initializer_list<std::string_view> pieces) const;
    // Writes the pieces joined through a scratch file and a rename unless the
    // file holds them already. A failure when the write failed (the old
    // file stays, and the record no longer vouches for it).
    Outcome<void> write(const std::filesystem::path& file,
                        std::initializer_list<std::string_view> pieces);

private:
    std::string bytes_;  // capacity kept from write to write
    FileIdentity identity_;
    bool known_ = false;
};

}  // namespace trallis
