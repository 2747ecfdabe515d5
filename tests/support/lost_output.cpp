#include "support/lost_output.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/text_file.h"
#include "support/strace_check.h"
#include "support/tool_run.h"

namespace trallis::test {

void expect_lost_output_told(const std::string& command, const std::string& tool,
                             const std::filesystem::path& scratch) {
    const std::filesystem::path lost = scratch / "lost", err = scratch / "err";
    const auto run = [&](const std::string& before, const std::string& to) {
        return run_tool(before + command + " > '" + to + "' 2> '" + err.string() + "'");
    };
    // The whole output, where no write fails.
    const std::filesystem::path whole = scratch / "whole";
    ASSERT_EQ(run("", whole.string()), 0) << read_text(err);
    const std::string output = read_text(whole);
    ASSERT_FALSE(output.empty());

    // strace gives `answer` in place of the first write to the output's file.
    const auto first_write = [&](const std::string& answer) {
        return std::string(kStrace) + "-qq -o /dev/null -P '" + lost.string() +
               "' -e trace=write -e inject=write:" + answer + ":when=1 ";
    };
    const struct {
        std::string before;  // what starts the tool (strace), or nothing
        std::string to;      // where its standard output goes
        int error;           // the system's answer the run must tell, or 0
        // Without an error: how many bytes at the start of the output the
        // answer says were written, which strace does not write; the run
        // must exit 0 having written all that follows them.
        std::size_t claimed;
    } cases[] = {
        {"", "/dev/full", ENOSPC, 0},
        {first_write("error=EIO"), lost.string(), EIO, 0},
        // A short write: the rest follows it.
        {first_write("retval=1"), lost.string(), 0, 1},
        // An interrupted write: it is made again.
        {first_write("error=EINTR"), lost.string(), 0, 0},
    };
    for (const auto& c : cases) {
        if (!c.before.empty()) TRALLIS_REQUIRE_STRACE();
        const std::string row = c.before + "> " + c.to;
        const int status = run(c.before, c.to);
        const std::string said = read_text(err);
        if (c.error == 0) {
            EXPECT_EQ(status, 0) << row << "\n" << said;
            EXPECT_EQ(read_text(c.to), output.substr(c.claimed)) << row;
            continue;
        }
        EXPECT_NE(status, 0) << row << "\n" << said;
        EXPECT_NE(said.find(tool + ": the standard output could not be written: " +
                            std::generic_category().message(c.error) + "\n"),
                  std::string::npos)
            << row << "\n"
            << said;
    }
}

}  // namespace trallis::test
