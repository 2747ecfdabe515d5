// The configuration text of one switch port as a new switch is given it:
// the block the designer's export writes for each port, and the defaults a
// `delete` puts back on a switch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

// The lines of the port's block, indented as under a device's interfaces
// block (ten blanks before its Begin line), with `address` as its unit 0
// address ("unassigned" for none).
std::vector<std::string> switch_port_text(std::string_view port, std::string_view address);

}  // namespace trallis
