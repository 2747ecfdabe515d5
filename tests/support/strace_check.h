// The tests that fail system calls of the tools through strace: they run
// wherever strace can trace. Where it cannot (no strace, tracing not
// allowed) they skip, except under CI, whose set-up installs strace: there a
// test that could not run fails instead, so that it never passes unseen.
#pragma once

#include <gtest/gtest.h>

namespace trallis::test {

// strace is there and may trace a program.
bool strace_can_trace();
// The run is CI's (CI=true).
bool running_in_ci();

// The start of a shell command that runs a program under strace, the
// options following: a program built with the sanitizers looks for leaks as
// it ends, which it cannot while it is traced, so it is told not to (and
// keeps every other check of its own).
inline constexpr const char* kStrace =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace ";

}  // namespace trallis::test

// Ends the test where strace cannot trace: a skip, or a failure under CI.
#define TRALLIS_REQUIRE_STRACE()                                                  \
    do {                                                                          \
        if (!::trallis::test::strace_can_trace()) {                               \
            if (::trallis::test::running_in_ci())                                 \
                FAIL() << "strace cannot trace here, though the set-up installs it"; \
            GTEST_SKIP() << "strace cannot trace here";                           \
        }                                                                         \
    } while (false)
