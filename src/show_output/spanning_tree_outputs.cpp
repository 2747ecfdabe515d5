/*
 * Builds the spanning-tree show texts of the active switch. Every output except the one-port form
 * first recomputes the common tree into tempstp. switch_ports then lists the switch's tree rows,
 * followed by its cabled ports missing from the tree, which count as blocked. Each port becomes a
 * table row through stp_port_line or a detail record, always naming the switch's own MAC address
 * as the designated bridge. VLANs other than 1 are handed to the VSTP computation and its table.
 */
#include "show_output/spanning_tree_outputs.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"
#include "switching/spanning_tree.h"
#include "switching/stp_port_table.h"

namespace trallis {

namespace {

// Blocked is the default, and it is the role of every cabled port outside the tree; it shows as
// state BLK with role DIS, while the other two roles show as FWD.
enum class PortRole { root, designated, blocked };

struct Port {
    std::string name;
    PortRole role = PortRole::blocked;
};

constexpr std::string_view kTitle = "Spanning tree interface parameters for instance 0";

// A tree row is the root port when its rootport flag is set, and designated otherwise.
PortRole role_of(const DbRow& tree_row) {
    return tree_row.flag("rootport") ? PortRole::root : PortRole::designated;
}

// The tree ports of the active switch, then its cabled ports outside the tree.
std::vector<Port> switch_ports(Simulation& sim) {
    std::vector<Port> out;
    // Names are compared in lower case, so a tree row "GE-0/0/1" hides the cabled interface
    // "ge-0/0/1", and the port is listed once, with its tree role.
    std::set<std::string> in_tree;
    for (const DbRow& r : sim.db.query(
             "SELECT ports, rootport, desport FROM tempstp WHERE devname = ? ORDER BY rowid",
             sim.device.cur_devname)) {
        out.push_back({r.text("ports"), role_of(r)});
        in_tree.insert(to_lower(r.text("ports")));
    }
    for (const InterfaceRow& r : device_number_interfaces(sim.db, current_device_number(sim)))
        if (is_cabled(r) && !in_tree.count(to_lower(r.interface_name)))
            out.push_back({r.interface_name, PortRole::blocked});
    return out;
}

// The active switch's base MAC address, the designated bridge of every row.
std::string bridge_mac(Simulation& sim) {
    return get_switch_mac_address(sim, sim.device.cur_devname);
}

std::string_view state_of(PortRole r) { return r == PortRole::blocked ? "BLK" : "FWD"; }
std::string_view role_name(PortRole r) {
    return r == PortRole::root ? "RP" : r == PortRole::designated ? "DESG" : "DIS";
}

std::string port_line(Simulation& sim, const std::string& mac, const Port& p) {
    return stp_port_line(p.name, get_stp_port_priority(sim, p.name), mac, state_of(p.role),
                         role_name(p.role));
}

std::string port_table(Simulation& sim) {
    std::string out = stp_port_table_header();
    const std::string mac = bridge_mac(sim);
    for (const Port& p : switch_ports(sim)) out += port_line(sim, mac, p);
    return out;
}

void add_detail_record(Simulation& sim, std::string& out, const std::string& mac, const Port& p) {
    const std::string priority = std::to_string(get_stp_port_priority(sim, p.name));
    const bool blocked = p.role == PortRole::blocked;
    // A blocked record starts with an extra blank line. The port identifier and the designated
    // port ID both print the port priority, and the cost is always 19.
    if (blocked) out += kCrLf;
    for (const std::string& line : {
             "Interface Name           : " + p.name + ".0",
             "Port Identifier          : " + priority,
             "Designated port ID       : " + priority,
             std::string("Port cost                : 19"),
             std::string("Port state               : ") + (blocked ? "Blocking" : "Forwarding"),
             "Designated bridge ID     : " + mac,
             std::string("Port role                : ") +
                 (p.role == PortRole::root ? "Root Port"
                  : blocked                ? "Disabled"
                                           : "Designated Port"),
             std::string("Link type                : Pt-Pt/EDGE"),
             std::string("Boundary port            : NA")}) {
        out += line;
        out += kCrLf;
    }
}

}  // namespace

std::string spanning_tree_table(Simulation& sim) {
    // The tree is recomputed before any tempstp row is read, so the rows come from this
    // computation and not an earlier one.
    compute_stp_topology(sim);
    std::string out(kTitle);
    out += kCrLf;
    out += kCrLf;
    return out + port_table(sim);
}

std::string spanning_tree_detail(Simulation& sim) {
    compute_stp_topology(sim);
    std::string out(kTitle);
    out += kCrLf;
    out += kCrLf;
    const std::string mac = bridge_mac(sim);
    for (const Port& p : switch_ports(sim)) add_detail_record(sim, out, mac, p);
    return out;
}

std::string spanning_tree_one_interface(Simulation& sim, const std::string& port) {
    // There is no recomputation here: the row comes from the last computation. A port with no
    // tempstp row, whether or not it is on the switch, is shown as blocked.
    auto row = sim.db.query_one(
        "SELECT ports, rootport, desport FROM tempstp WHERE devname = ? AND ports = ? ORDER BY rowid",
        sim.device.cur_devname, port);
    return stp_port_table_header() +
           port_line(sim, bridge_mac(sim), {port, row ? role_of(*row) : PortRole::blocked});
}

std::string spanning_tree_vlan(Simulation& sim, const std::string& vlan_word) {
    std::int64_t vlan = 0;
    // from_chars reads leading digits only and leaves 0 on failure. So "1" and "1x" both give 1
    // and take the common tree, while "abc" gives 0 and goes to the VSTP path like any other
    // number.
    std::from_chars(vlan_word.data(), vlan_word.data() + vlan_word.size(), vlan);
    if (vlan != 1) {
        refresh_vstp_topology(sim, vlan);
        return show_vstp_interface_table(sim);
    }
    compute_stp_topology(sim);
    std::string out = "Spanning tree interface parameters for VLAN 1";
    out += kCrLf;
    return out + port_table(sim);
}

}  // namespace trallis
