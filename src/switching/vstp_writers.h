// The per-VLAN spanning-tree statements of a switch (set protocols vstp vlan
// V ...), written into the candidate tables. V is a VLAN id (digits only), a
// VLAN name, or "all" (every VLAN of the device):
//   bridge-priority P | forward-delay S | hello-time S | max-age S
//       on the device's vstp_details_temp rows of V
//   interface IF {bpdu-timeout-action block|log | cost C | disable | edge |
//                 mode M | no-root-port | priority P}
//       on the row of (V, IF) in vstp_interfacedet_temp, added by the first
//       statement for that interface of the VLAN.
// The VSTP rows of a VLAN exist from its vlan-id statement on.
// Word positions: 0 "protocols", 1 "vstp", 2 "vlan", 3 V, 4 the parameter or
// "interface", 5 its value or the interface, 6 the port parameter, 7 its value.
#pragma once

namespace trallis {

struct Simulation;

// False, with the VLAN message in cmd_output, for a VLAN named by a name
// that has no id yet.
[[nodiscard]] bool set_vstp_vlan_parameter(Simulation& sim);
// The interface forms, for every VLAN of the device or for the VLAN of word 3.
void set_vstp_all_vlans_interface(Simulation& sim);
void set_vstp_vlan_interface(Simulation& sim);

}  // namespace trallis
