/*
 * Trim_spaces collapses each run of blanks and tabs into one blank and drops a trailing run, so a
 * leading run shrinks to a single blank and an all-blank line becomes empty. Other white space
 * such as a vertical tab passes through unchanged.
 */
#include <gtest/gtest.h>

#include "completion/trim_spaces.h"

namespace trallis {
namespace {

TEST(TrimSpaces, CollapsesBlanksAndTabs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"show  interfaces   terse", "show interfaces terse"},
        {"show\tinterfaces", "show interfaces"},
        {"show \t interfaces", "show interfaces"},
        {"show\t\t \t interfaces", "show interfaces"},
        {"show   ", "show"},
        {"show\t", "show"},
        {"  show", " show"},
        {"\tshow", " show"},
        {" \t show  x ", " show x"},
        {"   ", ""},
        {"\t\t", ""},
        {" \t ", ""},
        {"", ""},
        {"show", "show"},
        {"a\vb", "a\vb"},  // other white space passes unchanged
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Trim_spaces(in), out) << '[' << in << ']';
}

}  // namespace
}  // namespace trallis
