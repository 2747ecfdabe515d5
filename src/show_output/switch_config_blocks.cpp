#include "show_output/switch_config_blocks.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text_util.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"
#include "simulation/device_lookup.h"

namespace trallis {

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

void add(std::string& out, std::size_t indent, const std::string& text) {
    out += blanks(indent);
    out += text;
    out += kCrLf;
}

std::string unassigned_for_ua(const std::string& v) { return v == "UA" ? "unassigned" : v; }

std::string or_default(std::int64_t v, std::int64_t fallback) {
    return std::to_string(v == 0 ? fallback : v);
}

std::vector<std::string> interface_names(Simulation& sim, std::int64_t n) {
    std::vector<std::string> out;
    for (const DbRow& r : sim.db.query(
             "SELECT interface_name FROM interface_details_pmt WHERE dev_num = ? ORDER BY rowid", n))
        out.push_back(r.text(std::size_t{0}));
    return out;
}

// Rows keyed by lower-case interface name (first row of each), with the row
// for "all" found under "all".
using RowsByInterface = std::map<std::string, DbRow>;

void keep_first(RowsByInterface& rows, const DbRow& r, const std::string& int_name) {
    rows.emplace(to_lower(int_name), r);
}

const DbRow* own_or_all(const RowsByInterface& rows, const std::string& int_name) {
    auto own = rows.find(to_lower(int_name));
    if (own != rows.end()) return &own->second;
    auto all = rows.find("all");
    return all == rows.end() ? nullptr : &all->second;
}

void add_stp_interface(std::string& out, const std::string& name, const DbRow* r) {
    std::string edge = "unassigned", mode = "unassigned", norootport = "unassigned";
    std::int64_t priority = 128;
    if (r) {
        edge = unassigned_for_ua(r->text("edge"));
        mode = unassigned_for_ua(r->text("mode"));
        if (r->flag("norootport")) norootport = "no-root-port";
        priority = r->integer("port_priority") == 0 ? 128 : r->integer("port_priority");
    }
    add(out, 15, " interface " + name + "{");
    add(out, 20, "edge = " + edge);
    add(out, 20, "mode = " + mode);
    add(out, 20, "no-root-port = " + norootport);
    add(out, 20, "priority = " + std::to_string(priority));
    add(out, 15, "}");
}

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
    add(out, 21, " interface " + name + "{");
    add(out, 25, "bpdu-timeout-action{");
    add(out, 30, "block =" + block);
    add(out, 30, "log = " + log);
    add(out, 25, "}");
    add(out, 25, "cost =" + std::to_string(cost));
    add(out, 25, state);
    add(out, 25, "edge = " + edge);
    add(out, 25, "mode = " + mode);
    add(out, 25, "no-root-port = " + norootport);
    add(out, 25, "priority = " + std::to_string(priority));
    add(out, 21, "}");
}

}  // namespace

std::string render_stp_config(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    std::string priority = "32768", status = "enable", delay = "15", hello = "2", age = "20";
    if (auto r = sim.db.query_one("SELECT * FROM stp_details_pmt WHERE dev_name = ? ORDER BY rowid",
                                  sim.cur_devname)) {
        priority = std::to_string(r->integer("bridge_priority"));
        status = r->flag("stp_status") ? "disable" : "enable";
        delay = or_default(r->integer("forward_delay"), 15);
        hello = or_default(r->integer("hello_time"), 2);
        age = or_default(r->integer("max_age"), 20);
    }
    RowsByInterface rows;
    for (const DbRow& r : sim.db.query(
             "SELECT * FROM stp_interfacedet_pmt WHERE dev_name = ? ORDER BY rowid", sim.cur_devname))
        keep_first(rows, r, r.text("int_name"));
    std::string out;
    add(out, 6, "protocols{");
    add(out, 10, " stp{");
    add(out, 15, "bridge-priority = " + priority);
    add(out, 15, "stp-status = " + status);
    add(out, 15, "forward-delay = " + delay);
    add(out, 15, "hello-time = " + hello);
    add(out, 15, "max-age = " + age);
    for (const std::string& name : interface_names(sim, n))
        add_stp_interface(out, name, own_or_all(rows, name));
    out += kCrLf;
    add(out, 10, "}");
    out += blanks(5) + "}";
    return out;
}

std::string render_poe_config(Simulation& sim) {
    const std::optional<ModelLimits> limits = model_limits(sim.db, sim.dev_model);
    if (!limits || limits->poe_ports == "none") return {};
    const std::int64_t n = current_device_number(sim);
    std::string out;
    add(out, 6, "poe{");
    add(out, 10, "guard-band = " + (sim.poe_guard_band == 0 ? std::string("unassigned")
                                                             : std::to_string(sim.poe_guard_band)));
    add(out, 10, "management = " + (sim.poe_management.empty() ? std::string("unassigned")
                                                                : sim.poe_management));
    for (const DbRow& r : sim.db.query(
             "SELECT int_name, int_status, max_power, priority FROM poe_details_pmt "
             "WHERE dev_num = ? ORDER BY rowid",
             n)) {
        const std::string priority = r.text(std::size_t{3});
        add(out, 10, " interface " + r.text(std::size_t{0}) + "{");
        add(out, 15, std::string("int_status = ") + (r.flag(std::size_t{1}) ? "enable" : "disable"));
        add(out, 15, "maximum-power = " + r.text(std::size_t{2}));
        add(out, 15, "priority = " + (priority == "UA" ? std::string("low") : priority));
        add(out, 10, "}");
    }
    out += kCrLf;
    out += blanks(5) + "}";
    return out;
}

std::string render_vstp_config(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::vector<std::string> names = interface_names(sim, n);
    // Interface rows by VLAN name, then by interface, read once.
    std::map<std::string, RowsByInterface> by_vlan;
    for (const DbRow& r : sim.db.query(
             "SELECT * FROM vstp_interfacedet_pmt WHERE dev_name = ? ORDER BY rowid", sim.cur_devname))
        keep_first(by_vlan[to_lower(r.text("vlan_name"))], r, r.text("int_name"));
    const RowsByInterface none;
    std::string out;
    add(out, 6, "protocols{");
    add(out, 11, "vstp{");
    for (const DbRow& v : sim.db.query(
             "SELECT * FROM vstp_details_pmt WHERE dev_num = ? AND dev_name = ? ORDER BY rowid", n,
             sim.cur_devname)) {
        const std::string vlan = v.text("vlan_name");
        add(out, 16, "vlan " + vlan + "{");
        add(out, 20, "bridge-priority = " + std::to_string(v.integer("bridge_priority")));
        add(out, 20, "forward-delay = " + or_default(v.integer("forward_delay"), 15));
        add(out, 20, "hello-time = " + or_default(v.integer("hello_time"), 2));
        add(out, 20, "max-age = " + or_default(v.integer("max_age"), 20));
        auto rows = by_vlan.find(to_lower(vlan));
        for (const std::string& name : names)
            add_vstp_interface(out, name, own_or_all(rows == by_vlan.end() ? none : rows->second, name));
        out += kCrLf;
        add(out, 16, "}");
    }
    out += kCrLf;
    add(out, 10, "}");
    out += blanks(5) + "}";
    return out;
}

}  // namespace trallis
