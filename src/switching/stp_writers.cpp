/*
 * Applies the set protocols stp statements to the candidate tables. set_stp_parameter dispatches
 * on word 2. The bridge settings and disable update the device's stp_details_temp row, adding it
 * first inside one transaction. Interface statements go through set_port, which updates the
 * interface's stp_interfacedet_temp row or inserts one. Column names put into SQL come only from
 * this file's fixed keyword tables, and every value is bound.
 */
#include "switching/stp_writers.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "grammar/value_checks.h"
#include "platform/database.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

struct Setting {
    std::string_view keyword;
    std::string_view column;  // our own column names: the only text put into SQL
};
constexpr auto kBridgeSettings = std::to_array<Setting>({
    {"bridge-priority", "bridge_priority"},
    {"forward-delay", "forward_delay"},
    {"hello-time", "hello_time"},
    {"max-age", "max_age"},
});

// The device's candidate bridge row, added with its number and name when a
// loaded network left it none, so that the statement is never lost.
void ensure_bridge_row(Simulation& sim, std::int64_t dev_num) {
    // The lookup matches by name, while the inserted row carries both the device number and the
    // name.
    if (!sim.db.query_one("SELECT 1 FROM stp_details_temp WHERE dev_name = ?",
                          sim.device.cur_devname))
        sim.db.run("INSERT INTO stp_details_temp (dev_num, dev_name) VALUES (?, ?)", dev_num,
                   sim.device.cur_devname);
}

// The transaction makes the optional insert and the update commit together.
void set_bridge(Simulation& sim, std::int64_t dev_num, std::string_view column, const DbValue& value) {
    Transaction t(sim.db);
    ensure_bridge_row(sim, dev_num);
    sim.db.run_values("UPDATE stp_details_temp SET " + std::string(column) + " = ? WHERE dev_name = ?",
                      {value, sim.device.cur_devname});
    t.commit();
}

// The column and value of a port setting (word 4, its value word 5).
std::optional<std::pair<std::string_view, DbValue>> port_setting(const std::string& keyword,
                                                                 const std::string& value) {
    // edge stores the text "edge" and no-root-port stores 1, whatever word 5 holds. mode stores
    // word 5 as text, and priority is stored only when it is a whole number. Any other keyword, or
    // a priority that is not a whole number, gives nullopt and the statement writes nothing.
    if (keyword == "edge") return std::pair{std::string_view("edge"), DbValue{std::string("edge")}};
    if (keyword == "no-root-port") return std::pair{std::string_view("norootport"), DbValue{std::int64_t{1}}};
    if (keyword == "mode") return std::pair{std::string_view("mode"), DbValue{value}};
    if (keyword == "priority") {
        if (auto v = whole_number(value)) return std::pair{std::string_view("port_priority"), DbValue{*v}};
    }
    return std::nullopt;
}

// A port statement for the interface (or "all").
void set_port(Simulation& sim, std::int64_t dev_num, const std::string& int_name) {
    const auto setting = port_setting(sim.statement.cmd_words[4], sim.statement.cmd_words[5]);
    if (!setting) return;
    const auto& [column, value] = *setting;
    // The row is found by int_name and device number. An inserted row sets only this column, the
    // number and the name.
    if (stp_interface_row_exists(sim, int_name))
        sim.db.run_values("UPDATE stp_interfacedet_temp SET " + std::string(column) +
                              " = ? WHERE int_name = ? AND dev_num = ?",
                          {value, int_name, dev_num});
    else
        sim.db.run_values("INSERT INTO stp_interfacedet_temp (int_name, " + std::string(column) +
                              ", dev_num, dev_name) VALUES (?, ?, ?, ?)",
                          {int_name, value, dev_num, sim.device.cur_devname});
}

}  // namespace

void set_stp_parameter(Simulation& sim) {
    const auto& w = sim.statement.cmd_words;
    const std::int64_t dev_num = current_device_number(sim);
    // A matching keyword always ends the statement here, so a value that is not a whole number
    // writes nothing.
    for (const auto& s : kBridgeSettings)
        if (w[2] == s.keyword) {
            if (auto value = whole_number(w[3])) set_bridge(sim, dev_num, s.column, DbValue{*value});
            return;
        }
    // disable is stored as stp_status = 1 on the bridge row.
    if (w[2] == "disable") set_bridge(sim, dev_num, "stp_status", DbValue{std::int64_t{1}});
    else if (w[2] == "interface" && w[3] == "all") set_stp_interface_all(sim, dev_num);
    else if (w[2] == "interface") set_port(sim, dev_num, w[3]);
}

void set_stp_interface_all(Simulation& sim, std::int64_t dev_num) { set_port(sim, dev_num, "all"); }

bool stp_interface_row_exists(Simulation& sim, const std::string& int_name) {
    return sim.db
        .query_one("SELECT 1 FROM stp_interfacedet_temp WHERE int_name = ? AND dev_num = ?", int_name,
                   current_device_number(sim))
        .has_value();
}

}  // namespace trallis
