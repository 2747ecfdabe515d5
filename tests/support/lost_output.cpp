#include "support/lost_output.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/text_file.h"
#include "support/strace_check.h"

namespace trallis::test {

void expect_lost_output_told(const std::string& command, const std::string& tool,
                             const std::filesystem::path& scratch) {
    const std::filesystem::path lost = scratch / "lost";
    const struct {
        std::string before;  // what starts the tool (strace), or nothing
        std::string to;      // where its standard output goes
        int error;
    } cases[] = {
        {"", "/dev/full", ENOSPC},
        {std::string(kStrace) + "-qq -o /dev/null -P '" + lost.string() +
             "' -e trace=write -e inject=write:error=EIO:when=1 ",
         lost.string(), EIO},
    };
    for (const auto& c : cases) {
        if (!c.before.empty()) TRALLIS_REQUIRE_STRACE();
        const std::filesystem::path err = scratch / "err";
        const int status = std::system(
            (c.before + command + " > '" + c.to + "' 2> '" + err.string() + "'").c_str());
        const std::string said = read_text(err);
        EXPECT_NE(status, 0) << c.to << "\n" << said;
        EXPECT_NE(said.find(tool + ": the standard output could not be written: " +
                            std::generic_category().message(c.error) + "\n"),
                  std::string::npos)
            << c.to << "\n"
            << said;
    }
}

}  // namespace trallis::test
