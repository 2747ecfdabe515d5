// Faults and a trace for the file writers, for tests: this file's answers to
// the writers' seam (platform/write_seam.h) take the place of the program's,
// which let every step go ahead.
#pragma once

#include <string>
#include <vector>

namespace trallis {

// Counts the renames of rename_file from now on and makes the `nth` of them
// fail (0: none). With `process_stops`, every later rename, removal and
// write fails as well, as if the process had been killed at that rename, so
// that its files stay as a kill leaves them.
// The failed rename answers `error` (an error number; 0: EIO, as a write
// that the system refused without a reason of its own).
struct RenameFault {
    int nth = 0;
    bool process_stops = false;
    int error = 0;
};
void set_rename_fault(RenameFault fault);
// The renames of rename_file since the last set_rename_fault.
int renames_counted();

// Counts the steps that the writers ask may_write about from now on (each
// new file written, each flush of a folder, each removal) and makes the
// `nth` of them fail (0: none) with EIO, as a disk that refused that one
// step; later steps go ahead.
void set_write_fault(int nth);
// The steps counted since the last set_write_fault.
int writes_counted();

// Counts the closes of the files that the writers wrote from now on and
// makes the `nth` of them fail (0: none) with `error` (an error number; 0:
// EIO), as a file system that reports a lost write only when the file is
// closed; later closes go ahead.
void set_close_fault(int nth, int error = 0);
// The closes counted since the last set_close_fault.
int closes_counted();

// From now on every flush of a file is answered with `file_error` and every
// flush of a folder with `folder_error` (error numbers; 0: the system flushes).
void set_flush_answers(int file_error, int folder_error);

// From now on every flush of a file or folder and every rename of
// rename_file is noted in `trace`, in order, as "flush PATH", "flush folder
// PATH" and "rename FROM TO"; nullptr ends it.
void set_write_trace(std::vector<std::string>* trace);

// From now on the process stops itself (SIGSTOP) just before the `nth`
// rename or removal of the writers (0: never), as a copy of the program
// held there by the system; its parent decides what happens next.
// With `then_fails`, once the process goes on from there its next rename
// fails and so does every flush of a folder (EIO), as on a disk that went
// bad meanwhile.
void set_hold_point(int nth, bool then_fails = false);
// From now on the process stops itself (SIGSTOP) just after the `nth` file
// the writers make (0: never), before its writer locks it (and, where
// files are made unnamed, before it has a name).
void set_create_hold_point(int nth);

// From now on the writers make their files as on a file system that makes
// no unnamed files (false), or as this one allows (true).
void set_unnamed_files(bool made);

// From now on every scratch name carries `token` (16 hex digits) in place of
// a random one, so that a test can plant a file at a name before a writer
// makes it; empty: random tokens again.
void set_scratch_token(std::string token);

}  // namespace trallis
