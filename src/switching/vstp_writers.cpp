#include "switching/vstp_writers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/value_checks.h"
#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

constexpr const char* kNoSuchVlan =
    "vlan name or vlan id doesn't exist or there is no entry in the vlan database";

struct Setting {
    std::string_view column;  // our own column names: the only text put into SQL
    DbValue value;
};

// The VLAN word "all" in any letters, as the value check accepts it.
bool all_vlans(const std::string& vlan_word) { return iequals(vlan_word, "all"); }

// The device's VSTP bridge rows of the VLAN word: every VLAN for "all", else
// the VLAN of that id (digits only) or of that name. The word stands as typed:
// its value check lets only the name of an existing VLAN through.
std::vector<DbRow> vlan_rows(Simulation& sim, const std::string& vlan_word) {
    const std::int64_t dev = current_device_number(sim);
    const std::string select = "SELECT vlan_id, vlan_name FROM vstp_details_temp WHERE dev_num = ?";
    if (all_vlans(vlan_word)) return sim.db.query(select + " ORDER BY rowid", dev);
    if (number_check(vlan_word)) {
        const auto id = whole_number(vlan_word);
        if (!id) return {};
        return sim.db.query(select + " AND vlan_id = ? ORDER BY rowid", dev, *id);
    }
    return sim.db.query(select + " AND vlan_name = ? ORDER BY rowid", dev, vlan_word);
}

std::optional<Setting> bridge_setting(const std::string& keyword, const std::string& value) {
    std::string_view column;
    if (keyword == "bridge-priority") column = "bridge_priority";
    else if (keyword == "hello-time") column = "hello_time";
    else if (keyword == "forward-delay") column = "forward_delay";
    else if (keyword == "max-age") column = "max_age";
    else return std::nullopt;
    const auto v = whole_number(value);
    if (!v) return std::nullopt;
    return Setting{column, DbValue{*v}};
}

std::optional<Setting> port_setting(const std::string& keyword, const std::string& value) {
    if (keyword == "bpdu-timeout-action" && (value == "block" || value == "log"))
        return Setting{value == "block" ? "block" : "log", DbValue{value}};
    if (keyword == "cost") {
        if (auto v = whole_number(value)) return Setting{"cost", DbValue{*v}};
    }
    if (keyword == "disable") return Setting{"int_status", DbValue{std::int64_t{1}}};
    if (keyword == "edge") return Setting{"edge", DbValue{std::string("edge")}};
    if (keyword == "mode") return Setting{"mode", DbValue{value}};
    if (keyword == "no-root-port") return Setting{"norootport", DbValue{std::string("no-root-port")}};
    if (keyword == "priority") {
        if (auto v = whole_number(value)) return Setting{"port_priority", DbValue{*v}};
    }
    return std::nullopt;
}

// The interface statement on every VLAN that the VLAN word selects: the
// setting goes to the VLAN's row of the interface, added when it has none.
void set_interface(Simulation& sim, const std::string& vlan_word) {
    const auto& w = sim.statement.cmd_words;
    const auto setting = port_setting(w[6], w[7]);
    if (!setting) return;
    const std::int64_t dev = current_device_number(sim);
    const auto vlans = vlan_rows(sim, vlan_word);
    const std::string column(setting->column);
    Transaction t(sim.db);
    for (const auto& vlan : vlans) {
        const std::int64_t id = vlan.integer(std::size_t{0});
        if (sim.db.run_values("UPDATE vstp_interfacedet_temp SET " + column +
                                  " = ? WHERE dev_num = ? AND vlan_id = ? AND int_name = ?",
                              {setting->value, dev, id, w[5]}) == 0)
            sim.db.run_values(
                "INSERT INTO vstp_interfacedet_temp (dev_num, dev_name, vlan_id, vlan_name, "
                "int_name, " + column + ") VALUES (?, ?, ?, ?, ?, ?)",
                {dev, sim.device.cur_devname, id, vlan.text(1), w[5], setting->value});
    }
    t.commit();
}

// A VLAN named by its name must have its id: before that it has no VSTP rows.
bool vlan_word_known(Simulation& sim, const std::string& vlan_word) {
    if (all_vlans(vlan_word) || number_check(vlan_word)) return true;
    return sim.db
        .query_one("SELECT 1 FROM vlan_details_temp WHERE vlan_name = ? AND dev_ref = ? AND vlan_id IS NOT NULL",
                   vlan_word, current_device_number(sim))
        .has_value();
}

}  // namespace

bool set_vstp_vlan_parameter(Simulation& sim) {
    const auto& w = sim.statement.cmd_words;
    // `edit protocols vstp` and `edit protocols vstp vlan` only reach their
    // level: no VLAN is named yet, and nothing is written.
    if (w[3].empty()) return true;
    if (!vlan_word_known(sim, w[3])) {
        sim.statement.cmd_output = kNoSuchVlan;
        return false;
    }
    if (w[4] == "interface") {
        if (all_vlans(w[3])) set_vstp_all_vlans_interface(sim);
        else set_vstp_vlan_interface(sim);
        return true;
    }
    const auto setting = bridge_setting(w[4], w[5]);
    if (!setting) return true;
    const std::int64_t dev = current_device_number(sim);
    Transaction t(sim.db);
    for (const auto& vlan : vlan_rows(sim, w[3]))
        sim.db.run_values("UPDATE vstp_details_temp SET " + std::string(setting->column) +
                              " = ? WHERE dev_num = ? AND vlan_id = ?",
                          {setting->value, dev, vlan.integer(std::size_t{0})});
    t.commit();
    return true;
}

void set_vstp_all_vlans_interface(Simulation& sim) { set_interface(sim, "all"); }

void set_vstp_vlan_interface(Simulation& sim) { set_interface(sim, sim.statement.cmd_words[3]); }

}  // namespace trallis
