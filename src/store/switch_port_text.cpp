#include "store/switch_port_text.h"

namespace trallis {

namespace {

std::string at(std::size_t blanks, std::string_view text) {
    return std::string(blanks, ' ') + std::string(text);
}

}  // namespace

std::vector<std::string> switch_port_text(std::string_view port, std::string_view address) {
    return {at(10, "Begin " + std::string(port)),
            at(15, "int_status = enable"),
            at(15, "description = unassigned"),
            at(15, "Begin ether-options"),
            at(20, "link-mode = unassigned"),
            at(20, "speed=unassigned"),
            at(15, "End"),
            at(15, "Begin unit 0"),
            at(20, "bandwidth = unassigned"),
            at(20, "description=unassigned"),
            at(20, "int_status=enable"),
            at(20, "vlan_id=unassigned"),
            at(20, "Begin family inet"),
            at(25, "address = " + std::string(address)),
            at(20, "End"),
            at(20, "Begin family ethernet-switching"),
            at(25, "native-vlan-id = unassigned"),
            at(25, "port-mode = unassigned"),
            at(25, "Begin vlan"),
            at(30, "members = unassigned"),
            at(25, "End"),
            at(20, "End"),
            at(15, "End"),
            at(10, "End")};
}

}  // namespace trallis
