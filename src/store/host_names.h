// The name each device answers to: the host name that its block of the
// candidate text holds. The device list, the console's prompt and every
// lookup by name take it from the text whenever the text changes, so that a
// device has one name, and no two devices share one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "simulation/simulation.h"

namespace trallis {

// The name of each device of dev_list, row by row (empty for an empty row).
using HostNames = std::array<std::string, kMaxDevices>;

// The host name that the "system" block of `device`'s block in `lines`
// holds among its own lines; the device's own name when it names none (or
// "unassigned").
// Device names are compared without regard to case, as block words are.
std::string text_host_name(const std::vector<std::string>& lines, const std::string& device);

// The host names that `lines` give the devices `devices`, one for each.
std::vector<std::string> text_host_names(const std::vector<std::string>& lines,
                                         const std::vector<std::string>& devices);

// A name that two of `names` share (empty ones left out); empty when none.
std::string shared_host_name(const std::vector<std::string>& names);

// The devices of dev_list by their device names (empty rows left out).
std::vector<std::string> listed_devices(const Simulation& sim);

// A name that two devices would share were `lines` the candidate text;
// empty when none.
std::string shared_host_name_in(const Simulation& sim, const std::vector<std::string>& lines);

// dev_list, the current device's host name and its prompt take the host
// names that `lines`, the candidate text as it stands, gives. It reads
// nothing: a step that has just replaced the candidate text passes the lines
// it wrote, so that nothing can fail once the change is made. The prompt of
// a telnet session keeps the name it connected to.
void host_names_follow_text(Simulation& sim, const std::vector<std::string>& lines);
// The same with the candidate text as the simulation holds it (read when
// another writer replaced the file; a read that fails throws FailureError).
void host_names_follow_text(Simulation& sim);

}  // namespace trallis
