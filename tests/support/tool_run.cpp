#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis::test {

namespace fs = std::filesystem;

int run_tool(const std::string& command) {
    TempDir reports;
    // A run may start a tool as another user, who must be able to report.
    fs::permissions(reports.path(), fs::perms::all | fs::perms::sticky_bit);
    const std::string options = "exitcode=" + std::to_string(kSanitizerStatus) +
                                ":log_path=" + (reports.path() / "report").string();
    // The undefined-behaviour sanitizer's runtime writes its words to the
    // standard error whatever its log_path says (the one path it sets is
    // the address sanitizer's, hence the same path for both). So it stops
    // the program by an abort, which the address sanitizer reports, with
    // the stack of the fault, into the folder.
    // Added to the options a caller's environment holds; a command may add
    // its own after these (as strace runs do).
    const std::string environment =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_abort=1:" + options +
        "\" UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}abort_on_error=1:print_stacktrace=1:" +
        options + "\"; export ASAN_OPTIONS UBSAN_OPTIONS; ";
    const int status = std::system((environment + command).c_str());

    std::string report;
    for (const auto& e : fs::directory_iterator(reports.path()))
        report += e.path().filename().string() + ":\n" + read_text(e.path()) + "\n";
    const bool stopped = WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerStatus;
    if (!report.empty() || stopped)
        ADD_FAILURE() << "a sanitizer stopped or reported on a program of: " << command << "\n"
                      << (report.empty() ? "(exit status " + std::to_string(kSanitizerStatus) +
                                               ", no report written)"
                                         : report);
    return status;
}

}  // namespace trallis::test
