// Runs of the program's tools from a test. A tool built with the sanitizers
// that is expected to fail exits non-zero with a report as without one, so
// its status alone would let a report pass unseen: every run goes through
// run_tool, which reads the reports.
#pragma once

#include <string>

namespace trallis::test {

// The exit status of a program stopped by a sanitizer in run_tool, set
// apart from every status of the tools' own.
inline constexpr int kSanitizerStatus = 99;

// Runs the shell command `command` as std::system runs it, with every
// program it starts writing its sanitizers' reports to a folder of this run
// and exiting with kSanitizerStatus when one stops it. A report there, or a
// command that ended with that status, fails the calling test (with the
// report), whatever status the test expects of the run; so does a report of
// a program whose status the command throws away (`|| true`, a pipeline).
// Gives the status as std::system gives it.
int run_tool(const std::string& command);

}  // namespace trallis::test
