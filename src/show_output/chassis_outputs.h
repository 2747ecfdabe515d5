// The hardware of the active device as fixed texts chosen by its model:
// environment, inventory and the one interface card that has a text.
#pragma once

#include <string>

namespace trallis {

// "show chassis environment": J2350/J2320 or M10i; empty for other models.
std::string chassis_environment(const std::string& model);
// "show chassis hardware": J6350 or M10i; empty for other models.
std::string chassis_hardware(const std::string& model);
// "show chassis pic pic-slot 3 fpc-slot 1": M7i; empty for other models.
std::string chassis_pic(const std::string& model);

}  // namespace trallis
