// The "Supported Commands" help page, generated from the grammar so that it
// always lists exactly the commands that the console accepts.
#pragma once

#include <string>
#include <vector>

#include "grammar_source.h"

namespace trallis::mkdb {

// One complete command line of the grammar: the words as the user types
// them (placeholders as their placeholder words) and what it does.
struct CommandLine {
    std::string words;
    std::string description;
};

// Every complete command of one device kind and mode, sorted: each path
// that ends at a row without children or at an end marker.
// Configuration statements are listed behind the verb "set".
std::vector<CommandLine> command_lines(const GrammarBuilder& grammar, DeviceKind kind,
                                       CliMode mode);

// The whole page (HTML).
std::string commands_page(const GrammarBuilder& grammar);

}  // namespace trallis::mkdb
