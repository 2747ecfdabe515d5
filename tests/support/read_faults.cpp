/*
 * Answers the readers' seam with faults set by tests, each kept in its own function-local static
 * that its setter replaces whole, which resets its count. read_answer counts each whole-file read
 * in three separate counters, for the hook, the hold point and the fault. The hook runs first,
 * then the process may stop itself, then the fault picks the answer.
 */
#include "support/read_faults.h"

#include <cerrno>
#include <csignal>

#include "platform/read_seam.h"

namespace trallis {

namespace {

struct ReadFault {
    int nth = 0;
    int error = 0;
    int counted = 0;
};
ReadFault& read_fault() {
    static ReadFault fault;
    return fault;
}

struct ReadHold {
    int nth = 0;
    int counted = 0;
};
ReadHold& read_hold() {
    static ReadHold hold;
    return hold;
}

struct ReadHook {
    int nth = 0;
    int counted = 0;
    std::function<void(const std::filesystem::path&)> before;
};
ReadHook& read_hook() {
    static ReadHook hook;
    return hook;
}

}  // namespace

void set_read_hook(int nth, std::function<void(const std::filesystem::path&)> before) {
    read_hook() = ReadHook{nth, 0, std::move(before)};
}

void set_read_fault(int nth, int error) { read_fault() = ReadFault{nth, error, 0}; }

void set_read_hold_point(int nth) { read_hold() = ReadHold{nth, 0}; }

int reads_counted() { return read_fault().counted; }

namespace read_seam {

int read_answer(const std::filesystem::path& file) {
    if (ReadHook& hook = read_hook(); ++hook.counted == hook.nth && hook.before) hook.before(file);
    if (ReadHold& hold = read_hold(); ++hold.counted == hold.nth) ::raise(SIGSTOP);
    ReadFault& f = read_fault();
    // Counts start at 1, so nth 0 never matches; only the nth read since set_read_fault fails, and
    // later reads answer 0 and go ahead.
    if (++f.counted != f.nth) return 0;
    return f.error ? f.error : EIO;
}

}  // namespace read_seam

}  // namespace trallis
