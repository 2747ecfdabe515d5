// The manuals' text source: numbered steps stay paragraphs of their own, and
// a console line is told apart as a prompt line or an answer line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_source.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using labdocs::Block;

// Writes the lines to a file in a fresh temporary folder, reads it back with read_manual_source
// and keeps only the text of the paragraph blocks, in their order. A failed write or read is
// recorded as a test failure, and the function then returns an empty list.
std::vector<std::string> paragraphs_of(const std::vector<std::string>& lines) {
    test::TempDir dir;
    const auto file = dir.path() / "manual.txt";
    EXPECT_TRUE(write_lines(file, lines));
    std::string error;
    const auto source = labdocs::read_manual_source(file, error);
    // EXPECT rather than ASSERT: gtest's ASSERT macros return from the enclosing function, which
    // works only in a function returning void.
    EXPECT_TRUE(source) << error;
    std::vector<std::string> out;
    if (source)
        for (const Block& b : source->blocks)
            if (b.kind == Block::Kind::paragraph) out.push_back(b.text);
    return out;
}

TEST(ManualSource, EveryNumberedStepIsAParagraphOfItsOwn) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> paragraphs;
    };
    // A line that opens with a number, a dot and a space starts a new paragraph, even straight
    // after plain text. A line without one joins the paragraph before it with a space, so "1. A
    // step" plus "that goes on." becomes a single paragraph. "2." in mid-line and "1.5" start
    // nothing.
    const std::vector<Case> cases = {
        {{"5. Move to R2.", "6. Ping R2."}, {"5. Move to R2.", "6. Ping R2."}},
        {{"Some text", "10. A step."}, {"Some text", "10. A step."}},
        {{"1. A step", "that goes on."}, {"1. A step that goes on."}},
        {{"In 2. place", "1.5 is no step."}, {"In 2. place 1.5 is no step."}},
    };
    // The first source line is streamed so that a failure shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(paragraphs_of(c.lines), c.paragraphs) << c.lines.front();
}

TEST(ManualSource, APromptLineIsWhatIsTypedAtThatPrompt) {
    struct Case {
        const char* line;
        bool is_prompt;
        const char* prompt;
        const char* host;
        const char* command;
    };
    // A prompt is user@ and a host, then "#" or ">", then a space and the command. A bare prompt
    // gives an empty command. The form without a space is refused, as are an empty host, a host
    // with a space in it and a line with leading spaces.
    const Case cases[] = {
        {"user@R2# set system host-name Edge2", true, "user@R2#", "R2", "set system host-name Edge2"},
        {"user@SW1> show vlans", true, "user@SW1>", "SW1", "show vlans"},
        {"user@R1> ?", true, "user@R1>", "R1", "?"},
        {"user@R1#", true, "user@R1#", "R1", ""},
        {"user@R1>show version", false, "", "", ""},  // the console's own echo
        {"user@>", false, "", "", ""},
        {"user@R 1> ping", false, "", "", ""},
        {"commit complete", false, "", "", ""},
        {"  user@R1> show", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto p = labdocs::prompt_line(c.line);
        // ASSERT ends the test at the first wrong answer, so the fields below are read only when a
        // prompt was expected and found.
        ASSERT_EQ(p.has_value(), c.is_prompt) << c.line;
        if (!p) continue;
        EXPECT_EQ(p->prompt, c.prompt) << c.line;
        EXPECT_EQ(p->host, c.host) << c.line;
        EXPECT_EQ(p->command, c.command) << c.line;
    }
}

}  // namespace
}  // namespace trallis
