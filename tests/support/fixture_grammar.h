// Small grammars and simulation set-ups for tests of the walk, the parser and
// their users: a fixture grammar replaces every shipped grammar row.
#pragma once

#include <string>

#include "platform/database.h"
#include "simulation/simulation.h"

namespace trallis::test {

// The two modes, short for the tables of cases.
inline constexpr CliMode kOm = CliMode::Operational;
inline constexpr CliMode kCm = CliMode::Configuration;

// Deletes every row of commands1..commands10 and writes the rows of `text`
// (the indented grammar format of the build tool). Throws on a malformed text.
void load_fixture_grammar(Database& db, const std::string& text);

// Fills dev_names and the interface tables from their defaults when dev_names
// is empty, then makes `device` (a row of dev_names) the active device with the given kind
// and model, fills dev_list from dev_names (host name = device name), sets the
// mode, and copies jconfig_def.jcf to the working configuration texts.
void open_device(Simulation& sim, const std::string& device, DeviceKind kind,
                 const std::string& model, CliMode mode = CliMode::Configuration);

}  // namespace trallis::test
