/*
 * Checks the readers of the lab index text. read_lab_tree turns "[section]" blocks into titled
 * lists of lab names. topic_destination finds the manual anchor written after '#' on the labpath
 * line that follows a lab's name. lab_config_path returns a lab's configuration path, and the two
 * fixed tables map section and topic titles to manual destinations. Index lines are "key = value"
 * with optional blanks around '='. The cases record the parser's exact behaviour, quirks included,
 * so that any change to it shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/lab_index.h"
#include "shell/manual_destinations.h"

namespace trallis {
namespace {

using Lines = std::vector<std::string>;

// One input text and its expected sections; below, the two are compared title by title and lab
// list by lab list.
struct TreeCase {
    const char* what;
    Lines lines;
    std::vector<LabSection> tree;
};

TEST(LabIndex, TreeOfSectionBlocks) {
    // A block is read by position. The line after "[section]" must be the sectionname line, and
    // the line after that is always taken as the count, which caps how many labnames are shown.
    // When the count line is missing, "labname = A" is read as the count, is not a whole number,
    // and so no labs show. A labname on the file's last line is dropped, which is why only A
    // survives in that case.
    const std::vector<TreeCase> cases = {
        {"two sections, the last line is the last lab's path",
         {"[section]", "sectionname = Static Routing Labs", "NumberOfLabs = 2", "labname = A",
          "labpath = m.pdf #A1", "labname = B", "labpath = m.pdf #B1", "[section]",
          "sectionname=OSPF Labs", "NumberOfLabs=1", "labname=C", "labpath=m.pdf #C1"},
         {{"Static Routing Labs", {"A", "B"}}, {"OSPF Labs", {"C"}}}},
        {"the cap shows the first labs only",
         {"[section]", "sectionname = S", "NumberOfLabs = 2", "labname = A", "labname = B",
          "labname = C", "end"},
         {{"S", {"A", "B"}}}},
        {"a missing count line: the next line is taken for it, no labs",
         {"[section]", "sectionname = S", "labname = A", "labname = B", "labname = C", "end"},
         {{"S", {}}}},
        {"a count that is not a whole number shows no labs",
         {"[section]", "sectionname = S", "NumberOfLabs = two", "labname = A", "end"},
         {{"S", {}}}},
        {"a labname with a second '=' is not a lab; other keys are passed over",
         {"[section]", "sectionname = S", "NumberOfLabs = 5", "labname = A = B", "labpath = x #y",
          "note = z", "labname = C", "end"},
         {{"S", {"C"}}}},
        {"a labname on the file's last line is not shown",
         {"[section]", "sectionname = S", "NumberOfLabs = 5", "labname = A", "labname = B"},
         {{"S", {"A"}}}},
        {"the section title is the text between the first and second '='",
         {"[section]", "sectionname = T = U", "NumberOfLabs = 1", "labname = A", "end"},
         {{"T", {"A"}}}},
        {"keys compare with case; a block without its sectionname line shows nothing",
         {"[section]", "SectionName = S", "NumberOfLabs = 1", "labname = A", "[section]",
          "sectionname = T", "NumberOfLabs = 1", "Labname = B", "labname = C", "end"},
         {{"T", {"C"}}}},
        {"lines before the first [section] are passed over",
         {"; lab index", " [section]", "[section]", "sectionname = S", "NumberOfLabs = 1",
          "labname = A", "end"},
         {{"S", {"A"}}}},
        {"a file that ends after the section name", {"[section]", "sectionname = S"}, {{"S", {}}}},
        {"an empty file", {}, {}},
        {"no [section] line at all", {"sectionname = S", "NumberOfLabs = 1", "labname = A"}, {}},
    };
    for (const auto& c : cases) {
        const auto tree = read_lab_tree(c.lines);
        // Sizes are asserted first so that the index loop below cannot run past the shorter
        // vector.
        ASSERT_EQ(tree.size(), c.tree.size()) << c.what;
        for (std::size_t i = 0; i < tree.size(); ++i) {
            EXPECT_EQ(tree[i].title, c.tree[i].title) << c.what;
            EXPECT_EQ(tree[i].labs, c.tree[i].labs) << c.what;
        }
    }
}

TEST(LabIndex, TopicDestination) {
    // The path value must be exactly two parts split at one blank, with the anchor after '#'.
    // "m.pdf  #T3" (two blanks) and "m.pdf" (one word) both give "". Titles match with letter case
    // and inner blanks as written.
    const Lines index = {"[section]",
                         "sectionname = S",
                         "NumberOfLabs = 9",
                         "labname = Lab 1",
                         "labpath = m.pdf #T1",
                         "labname=Lab 2",
                         "labpath=m.pdf #T2",
                         "labname = Two blanks",
                         "labpath = m.pdf  #T3",
                         "labname = No path line",
                         "labname = Lab 1",
                         "labname = One word",
                         "labpath = m.pdf",
                         "labname = Path key differs",
                         "path = m.pdf #T4",
                         "labname = lab 3",
                         "labpath = m.pdf #T5"};
    // The second "Lab 1" entry sits right after "No path line", so it is swallowed as that entry's
    // non-path line; "Lab 1" is found only through the first entry, giving T1.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Lab 1", "T1"},          {"Lab 2", "T2"},      {"Two blanks", ""},
        {"No path line", ""},     {"One word", ""},     {"Path key differs", ""},
        {"Lab 3", ""},            {"lab 3", "T5"},      {"Lab  1", ""},
        {"Not listed", ""},
    };
    for (const auto& [title, destination] : cases)
        EXPECT_EQ(topic_destination(index, title), destination) << title;
    // A "labname" entry whose next line is not its path is passed over
    // together with that next line, which is not read as an entry of its own.
    EXPECT_EQ(topic_destination({"labname = X", "labname = X", "labpath = m.pdf #X2"}, "X"), "");
}

TEST(LabIndex, LabConfigPath) {
    // Unlike topic_destination, the path is the value after the first '=' with its backslashes
    // kept; it is not split at blanks or '#', and lab_text_path turns it into a file path later.
    const Lines loadlabs = {"labname = Lab 1",       "labpath = \\labs\\one.jcf",
                            "labname=Lab 2",         "x=\\labs\\two.jcf",
                            "labname = Lab 1",       "labpath = \\labs\\second.jcf",
                            "labname = Extra",       "labpath = \\labs\\e.jcf = ignored",
                            "labname = Empty",       "labpath =",
                            "labname = Last line"};
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Lab 1", "\\labs\\one.jcf"},   // the first entry wins
        {"Lab 2", "\\labs\\two.jcf"},   // the path line's key is not examined
        {"Extra", "\\labs\\e.jcf"},     // text after a second '=' is ignored
        {"Empty", ""},
        {"Last line", ""},
        {"lab 1", ""},                  // letter case counts
        {"Lab  1", ""},                 // so do blanks inside the title
        {"Missing", ""},
    };
    for (const auto& [title, path] : cases) EXPECT_EQ(lab_config_path(loadlabs, title), path) << title;
}

// Both tables compare titles exactly, so a change of letter case ("OSPF labs", "ipv4addressing")
// misses; unknown and empty titles give "".
TEST(ManualDestinations, TablesCompareTitlesExactly) {
    EXPECT_EQ(lab_section_destination("Router Fundamental Labs"), "RFMain");
    EXPECT_EQ(lab_section_destination("Lab Exercises on Spanning tree protocol and VSTP"), "STPMain");
    EXPECT_EQ(lab_section_destination("OSPF labs"), "");
    EXPECT_EQ(manual_destination("IPV4Addressing"), "ipv4addressing");
    EXPECT_EQ(manual_destination("DHCP (Dynamic Host Configuration Protocol)"), "DHCP");
    EXPECT_EQ(manual_destination("ipv4addressing"), "");
    EXPECT_EQ(manual_destination(""), "");
}

}  // namespace
}  // namespace trallis
