// The spanning trees of the loaded network, computed from the committed rows
// into the work tables, and the lookups that the spanning-tree outputs share.
//
// tempstp (the tree of every switch) and tempvstp (the tree of one VLAN) hold
// one row per port role: the root bridge's ports (rootswitch and desport),
// root ports (rootport) and designated ports (desport). A cabled port of a
// switch without a row is blocked. The election rules are in tree_election.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/committed_network.h"

namespace trallis {

struct Simulation;

// ---- plain spanning tree ----------------------------------------------------

// Empties tempstp and fills it anew from stp_details_pmt, switch_macaddr and
// the committed cabling (store/committed_network.h), in one transaction.
void compute_stp_topology(Simulation& sim);
// The root of the active device's connected part (else of the first part
// that has one): its name, "#" and its MAC; "#" alone when there is none.
[[nodiscard]] std::string elect_stp_root_bridge(Simulation& sim);

// ---- per-VLAN spanning tree -------------------------------------------------

// Recomputes tempvstp for the VLAN when it has two or more member switches in
// vstp_details_pmt; otherwise empties it (a VLAN of fewer members has no tree).
void refresh_vstp_topology(Simulation& sim, std::int64_t vlan_id);
// Empties tempvstp and fills it with the tree of the VLAN's member switches.
void compute_vstp_topology(Simulation& sim, std::int64_t vlan_id);

// ---- lookups ----------------------------------------------------------------

// The device's base MAC address from switch_macaddr; "" when it has none.
[[nodiscard]] std::string get_switch_mac_address(Simulation& sim, const std::string& dev_name);
// The active device's committed port priority of the interface (its own row,
// never the "all" row); 128 when unset or 0.
[[nodiscard]] std::int64_t get_stp_port_priority(Simulation& sim, const std::string& int_name);
// Whether the far device of the interface (one of `device_rows`, the rows of
// the active device) is a member switch of the VLAN named by cmd_words[4].
[[nodiscard]] bool neighbor_in_vstp_vlan(Simulation& sim,
                                         const std::vector<InterfaceRow>& device_rows,
                                         const std::string& int_name);

}  // namespace trallis
