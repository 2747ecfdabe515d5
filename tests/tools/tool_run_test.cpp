// A sanitizer's report in a tool's run fails the test that made the run,
// also where the run is expected to fail and where the command throws its
// status away.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.h"

namespace trallis::test {
namespace {

#ifdef TRALLIS_SANITIZER_FAULT
TEST(ToolRun, ASanitizerReportFailsTheTestThatMadeTheRun) {
    const std::string program = TRALLIS_SANITIZER_FAULT;
    for (const std::string fault : {"overflow", "leak", "signed"})
        for (const std::string wrapped :
             {"'" + program + "' " + fault + " 2> /dev/null",
              "'" + program + "' " + fault + " 2> /dev/null || true",
              "'" + program + "' " + fault + " 2>&1 | cat > /dev/null"}) {
            ::testing::TestPartResultArray failures;
            {
                const ::testing::ScopedFakeTestPartResultReporter intercept(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                    &failures);
                (void)run_tool(wrapped);
            }
            ASSERT_EQ(failures.size(), 1) << wrapped;
            EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed()) << wrapped;
            EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("Sanitizer"),
                      std::string::npos)
                << wrapped << "\n"
                << failures.GetTestPartResult(0).message();
        }
    // The same program without a fault refuses, and fails no test.
    EXPECT_NE(run_tool("'" + program + "' none 2> /dev/null"), 0);
}
#endif

}  // namespace
}  // namespace trallis::test
