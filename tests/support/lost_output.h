// A headless tool's standard output lost: to a full device, or to a file
// whose first write fails; and kept whole through a first write that is
// short or interrupted.
#pragma once

#include <filesystem>
#include <string>

namespace trallis::test {

// Runs `command` (a shell command starting `tool`: a program and its
// arguments, its environment given through env(1) if any)
// once with its standard output going to a full device and once to a file
// in `scratch` whose first write fails (under strace); expects each run to
// exit non-zero and to say on its error output, in the system's words of
// that write, that its standard output could not be written. Then runs it
// with the first write to that file short, and interrupted: each run must
// exit 0 with its output written on from where the system left it.
void expect_lost_output_told(const std::string& command, const std::string& tool,
                             const std::filesystem::path& scratch);

}  // namespace trallis::test
