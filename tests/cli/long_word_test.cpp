// Words far longer than any command (tens of thousands of characters, plain
// or all wildcards) are typed like any other: they match no command, the
// line is refused with its usual message, and nothing escapes the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis {
namespace {

constexpr CliMode kOm = CliMode::Operational;
constexpr CliMode kCm = CliMode::Configuration;

struct Case {
    CliMode mode;      // the mode the line is typed in
    std::string line;  // typed, then Enter
    std::string answer;
};

TEST(LongWords, MatchNothingAndAreRefused) {
    const std::string plain(60000, 'a');
    const std::string wild(60000, '%');
    const std::vector<Case> cases = {
        {kOm, plain, "syntax error, expecting <Statement>."},
        {kOm, "conf" + wild, "syntax error, expecting <Statement>."},
        {kOm, plain + "\t", "syntax error, expecting <Statement>."},
        {kOm, wild + "?", "syntax error, expecting <Statement>."},
        {kCm, plain, "Command not Supported"},
        {kCm, wild + "\t", "Command not Supported"},
        {kCm, wild + "?", "Command not Supported"},
        {kCm, "set " + plain, "syntax error, expecting <Statement>."},
        {kCm, "set " + wild + "?", "syntax error, expecting <Statement>."},
        {kCm, "edit " + plain, "syntax error, expecting <Statement>."},
        {kCm, "set interfaces ge-0/0/0 " + plain + "\t", "syntax error, expecting <identifier>."},
        {kCm, "set interfaces ge-0/0/0 description " + wild,
         "syntax error, expecting <identifier>."},
    };
    test::TestProgram program;
    Simulation& sim = program.sim();
    ASSERT_EQ(open_simulator(sim), "");
    Console console(sim);
    console.type("\n");
    const std::string candidate = read_text(sim.file("jconfig_tmp.jcf"));
    for (const Case& c : cases) {
        if (c.mode == kCm && sim.prompt.prompt_char != "#") console.type("configure\n");
        if (c.mode == kOm && sim.prompt.prompt_char != ">") console.type("exit\n");
        ASSERT_EQ(sim.prompt.cli_mode, c.mode);
        ASSERT_NO_THROW(console.type(c.line + "\n")) << c.line.substr(0, 40);
        const std::string& text = console.text();
        EXPECT_NE(text.find("\r\n" + c.answer + "\r\n", text.size() - 200), std::string::npos)
            << c.line.substr(0, 40) << "\n" << text.substr(text.size() - 200);
        EXPECT_EQ(read_text(sim.file("jconfig_tmp.jcf")), candidate) << c.line.substr(0, 40);
        EXPECT_EQ(sim.prompt.cli_prompt, sim.prompt.prompt_user_host + sim.prompt.prompt_char);
    }
}

}  // namespace
}  // namespace trallis
