/*
 * Builds the text of the spanning-tree port table: a fixed header, fixed-width port lines, and one
 * VLAN's table. That table lists the active switch's tempvstp rows as the last computation left
 * them, then its cabled ports with no role. The port priority, the switch MAC and the neighbour's
 * membership come from spanning_tree lookups.
 */
#include "switching/stp_port_table.h"

#include <vector>

#include "grammar/value_checks.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "switching/spanning_tree.h"

namespace trallis {

namespace {

// The value followed by blanks up to the width; a longer value is kept whole.
std::string padded(std::string_view value, std::size_t width) {
    // For example, padded("ge-0/0/1.0", 13) adds three blanks. A 15-character name is kept whole
    // and pushes every later column to the right.
    std::string s(value);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

std::string stp_port_table_header() {
    return "Interface    Port ID  Designated port ID  Designated bridge ID  Port Cost  State  Role" +
           std::string(kCrLf);
}

std::string stp_port_line(const std::string& int_name, std::int64_t priority,
                          const std::string& bridge_mac, std::string_view state, std::string_view role) {
    const std::string p = std::to_string(priority);
    return padded(int_name + ".0", 13) + padded(p, 9) + padded(p, 20) + padded(bridge_mac, 22) +
           padded("19", 11) + padded(state, 7) + std::string(role) + std::string(kCrLf);
}

std::string show_vstp_interface_table(Simulation& sim) {
    const std::string& typed = sim.statement.cmd_words[4];
    // A typed value that is not a whole number becomes -1 for the queries, while the title still
    // shows the text as typed.
    const std::int64_t vlan = whole_number(typed).value_or(-1);
    const std::vector<InterfaceRow> ports =
        device_number_interfaces(sim.db, current_device_number(sim));
    const std::string mac = get_switch_mac_address(sim, sim.device.cur_devname);

    std::string text = "Spanning tree interface parameters for VLAN " + typed + std::string(kCrLf) +
                       stp_port_table_header();
    for (const auto& row : sim.db.query(
             "SELECT ports, rootport, desport FROM tempvstp WHERE devname = ? AND vlannum = ? ORDER BY rowid",
             sim.device.cur_devname, vlan)) {
        const std::string port = row.text(std::size_t{0});
        const bool root_port = row.flag(1);
        // A port without the root-port flag forwards only when its far device is in this VLAN. The
        // role follows from that: RP, then DESG, else DIS.
        const bool forwarding = root_port || neighbor_in_vstp_vlan(sim, ports, port);
        text += stp_port_line(port, get_stp_port_priority(sim, port), mac, forwarding ? "FWD" : "BLK",
                              root_port ? "RP" : forwarding ? "DESG" : "DIS");
    }
    for (const InterfaceRow& row : ports) {
        if (!is_cabled(row)) continue;
        const std::string& port = row.interface_name;
        // Ports that have a tempvstp row were printed by the loop above. This query runs once per
        // cabled port, so only the ports without a role are added as blocked.
        const bool has_role = sim.db
                                  .query_one("SELECT 1 FROM tempvstp WHERE devname = ? AND ports = ? "
                                             "AND vlannum = ?",
                                             sim.device.cur_devname, port, vlan)
                                  .has_value();
        if (!has_role) text += stp_port_line(port, get_stp_port_priority(sim, port), mac, "BLK", "DIS");
    }
    return text;
}

}  // namespace trallis
