// Faults for the lookups of paths, for tests: this file's answer to the
// lookups' seam (platform/lookup_seam.h) takes the place of the program's,
// which looks at every path.
#pragma once

#include <filesystem>

namespace trallis {

// Counts the lookups (stat, lstat, the reading of a link, the resolving of
// a path) from now on of the paths that lie at or under `under` (every path
// when it is empty; compared as absolute paths, without following links),
// and makes the `nth` of them fail (0: none) with `error`, an error number
// (0: EIO, as a disk that went bad); later lookups go ahead.
struct LookupFault {
    int nth = 0;
    int error = 0;
    std::filesystem::path under;
};
void set_lookup_fault(LookupFault fault);
// The lookups counted since the last set_lookup_fault.
int lookups_counted();

}  // namespace trallis
