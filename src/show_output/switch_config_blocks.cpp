/*
 * Writes the STP, VSTP and PoE parts of the active switch's configuration in brace notation, and
 * estimates their size. Device-wide settings come from the first matching table row or from fixed
 * defaults. Per-interface rows are gathered into maps keyed by lower-case interface name. In the
 * STP and VSTP blocks, every interface of the device gets a block built from its own row, else
 * from the row named "all", else from defaults. Most stored zeros and the text "UA" stand for
 * unset values. switch_blocks_size uses the per-item byte estimates so a caller can reserve room
 * before the append functions run.
 */
#include "show_output/switch_config_blocks.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/device_lookup.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"

namespace trallis {

namespace {

// The bytes that add_stp_interface and add_vstp_interface write for one
// interface named in up to 16 characters (an estimate, not a limit).
constexpr std::size_t kStpInterfaceBytes = 200;
constexpr std::size_t kVstpInterfaceBytes = 440;
// Per VLAN, the estimate adds one vlan header plus an interface block for every interface,
// following append_vstp_config's layout.
constexpr std::size_t kVstpVlanBytes = 200;
constexpr std::size_t kPoeInterfaceBytes = 140;

// The first column of the first row; 0 when the query returns no row.
std::int64_t count_of(Simulation& sim, const std::string& sql, std::int64_t n) {
    auto row = sim.db.query_one(sql, n);
    return row ? row->integer(std::size_t{0}) : 0;
}

// Any other value, including an empty one, is written as stored.
std::string unassigned_for_ua(const std::string& v) { return v == "UA" ? "unassigned" : v; }

// A zero means nothing is stored: a forward_delay of 0 gives "15", while a forward_delay of 4
// gives "4".
std::string or_default(std::int64_t v, std::int64_t fallback) {
    return std::to_string(v == 0 ? fallback : v);
}

std::vector<std::string> interface_names(Simulation& sim, std::int64_t n) {
    std::vector<std::string> out;
    for (const InterfaceRow& r : device_number_interfaces(sim.db, n))
        out.push_back(r.interface_name);
    return out;
}

// Rows keyed by lower-case interface name (first row of each), with the row
// for "all" found under "all".
using RowsByInterface = std::map<std::string, DbRow>;

// emplace keeps an existing key. So when two rows name the same interface in different letter
// cases, the one read first (lowest rowid) is used.
void keep_first(RowsByInterface& rows, const DbRow& r, const std::string& int_name) {
    rows.emplace(to_lower(int_name), r);
}

// Returns null when neither the interface nor "all" has a row, and the add functions turn that
// into their defaults. A row stored as "ALL" is found too, since the keys are lower case.
const DbRow* own_or_all(const RowsByInterface& rows, const std::string& int_name) {
    auto own = rows.find(to_lower(int_name));
    if (own != rows.end()) return &own->second;
    auto all = rows.find("all");
    return all == rows.end() ? nullptr : &all->second;
}

// Without a row, every setting is unassigned and the priority is 128. A stored port_priority of 0
// also becomes 128, and no-root-port shows only as set or unassigned.
void add_stp_interface(std::string& out, const std::string& name, const DbRow* r) {
    std::string edge = "unassigned", mode = "unassigned", norootport = "unassigned";
    std::int64_t priority = 128;
    if (r) {
        edge = unassigned_for_ua(r->text("edge"));
        mode = unassigned_for_ua(r->text("mode"));
        if (r->flag("norootport")) norootport = "no-root-port";
        priority = r->integer("port_priority") == 0 ? 128 : r->integer("port_priority");
    }
    append_indented(out, 15, " interface ", name, "{");
    append_indented(out, 20, "edge = ", edge);
    append_indented(out, 20, "mode = ", mode);
    append_indented(out, 20, "no-root-port = ", norootport);
    append_indented(out, 20, "priority = ", std::to_string(priority));
    append_indented(out, 15, "}");
}

// Without a row, the cost is 19, the priority is 128 and the state line reads "enable". A set
// int_status flag turns that line into "disable", and a zero cost or priority falls back to the
// same defaults.
void add_vstp_interface(std::string& out, const std::string& name, const DbRow* r) {
    std::string block = "unassigned", log = "unassigned", edge = "unassigned",
                mode = "unassigned", norootport = "unassigned", state = "enable";
    std::int64_t cost = 19, priority = 128;
    if (r) {
        block = unassigned_for_ua(r->text("block"));
        log = unassigned_for_ua(r->text("log"));
        edge = unassigned_for_ua(r->text("edge"));
        mode = unassigned_for_ua(r->text("mode"));
        norootport = unassigned_for_ua(r->text("norootport"));
        if (r->flag("int_status")) state = "disable";
        cost = r->integer("cost") == 0 ? 19 : r->integer("cost");
        priority = r->integer("port_priority") == 0 ? 128 : r->integer("port_priority");
    }
    append_indented(out, 21, " interface ", name, "{");
    append_indented(out, 25, "bpdu-timeout-action{");
    append_indented(out, 30, "block =", block);
    append_indented(out, 30, "log = ", log);
    append_indented(out, 25, "}");
    append_indented(out, 25, "cost =", std::to_string(cost));
    append_indented(out, 25, state);
    append_indented(out, 25, "edge = ", edge);
    append_indented(out, 25, "mode = ", mode);
    append_indented(out, 25, "no-root-port = ", norootport);
    append_indented(out, 25, "priority = ", std::to_string(priority));
    append_indented(out, 21, "}");
}

}  // namespace

std::size_t switch_blocks_size(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::size_t interfaces = device_number_interfaces(sim.db, n).size();
    const auto vlans = static_cast<std::size_t>(
        count_of(sim, "SELECT count(*) FROM vstp_details_pmt WHERE dev_num = ?", n));
    const auto poe = static_cast<std::size_t>(
        count_of(sim, "SELECT count(*) FROM poe_details_pmt WHERE dev_num = ?", n));
    // Example: 10 interfaces, 2 VSTP rows and 4 PoE rows give 10*200 + 2*(200 + 10*440) + 4*140 +
    // 1024 = 12784 bytes; the 1024 is added whatever the counts.
    return interfaces * kStpInterfaceBytes + vlans * (kVstpVlanBytes + interfaces * kVstpInterfaceBytes) +
           poe * kPoeInterfaceBytes + 1024;
}

void append_stp_config(Simulation& sim, std::string& out) {
    const std::int64_t n = current_device_number(sim);
    std::string priority = "32768", status = "enable", delay = "15", hello = "2", age = "20";
    // Only the first stp_details_pmt row by rowid is used. bridge_priority is printed as stored,
    // even when it is 0, while the three timers fall back to their defaults on zero.
    if (auto r = sim.db.query_one("SELECT * FROM stp_details_pmt WHERE dev_name = ? ORDER BY rowid",
                                  sim.device.cur_devname)) {
        priority = std::to_string(r->integer("bridge_priority"));
        status = r->flag("stp_status") ? "disable" : "enable";
        delay = or_default(r->integer("forward_delay"), 15);
        hello = or_default(r->integer("hello_time"), 2);
        age = or_default(r->integer("max_age"), 20);
    }
    RowsByInterface rows;
    // The interface rows are read in one query before any output is written, and are then looked
    // up per interface.
    for (const DbRow& r : sim.db.query(
             "SELECT * FROM stp_interfacedet_pmt WHERE dev_name = ? ORDER BY rowid", sim.device.cur_devname))
        keep_first(rows, r, r.text("int_name"));
    append_indented(out, 6, "protocols{");
    append_indented(out, 10, " stp{");
    append_indented(out, 15, "bridge-priority = ", priority);
    append_indented(out, 15, "stp-status = ", status);
    append_indented(out, 15, "forward-delay = ", delay);
    append_indented(out, 15, "hello-time = ", hello);
    append_indented(out, 15, "max-age = ", age);
    for (const std::string& name : interface_names(sim, n))
        add_stp_interface(out, name, own_or_all(rows, name));
    // The block ends with the outer brace and no line end after it.
    out += kCrLf;
    append_indented(out, 10, "}");
    out.append(5, ' ');
    out += "}";
}

void append_poe_config(Simulation& sim, std::string& out) {
    const std::optional<ModelLimits> limits = model_limits(sim.db, sim.device.dev_model);
    // Nothing is appended for a model without limits, or for one whose poe_ports is "none".
    if (!limits || limits->poe_ports == "none") return;
    const std::int64_t n = current_device_number(sim);
    append_indented(out, 6, "poe{");
    append_indented(out, 10, "guard-band = ",
                    sim.network.poe_guard_band == 0 ? std::string("unassigned")
                                                    : std::to_string(sim.network.poe_guard_band));
    append_indented(out, 10, "management = ",
                    sim.network.poe_management.empty() ? std::string("unassigned")
                                                       : sim.network.poe_management);
    for (const DbRow& r : sim.db.query(
             "SELECT int_name, int_status, max_power, priority FROM poe_details_pmt "
             "WHERE dev_num = ? ORDER BY rowid",
             n)) {
        // Unlike the STP flags, a set int_status here means "enable", and a priority of "UA" is
        // written as low.
        const std::string priority = r.text(std::size_t{3});
        append_indented(out, 10, " interface ", r.text(std::size_t{0}), "{");
        append_indented(out, 15, "int_status = ", r.flag(std::size_t{1}) ? "enable" : "disable");
        append_indented(out, 15, "maximum-power = ", r.text(std::size_t{2}));
        append_indented(out, 15, "priority = ", priority == "UA" ? std::string("low") : priority);
        append_indented(out, 10, "}");
    }
    out += kCrLf;
    out.append(5, ' ');
    out += "}";
}

void append_vstp_config(Simulation& sim, std::string& out) {
    const std::int64_t n = current_device_number(sim);
    const std::vector<std::string> names = interface_names(sim, n);
    // Interface rows by VLAN name, then by interface, read once.
    std::map<std::string, RowsByInterface> by_vlan;
    // by_vlan groups the interface rows by lower-case VLAN name, so a VLAN row and its interface
    // rows match whatever their letter case.
    for (const DbRow& r : sim.db.query(
             "SELECT * FROM vstp_interfacedet_pmt WHERE dev_name = ? ORDER BY rowid", sim.device.cur_devname))
        keep_first(by_vlan[to_lower(r.text("vlan_name"))], r, r.text("int_name"));
    // An empty map for VLANs without interface rows, so own_or_all can still run and every
    // interface gets default values.
    const RowsByInterface none;
    append_indented(out, 6, "protocols{");
    append_indented(out, 11, "vstp{");
    // VLANs must match the device on both number and name, and each one lists every interface of
    // the device.
    for (const DbRow& v : sim.db.query(
             "SELECT * FROM vstp_details_pmt WHERE dev_num = ? AND dev_name = ? ORDER BY rowid", n,
             sim.device.cur_devname)) {
        const std::string vlan = v.text("vlan_name");
        append_indented(out, 16, "vlan ", vlan, "{");
        append_indented(out, 20, "bridge-priority = ", std::to_string(v.integer("bridge_priority")));
        append_indented(out, 20, "forward-delay = ", or_default(v.integer("forward_delay"), 15));
        append_indented(out, 20, "hello-time = ", or_default(v.integer("hello_time"), 2));
        append_indented(out, 20, "max-age = ", or_default(v.integer("max_age"), 20));
        auto rows = by_vlan.find(to_lower(vlan));
        for (const std::string& name : names)
            add_vstp_interface(out, name, own_or_all(rows == by_vlan.end() ? none : rows->second, name));
        out += kCrLf;
        append_indented(out, 16, "}");
    }
    out += kCrLf;
    append_indented(out, 10, "}");
    out.append(5, ' ');
    out += "}";
}

}  // namespace trallis
