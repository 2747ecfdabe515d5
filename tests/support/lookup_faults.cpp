/*
 * Test answer to the lookup seam: the fault given to set_lookup_fault picks which counted lookup
 * fails, and one static Counting holds that fault and the count between calls. lookup_answer
 * returns 0 to let a lookup go ahead, or an error number to fail it.
 */
#include "support/lookup_faults.h"

#include <cerrno>

#include "platform/lookup_seam.h"

namespace trallis {

namespace {

struct Counting {
    LookupFault fault;
    int counted = 0;
};
// A function-local static, so the state exists on first use whatever the order of static set-up.
Counting& counting() {
    static Counting state;
    return state;
}

// Whether `path` lies at or under `folder`, by their names alone.
bool lies_under(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Both paths are made absolute and normalized by name only, so links are not followed.
    const std::filesystem::path p = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path f = std::filesystem::absolute(folder).lexically_normal();
    auto a = p.begin();
    for (auto b = f.begin(); b != f.end(); ++b, ++a) {
        if (b->empty()) continue;  // the empty last part of "dir/"
        // Compared part by part: /a/bc is not under /a/b, since bc differs from b.
        if (a == p.end() || *a != *b) return false;
    }
    return true;
}

}  // namespace

void set_lookup_fault(LookupFault fault) { counting() = Counting{std::move(fault), 0}; }

int lookups_counted() { return counting().counted; }

namespace lookup_seam {

int lookup_answer(const std::filesystem::path& path) {
    Counting& c = counting();
    if (!c.fault.under.empty() && !lies_under(path, c.fault.under)) return 0;
    // Only paths under the folder are counted; with nth 0 nothing fails, since the count is at
    // least 1 here.
    if (++c.counted != c.fault.nth) return 0;
    // A fault error of 0 means EIO.
    return c.fault.error ? c.fault.error : EIO;
}

}  // namespace lookup_seam

}  // namespace trallis
