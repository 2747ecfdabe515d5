/*
 * Answers the writers' seam with faults, hold points and a trace set by tests, each kept in a
 * function-local static that its setter replaces whole, which resets its count. may_write,
 * may_rename and close_answer each count their own steps and fail the nth. A failed rename with
 * process_stops sets a flag that fails every later write step and rename. note counts creations,
 * and separately renames and removals, for the two hold points, where the process stops itself
 * with SIGSTOP. It also appends other steps to the trace when one is set.
 */
#include "support/write_faults.h"

#include <cerrno>
#include <csignal>

#include "platform/write_seam.h"

namespace trallis {

namespace {

// The writers are free functions: their faults and trace are the test
// process's, set by the test that wants them.
struct FaultState {
    RenameFault fault;
    int counted = 0;
    bool stopped = false;
};
FaultState& fault_state() {
    static FaultState state;
    return state;
}

struct WriteFault {
    int nth = 0;
    int counted = 0;
};
WriteFault& write_fault() {
    static WriteFault fault;
    return fault;
}

struct CloseFault {
    int nth = 0;
    int error = 0;
    int counted = 0;
};
CloseFault& close_fault() {
    static CloseFault fault;
    return fault;
}

struct FlushAnswers {
    int file = 0;
    int folder = 0;
};
FlushAnswers& flush_answers() {
    static FlushAnswers answers;
    return answers;
}

std::vector<std::string>*& write_trace() {
    static std::vector<std::string>* trace = nullptr;
    return trace;
}

struct HoldPoint {
    int nth = 0;
    int counted = 0;
    bool then_fails = false;
};
HoldPoint& hold_point() {
    static HoldPoint hold;
    return hold;
}
HoldPoint& create_hold_point() {
    static HoldPoint hold;
    return hold;
}

bool& unnamed() {
    // Starts true: unnamed files are made unless a test turns them off.
    static bool made = true;
    return made;
}

std::string& scratch_token() {
    static std::string token;
    return token;
}

}  // namespace

void set_hold_point(int nth, bool then_fails) { hold_point() = HoldPoint{nth, 0, then_fails}; }

void set_create_hold_point(int nth) { create_hold_point() = HoldPoint{nth, 0, false}; }

void set_scratch_token(std::string token) { scratch_token() = std::move(token); }

void set_unnamed_files(bool made) { unnamed() = made; }

void set_rename_fault(RenameFault fault) { fault_state() = FaultState{fault, 0, false}; }

int renames_counted() { return fault_state().counted; }

void set_write_fault(int nth) { write_fault() = WriteFault{nth, 0}; }

int writes_counted() { return write_fault().counted; }

void set_close_fault(int nth, int error) { close_fault() = CloseFault{nth, error, 0}; }

int closes_counted() { return close_fault().counted; }

void set_write_trace(std::vector<std::string>* trace) { write_trace() = trace; }

void set_flush_answers(int file_error, int folder_error) {
    flush_answers() = FlushAnswers{file_error, folder_error};
}

namespace write_seam {

bool may_write() {
    // After a stopping rename fault, every write step fails without being counted.
    if (fault_state().stopped) return false;
    WriteFault& w = write_fault();
    // Counts start at 1, so nth 0 never matches; only the nth step fails and later ones go ahead.
    return ++w.counted != w.nth;
}

bool may_rename() {
    FaultState& f = fault_state();
    if (f.stopped) return false;
    // The failing rename is counted too: with nth 2 and no process_stops, the first and third
    // renames go ahead and only the second fails.
    ++f.counted;
    if (f.counted != f.fault.nth) return true;
    f.stopped = f.fault.process_stops;
    return false;
}

std::string_view fixed_token() { return scratch_token(); }

bool unnamed_files() { return unnamed(); }

int close_answer() {
    CloseFault& c = close_fault();
    if (++c.counted != c.nth) return 0;
    return c.error ? c.error : EIO;
}

// A fault error of 0 maps to EIO.
int fault_error() { return fault_state().fault.error ? fault_state().fault.error : EIO; }

int flush_answer(bool folder) { return folder ? flush_answers().folder : flush_answers().file; }

void note(std::string_view what, const std::filesystem::path& path,
          const std::filesystem::path& to) {
    if (what == "created") {
        HoldPoint& hold = create_hold_point();
        // Creations return here and are never traced.
        if (++hold.counted == hold.nth) ::raise(SIGSTOP);
        return;
    }
    if (what == "rename" || what == "remove") {
        HoldPoint& hold = hold_point();
        if (++hold.counted == hold.nth) {
            ::raise(SIGSTOP);
            if (hold.then_fails) {
                FaultState& f = fault_state();
                // Sets the rename fault to one past the renames counted so far, which also resets
                // process_stops to false and error to 0 (EIO). Every later folder flush answers
                // EIO.
                f.fault = RenameFault{f.counted + 1, false};
                flush_answers().folder = EIO;
            }
        }
        // The trace holds the flushes and renames.
        if (what == "remove") return;
    }
    if (!write_trace()) return;
    std::string line = std::string(what) + " " + path.string();
    // A non-empty destination gives the "rename FROM TO" form; otherwise the line is the step and
    // one path.
    if (!to.empty()) line += " " + to.string();
    write_trace()->push_back(std::move(line));
}

}  // namespace write_seam

}  // namespace trallis
