// The port table of the spanning-tree outputs: its header and port lines, and
// the table of one VLAN's tree (show spanning-tree interface vlan-id N, N not 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trallis {

struct Simulation;

// "Interface    Port ID  Designated port ID  Designated bridge ID  Port Cost  State  Role"
// and a line end.
[[nodiscard]] std::string stp_port_table_header();
// One port: the interface name and ".0", the priority twice, the bridge's MAC,
// the cost 19, the state and the role, each padded to its column (never cut),
// and a line end.
[[nodiscard]] std::string stp_port_line(const std::string& int_name, std::int64_t priority,
                                        const std::string& bridge_mac, std::string_view state,
                                        std::string_view role);

// The table of the VLAN in cmd_words[4] for the active switch, from tempvstp
// as the last computation left it: its ports with a role (FWD RP; FWD DESG
// when the far device is a member of the VLAN, else BLK DIS), then its other
// cabled ports as BLK DIS.
[[nodiscard]] std::string show_vstp_interface_table(Simulation& sim);

}  // namespace trallis
