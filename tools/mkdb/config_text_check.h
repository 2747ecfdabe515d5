// Checks the grammar's configuration variables against the default
// configuration text: every variable that a statement writes must have its
// block, and its variable line, in the text, so that no statement needs a
// block that is not there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "grammar_source.h"

namespace trallis::mkdb {

// One block of a device's configuration text.
struct TextBlock {
    std::vector<std::string> path;       // words of the enclosing blocks and its own
    std::vector<std::string> variables;  // names of its own variable lines
};

// The blocks of every device block of a configuration text, by device name.
std::map<std::string, std::vector<TextBlock>> read_text_blocks(
    const std::vector<std::string>& lines);

// The block path that the statement parser builds for the variables of `row`
// (the path of its level, of the parent's level for an end marker), with
// placeholder rows standing for any one typed word. Empty when the level has
// no path (levels 1 and 2), which no variable can be written under.
std::vector<const SourceRow*> variable_path(const GrammarBuilder& grammar, const SourceRow& row);

// Refusals of rows whose variables miss their block or variable line.
// `kinds_of_devices` maps a device name of the text to its device kind; a
// kind with no device is checked against the devices of the kind whose
// layout it shares (a PC's text has the router layout); the switch layout,
// which only exported networks carry, has no device to check against.
std::vector<DataError> check_variables(const GrammarBuilder& grammar,
                                       const std::map<std::string, std::vector<TextBlock>>& text,
                                       const std::map<std::string, DeviceKind>& kinds_of_devices,
                                       const std::string& text_name);

}  // namespace trallis::mkdb
