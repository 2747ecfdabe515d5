// The spanning-tree, per-VLAN spanning-tree and PoE blocks of a switch's
// configuration output, built from the committed tables of the active switch.
// Each starts with a line at six blanks and ends with five blanks and "}",
// without a line end.
#pragma once

#include <cstdint>
#include <string>

namespace trallis {

struct Simulation;

std::string render_stp_config(Simulation& sim);
// Empty on models without PoE ports.
std::string render_poe_config(Simulation& sim);
std::string render_vstp_config(Simulation& sim);

}  // namespace trallis
