/*
 * Builds the default block of one switch port as text lines, with the port's Begin and End at ten
 * blanks and each nested Begin block and its values five blanks deeper than its parent. Only the
 * port name and the unit 0 address vary; every other value is "unassigned", or "enable" for
 * int_status.
 */
#include "store/switch_port_text.h"

#include "store/config_text.h"

namespace trallis {

std::vector<std::string> switch_port_text(std::string_view port, std::string_view address) {
    // Levels step by five blanks, the width that depth_of in statement_hierarchy.cpp counts as one
    // level.
    return {indented(10, "Begin " + std::string(port)),
            indented(15, "int_status = enable"),
            indented(15, "description = unassigned"),
            indented(15, "Begin ether-options"),
            indented(20, "link-mode = unassigned"),
            indented(20, "speed=unassigned"),
            indented(15, "End"),
            indented(15, "Begin unit 0"),
            indented(20, "bandwidth = unassigned"),
            indented(20, "description=unassigned"),
            indented(20, "int_status=enable"),
            indented(20, "vlan_id=unassigned"),
            indented(20, "Begin family inet"),
            indented(25, "address = " + std::string(address)),
            indented(20, "End"),
            indented(20, "Begin family ethernet-switching"),
            indented(25, "native-vlan-id = unassigned"),
            indented(25, "port-mode = unassigned"),
            indented(25, "Begin vlan"),
            indented(30, "members = unassigned"),
            indented(25, "End"),
            indented(20, "End"),
            indented(15, "End"),
            indented(10, "End")};
}

}  // namespace trallis
