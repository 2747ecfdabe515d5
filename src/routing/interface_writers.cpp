#include "routing/interface_writers.h"

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// Address and prefix length of "a.b.c.d/p" (the prefix empty without "/").
std::pair<std::string, std::string> split_prefix(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return {text, ""};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// An address lives on a unit that the interface's text has a block for; the
// table has one address per interface, that of its unit 0 block.
bool unit_block_exists(Simulation& sim, const std::string& interface, const std::string& unit) {
    return search_block(candidate_lines(sim), sim.device.cur_devname,
                        "interfaces " + interface + " unit " + unit + " family inet")
        .found();
}

}  // namespace

bool ip_add(Simulation& sim, const std::string& interface, const std::string& address_prefix,
            const std::string& unit) {
    const auto [address, prefix] = split_prefix(address_prefix);
    const std::int64_t dev = current_device_number(sim);
    // The routed VLAN interface's units are VLAN ids, kept by the switch's
    // VLAN writer rather than by text blocks of their own.
    if (interface != "vlan" && !unit_block_exists(sim, interface, unit)) {
        sim.statement.cmd_output = kNoSuchUnit;
        return false;
    }
    // The interface's own row does not count, so an interface may be given
    // its present address again (with another prefix length, too).
    const auto taken = sim.db.query_one(
        "SELECT 1 FROM interface_details_temp WHERE interface_ip = ? "
        "AND (interface_name <> ? OR dev_num <> ?)",
        address, interface, dev);
    if (taken) {
        sim.statement.cmd_output = kAddressInUse;
        return false;
    }
    sim.config.config_changed = true;
    sim.db.run(
        "UPDATE interface_details_temp SET interface_ip = ?, interface_mask = ? "
        "WHERE interface_name = ? AND dev_num = ?",
        address, prefix, interface, dev);
    sim.db.run(
        "UPDATE interface_details_temp SET next_interface_ip = ?, next_interface_mask = ? "
        "WHERE next_interface_name = ? AND next_dev = ?",
        address, prefix, interface, sim.device.cur_devname);
    return true;
}

void int_det_mod(Simulation& sim, const std::string& statement) {
    const auto words = split_at_blanks(statement);
    sim.config.config_changed = true;
    if (words.size() < 3 || words[2] != "disable") return;
    sim.db.run(
        "UPDATE interface_details_temp SET int_status = 0 WHERE interface_name = ? AND dev_num = ?",
        words[1], current_device_number(sim));
}

void staticroute_add(Simulation& sim, const std::string& destination, const std::string& nexthop) {
    const auto [address, prefix] = split_prefix(destination);
    sim.config.config_changed = true;
    sim.db.run(
        "INSERT INTO static_routes_temp (dest_ip, dest_mask, nexthop_ip, dev_num) "
        "VALUES (?, ?, ?, ?)",
        address, prefix, nexthop, current_device_number(sim));
}

}  // namespace trallis
