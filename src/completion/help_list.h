// The help lists that `?` prints, and the fixed texts that completion and help
// compare against.
//
// A list starts with CR LF and "Possible completions:"; every entry follows a
// CR LF; there is no CR LF at its end. An entry is the word, blanks up to a
// column and the description. A list to which nothing was added closes with
// "Commands Not Available".
#pragma once

#include <string>
#include <string_view>

#include "platform/text_util.h"

namespace trallis {

inline constexpr std::string_view kCommandNotFound = "Command Not Found";
inline constexpr std::string_view kAmbiguousCommand = "Ambigiuos Command";
inline constexpr std::string_view kIdentifier = "Identifier";
inline constexpr std::string_view kPossibleCompletions = "Possible completions:";
inline constexpr std::string_view kCommandsNotAvailable = "Commands Not Available";

// Column of the descriptions in the grammar lists: they start at the 41st
// character.
inline constexpr std::size_t kHelpColumn = 40;
// Column of the descriptions in the list of an empty line: the 15th character.
inline constexpr std::size_t kFirstLevelColumn = 14;

class HelpList {
public:
    HelpList();

    // An entry of a grammar row. The end marker "end_cmd" is shown as
    // "carriage return", padded as if the stored word stood there, so its
    // description starts eight columns further right than the others.
    void add_row(std::string_view command, std::string_view desc);
    // An entry with the word as it is (no end-marker rendering), padded to
    // `column`. A word longer than the column is followed directly by its
    // description.
    void add_word(std::string_view command, std::string_view desc,
                  std::size_t column = kHelpColumn);
    // "carriage return" with "Press Enter" at the 41st character: the
    // statement may end here.
    void add_carriage_return();

    bool empty() const { return entries_ == 0; }
    // The list, closed with "Commands Not Available" when it has no entry.
    std::string text() const;

private:
    std::string text_;
    int entries_ = 0;
};

// The list of a fixed answer: the heading and one line.
std::string fixed_help_list(std::string_view line);

}  // namespace trallis
