// What a value check sees of the statement around a value, and where it
// leaves the text of a refusal.
#pragma once

#include <string>

#include "simulation/simulation.h"

namespace trallis {

struct ValueContext {
    // The words resolved before the value, as cmd_words holds them (keywords
    // as the grammar holds them, values as typed), empty slots after them.
    const CmdWords& words;
    // The refusal text so far; a check may replace it or add to it.
    std::string& message;
    // The level of the word made from the line's bracket group (0 none) and
    // the text it stands for, the group as typed.
    int bracket_word_level;
    const std::string& bracket_word_text;
};

}  // namespace trallis
