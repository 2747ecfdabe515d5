// The candidate rows that the statements of one configuration block write,
// put back to what a new device has when `delete` resets the block.
#pragma once

#include <string>
#include <vector>

namespace trallis {

struct Simulation;

// Resets the active device's candidate rows that statements under the block
// `level` (the block words below the device; none for the whole device)
// write: interface addresses and states, static routes, RIP, OSPF and BGP
// settings, policy terms, VLANs and their members, PoE, STP and VSTP. Rows of
// blocks outside the level stay, and so do the rows of a block that holds one
// of the `kept` lines (their block paths), whose text the reset left as it
// was. False when no rows lie under the level. Joins the caller's
// transaction.
[[nodiscard]] bool reset_block_rows(Simulation& sim, const std::vector<std::string>& level,
                                    const std::vector<std::vector<std::string>>& kept = {});

}  // namespace trallis
