// What the fuzz targets share: one private program folder per process, the
// network's tables and texts as text to compare before and after.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/test_program.h"

namespace trallis::fuzz {

// The process's program, opened on the default lab.
test::TestProgram& program();
// Every network table and the three working texts, as text.
std::map<std::string, std::vector<std::string>> network_state(Simulation& sim);
// Stops the run with a message when `ok` is false.
void require(bool ok, const std::string& what);

}  // namespace trallis::fuzz
