#include "store/text_snapshot.h"

#include <system_error>

#include "platform/file_identity.h"
#include "platform/text_file.h"

namespace trallis {

namespace fs = std::filesystem;

void TextSnapshot::keep(const fs::path& file) {
    // A file that cannot be looked at is never taken for one that is not
    // there, which the undo would remove.
    const Outcome<bool> there = regular_file_at(file);
    if (!there) throw FailureError(there.failure());
    if (*there)
        files_.emplace_back(file, read_text_strict(file));
    else
        files_.emplace_back(file, std::nullopt);
}

Outcome<void> TextSnapshot::restore() const {
    std::string reason;
    std::error_code last;
    for (const auto& [file, bytes] : files_) {
        std::error_code ec;
        if (bytes) {
            const Outcome<void> written = write_text(file, *bytes);
            if (written) continue;
            ec = written.failure().error;
        } else {
            // A file that was missing is removed again; one gone already is
            // fine, and one that cannot be looked at is not put back.
            const Outcome<bool> there = regular_file_at(file);
            if (there && !*there) continue;
            if (!there)
                ec = there.failure().error;
            else if (fs::remove(file, ec); !ec)
                continue;
        }
        if (!reason.empty()) reason += "; ";
        reason += "cannot put back " + file.string() + ": " + ec.message();
        last = ec;
    }
    if (reason.empty()) return {};
    Failure failure = Failure::of_system(last);
    failure.reason = reason;
    return failure;
}

}  // namespace trallis
