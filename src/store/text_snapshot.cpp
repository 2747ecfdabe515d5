#include "store/text_snapshot.h"

#include <system_error>

#include "platform/text_file.h"

namespace trallis {

namespace fs = std::filesystem;

void TextSnapshot::keep(const fs::path& file) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec))
        files_.emplace_back(file, read_text(file));
    else
        files_.emplace_back(file, std::nullopt);
}

void TextSnapshot::restore() const {
    for (const auto& [file, bytes] : files_) {
        if (bytes) {
            write_text(file, *bytes);
        } else {
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
        }
    }
}

}  // namespace trallis
