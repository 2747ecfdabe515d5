// The index files of the labs and the manuals.
//
// labs-sim.txt (the lab manual) and lab_basic_network.txt (the networking
// manual) are section blocks:
//   [section]
//   sectionname = Static Routing Labs
//   NumberOfLabs = 2
//   labname = Lab 3: Static routes
//   labpath = Juniper-lab-manual.pdf #SR1
//   ...
// loadlabs.txt pairs a lab's title with the path of its configuration text:
//   labname = Lab 3: Static routes
//   labpath = \labs\routing_chain.jcf
// Keys and values are trimmed of blanks and compared exactly, letter case
// included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

// One root node of a manual's tree and the topics under it.
struct LabSection {
    std::string title;
    std::vector<std::string> labs;
};

// The tree of a section-block index. A section shows at most its
// "NumberOfLabs" labs; a "labname" line with a second "=" is not a lab; the
// last line of the file is never an entry. Lines before the first
// "[section]" line are passed over.
[[nodiscard]] std::vector<LabSection> read_lab_tree(const std::vector<std::string>& lines);

// The named destination of a topic of a section-block index: the "labpath"
// line right after the topic's "labname" line holds the manual's file name
// and the destination with one extra leading character ("#SR1" for SR1).
// Empty when the topic has no such line or its value has no second word.
[[nodiscard]] std::string topic_destination(const std::vector<std::string>& lines,
                                            std::string_view title);

// The configuration-text path that loadlabs.txt gives a lab (the value of the
// line after the lab's first "labname" entry, as written: relative to the
// program folder, starting with a backslash). Empty when the lab has none.
[[nodiscard]] std::string lab_config_path(const std::vector<std::string>& lines,
                                          std::string_view title);

}  // namespace trallis
