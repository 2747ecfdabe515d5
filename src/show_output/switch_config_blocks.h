// The spanning-tree, per-VLAN spanning-tree and PoE blocks of a switch's
// configuration output, built from the committed tables of the active switch
// and appended to the output. Each starts with a line at six blanks and ends
// with five blanks and "}", without a line end.
#pragma once

#include <cstddef>
#include <string>

namespace trallis {

struct Simulation;

void append_stp_config(Simulation& sim, std::string& out);
// Nothing on models without PoE ports.
void append_poe_config(Simulation& sim, std::string& out);
void append_vstp_config(Simulation& sim, std::string& out);

// About how many bytes the three blocks take for the active switch, so that
// the output can be given room for them at once.
std::size_t switch_blocks_size(Simulation& sim);

}  // namespace trallis
