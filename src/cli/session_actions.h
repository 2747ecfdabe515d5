// The simulator's actions as one call each, the same for the windows and the
// headless tools: Load Config, Save Config and Open Exported File of the
// simulator window, Load Lab of a lab's view-and-load window, and the pick
// of the console's device in the network diagram.
//
// Each call asks what it needs through `prompts` (the file dialog), runs
// inside the error boundary, shows its message through `prompts`, leaves the
// reason of a refusal in the simulation's log, and appends to the console
// the new prompt line that follows a load or a device pick. The result says
// what was shown and, for a refusal, why.
#pragma once

#include <string_view>

#include "simulation/action_result.h"

namespace trallis {
class Prompts;
struct Simulation;
}  // namespace trallis

namespace trallis::session {

// The buttons of the simulator window. A cancelled file dialog does nothing.
ActionResult load_config(Simulation& sim, Prompts& prompts);
ActionResult save_config(Simulation& sim, Prompts& prompts);
ActionResult open_exported_file(Simulation& sim, Prompts& prompts);

// Load Lab for the lab of that title: the message box says whether the lab
// was loaded.
ActionResult load_lab(Simulation& sim, Prompts& prompts, std::string_view title);

// Makes the device of that name the console's device. A pick that cannot be
// taken (no such device, a ping or telnet connection in progress, no open
// simulation) changes nothing and shows nothing.
ActionResult select_device(Simulation& sim, Prompts& prompts, std::string_view device_name);

}  // namespace trallis::session
