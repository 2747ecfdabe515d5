// Faults for the file readers, for tests: this file's answer to the readers'
// seam (platform/read_seam.h) takes the place of the program's, which reads
// every file.
#pragma once

#include <filesystem>
#include <functional>

namespace trallis {

// Counts the whole-file reads from now on and makes the `nth` of them fail
// (0: none) with `error`, an error number (0: EIO, as a disk that went bad).
void set_read_fault(int nth, int error = 0);
// The reads since the last set_read_fault.
int reads_counted();

// From now on the process stops itself (SIGSTOP) at the `nth` whole-file
// read (0: never), once the file is open and before it is read, as a copy
// of the program held there by the system; its parent decides what happens
// next.
void set_read_hold_point(int nth);

// From now on `before` runs at the `nth` whole-file read (0: never), once
// the file is open and before it is read, with the file's path: what
// another program does to the files between two reads.
void set_read_hook(int nth, std::function<void(const std::filesystem::path&)> before);

}  // namespace trallis
