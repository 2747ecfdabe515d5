#include "show_output/switch_config_output.h"

#include <string>

#include "platform/text_util.h"
#include "show_output/router_config_output.h"
#include "show_output/switch_config_blocks.h"
#include "simulation/simulation.h"
#include "simulation/device_lookup.h"

namespace trallis {

namespace {

void add(std::string& out, std::size_t indent, const std::string& text) {
    out.append(indent, ' ');
    out += text;
    out += kCrLf;
}

}  // namespace

std::string render_vlan_units_config(Simulation& sim) {
    std::string out;
    for (const DbRow& r : sim.db.query(
             "SELECT logical_interface_number, address FROM vlan_details_pmt "
             "WHERE dev_ref = ? AND logical_interface_number <> 0 ORDER BY rowid",
             current_device_number(sim))) {
        add(out, 11, "vlan{");
        add(out, 16, "unit " + r.text(std::size_t{0}) + "{");
        add(out, 21, "family inet{");
        add(out, 25, "address = " + r.text(std::size_t{1}));
        add(out, 20, "}");
        add(out, 15, "}");
        add(out, 10, "}");
    }
    return out;
}

std::string render_vlans_config(Simulation& sim) {
    std::string out;
    for (const DbRow& r : sim.db.query(
             "SELECT vlan_id, vlan_name, primary_vlanname, vlan_range, description, "
             "mac_table_aging, l3interface FROM vlan_details_pmt WHERE dev_ref = ? ORDER BY rowid",
             current_device_number(sim))) {
        add(out, 6, "vlans{");
        add(out, 11, r.text(std::size_t{1}) + "{");
        add(out, 15, "description = " + r.text(std::size_t{4}));
        add(out, 15, "l3-interface = " + r.text(std::size_t{6}));
        add(out, 15, "mac-table-aging-time = " + r.text(std::size_t{5}));
        add(out, 15, "primary-vlan = " + r.text(std::size_t{2}));
        add(out, 15, "vlan-id = " + r.text(std::size_t{0}));
        add(out, 15, "vlan-range = " + r.text(std::size_t{3}));
        add(out, 10, "}");
        add(out, 5, "}");
    }
    return out;
}

std::string render_switch_config(Simulation& sim) {
    BracedConfig config = braced_device_config(sim, [&sim](const std::string& line, std::string& converted) {
        if (line.find("Begin") != std::string::npos && trim_blanks(converted) == "me0{") {
            // The VLAN units stand just before the management interface; their
            // text ends with a line end, which leaves one empty line between.
            const std::string units = render_vlan_units_config(sim);
            if (!units.empty()) converted = units + std::string(kCrLf) + converted;
        }
    });
    std::string& out = config.text;
    if (!config.closed) return out;
    out += kCrLf;
    out += render_vlans_config(sim);
    out += kCrLf;
    out += render_stp_config(sim);
    out += kCrLf;
    out += render_vstp_config(sim);
    out += kCrLf;
    out += render_poe_config(sim);
    out += kCrLf;
    out += "}";
    return out;
}

}  // namespace trallis
