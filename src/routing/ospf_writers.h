// Writers of the candidate OSPF tables: a device's areas, the interfaces in
// them and their neighbours, stub areas; and the area ids of the statements.
#pragma once

#include <cstdint>
#include <string>

namespace trallis {

struct Simulation;

inline constexpr const char* kBackboneNotStub = "Backbone area(Area 0) cannot be set as stub type";

// Makes sure the active device has an area_temp row for `area`.
void insert_area_number(Simulation& sim, std::int64_t area);

// Puts interface `interface` of the active device into `area` (moving it out
// of another area of the device), marks it an OSPF interface ("o") and
// recomputes the backbone connection of the device's areas.
void insert_ospf_interfaces(Simulation& sim, std::int64_t area, const std::string& interface);

// Records `neighbor` under the interface's row in `area` (once).
void insert_ospf_neighbors(Simulation& sim, std::int64_t area, const std::string& interface,
                           const std::string& neighbor);

// Makes `area` of the active device a stub area: `type` "S", or "T" without
// summaries. Refuses area 0 (false, message in cmd_output, nothing changed).
[[nodiscard]] bool CreateStubArea(Simulation& sim, std::int64_t area, const std::string& type);

}  // namespace trallis
