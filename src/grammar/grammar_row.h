// One row of a grammar table (commands1..commands10), with the columns that
// the engine reads and the database builder writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trallis {

struct GrammarRow {
    std::int16_t index = 0;
    std::int64_t ref = 0;  // the parent's index, or the device kind at level 1
    std::string command;
    std::string command_desc;
    bool nextlevel = false;
    bool leaf_stmt = false;
    bool nextcmd_same_hierarchy = false;
    std::array<std::string, 4> routvar{};

    bool is_placeholder() const { return !command.empty() && command[0] == '<'; }
    bool is_end_marker() const { return command == "end_cmd"; }
};

}  // namespace trallis
