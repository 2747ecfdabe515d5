/*
 * Tells whether strace exists and may trace a program, and whether the run is CI's, for tests that
 * skip or fail.
 */
#include "support/strace_check.h"

#include <cstdlib>
#include <string_view>

namespace trallis::test {

bool strace_can_trace() {
    // Checked once per process; the second command fails where tracing is refused.
    static const bool can = std::system("strace -V > /dev/null 2>&1") == 0 &&
                            std::system("strace -f -o /dev/null true > /dev/null 2>&1") == 0;
    return can;
}

bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace trallis::test
