#include "show_output/vlan_poe_outputs.h"

#include <cstdio>
#include <optional>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/device_lookup.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"

namespace trallis {

namespace {

constexpr std::size_t kTagColumn = 10;

// A member list: blanks that fill the Tag column, then "name.0," per entry,
// four entries a line (continuation lines start in the Interfaces column),
// without its last character.
std::string member_list(std::size_t lead, const std::vector<std::string>& names) {
    std::string out(lead, ' ');
    for (std::size_t k = 1; k <= names.size(); ++k) {
        if (k > 4 && k % 4 == 1) {
            out += kCrLf;
            out.append(30, ' ');
        }
        out += names[k - 1];
        out += ".0,";
    }
    // Drops the last comma, or one of the leading blanks of an empty list.
    if (!out.empty()) out.pop_back();
    return out;
}

// The watts a port shows while none was set: a whole number with ".0"
// (30.0), a fraction as it stands (15.4), 0 on models without a default.
std::string default_watts(double watts) {
    if (watts == 0) return "0";
    char buf[32];
    if (watts == static_cast<double>(static_cast<long long>(watts)))
        std::snprintf(buf, sizeof buf, "%.1f", watts);
    else
        std::snprintf(buf, sizeof buf, "%g", watts);
    return buf;
}

}  // namespace

std::string show_vlans(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    // Members by VLAN name (case-insensitive, as the database compares names),
    // read once for the whole table.
    std::map<std::string, std::vector<std::string>> members;
    std::set<std::string> in_a_vlan;
    for (const DbRow& r : sim.db.query(
             "SELECT int_name, vlan_name FROM vlan_interfacedet_pmt WHERE dev_ref = ? ORDER BY rowid",
             n)) {
        members[to_lower(r.text(std::size_t{1}))].push_back(r.text(std::size_t{0}));
        in_a_vlan.insert(to_lower(r.text(std::size_t{0})));
    }
    std::string out = "Name                Tag       Interfaces";
    out += kCrLf;
    std::vector<std::string> defaults;
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname))
        if (!in_a_vlan.count(to_lower(r.interface_name))) defaults.push_back(r.interface_name);
    append_padded(out, "Default", 20);
    out += member_list(kTagColumn, defaults);
    out += kCrLf;
    out += kCrLf;
    for (const DbRow& v : sim.db.query(
             "SELECT vlan_id, vlan_name FROM vlan_details_pmt WHERE dev_ref = ? ORDER BY rowid", n)) {
        const std::string tag = v.text(std::size_t{0});
        const std::string name = v.text(std::size_t{1});
        append_padded(out, name, 20);
        out += tag;
        const std::size_t lead = tag.size() < kTagColumn ? kTagColumn - tag.size() : 0;
        auto m = members.find(to_lower(name));
        out += member_list(lead, m == members.end() ? std::vector<std::string>{} : m->second);
        out += kCrLf;
    }
    return out;
}

std::string ethernet_switching_interfaces(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    // The first VLAN row of each port, read once for the whole table.
    std::map<std::string, std::string> first_vlan;
    for (const DbRow& r : sim.db.query(
             "SELECT int_name, vlan_name FROM vlan_interfacedet_pmt WHERE dev_ref = ? ORDER BY rowid",
             n))
        first_vlan.emplace(to_lower(r.text(std::size_t{0})), r.text(std::size_t{1}));
    std::string out = "Interface         State  VLAN members      Blocking";
    out += kCrLf;
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname)) {
        auto v = first_vlan.find(to_lower(r.interface_name));
        append_padded(out, r.interface_name + ".0", 18);
        append_padded(out, r.int_status ? "up" : "down", 7);
        append_padded(out, v == first_vlan.end() ? std::string("Default") : v->second, 18);
        out += "unblocked";
        out += kCrLf;
    }
    return out;
}

std::string poe_interfaces(Simulation& sim) {
    const std::optional<ModelLimits> limits = model_limits(sim.db, sim.device.dev_model);
    if (limits && limits->poe_ports == "none") return "POE command is not supported for this device";
    std::string out =
        "Interface   Admin status   Oper status  Max power  Priority  Power consumption  Class";
    const std::int64_t n = current_device_number(sim);
    for (const DbRow& r : sim.db.query(
             "SELECT int_name, int_status, max_power, priority FROM poe_details_pmt "
             "WHERE dev_num = ? ORDER BY rowid",
             n)) {
        std::string power = r.text(std::size_t{2});
        if (power == "0" && limits) power = default_watts(limits->poe_default_watts);
        const std::string priority = r.text(std::size_t{3});
        out += kCrLf;
        append_padded(out, r.text(std::size_t{0}), 12);
        append_padded(out, r.flag(std::size_t{1}) ? "Enabled" : "Disabled", 15);
        append_padded(out, "ON", 13);
        append_padded(out, power + "w", 11);
        append_padded(out, priority == "UA" ? std::string("Low") : priority, 10);
        append_padded(out, "3.2w", 19);
        out += "0";
    }
    return out;
}

}  // namespace trallis
