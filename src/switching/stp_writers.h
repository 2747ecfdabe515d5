// The spanning-tree statements of a switch (set protocols stp ...), written
// into the candidate tables:
//   bridge-priority P | forward-delay S | hello-time S | max-age S | disable
//       on the device's stp_details_temp row (added first when it has none)
//   interface {IF|all} {edge | no-root-port | mode M | priority P}
//       on the device's stp_interfacedet_temp row of the interface (or of
//       "all"), added by the first statement for it.
// Word positions: 0 "protocols", 1 "stp", 2 the parameter or "interface",
// 3 its value or the interface, 4 the port parameter, 5 its value.
#pragma once

#include <cstdint>
#include <string>

namespace trallis {

struct Simulation;

void set_stp_parameter(Simulation& sim);
// The interface all form: the settings of the row whose int_name is "all".
void set_stp_interface_all(Simulation& sim, std::int64_t dev_num);
// Whether the active device has a candidate STP row for the interface.
[[nodiscard]] bool stp_interface_row_exists(Simulation& sim, const std::string& int_name);

}  // namespace trallis
