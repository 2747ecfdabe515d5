// The standard output of a headless tool, written with the system's answer
// kept: a write that failed (a full disk, an I/O error) is told as the
// system told it when the tool ends, rather than lost behind an exit status
// of success.
#pragma once

#include <memory>
#include <ostream>

#include "platform/outcome.h"

namespace trallis {

class CheckedOutput {
public:
    // Stands behind `stream` (std::cout), writing what it is given to the
    // file descriptor `fd`, until finish() or its end.
    CheckedOutput(std::ostream& stream, int fd);
    ~CheckedOutput();
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Writes out what is held back and gives the stream its own buffer
    // again; fails with the system's answer of the first write that failed
    // (what followed it was not written).
    [[nodiscard]] Outcome<void> finish();

private:
    class Buffer;
    std::ostream& stream_;
    std::streambuf* own_;
    std::unique_ptr<Buffer> buffer_;
};

}  // namespace trallis
