/*
 * Writes a switch's VLAN statements into the active device's candidate VLAN tables, keyed by VLAN
 * name and device number. A vlan-id goes through set_vlan_id, which reads the VLAN's former id
 * before overwriting it. It then calls create_vstp_vlan_instance, so the VSTP rows follow the VLAN
 * to its new id instead of being added again. Every other setting fills one column named in
 * kVlanColumns, updating the VLAN's row or creating it. Membership, port mode and the VLAN
 * interface address write straight from the statement's words.
 */
#include "switching/vlan_writers.h"

#include <array>
#include <string_view>

#include "grammar/line_preparation.h"
#include "grammar/value_checks.h"
#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// Maps each accepted keyword to the vlan_details_temp column it fills; a keyword missing here
// makes set_vlan_parameter write nothing.
struct VlanColumn {
    std::string_view keyword;
    std::string_view column;  // our own column names: the only text put into SQL
};
constexpr auto kVlanColumns = std::to_array<VlanColumn>({
    {"vlan-id", "vlan_id"},
    {"primary-vlan", "primary_vlanname"},
    {"description", "description"},
    {"mac-table-aging-time", "mac_table_aging"},
    {"l3-interface", "l3interface"},
    {"vlan-range", "vlan_range"},
});

// The VLAN's row of the device, when it has one (names without regard to case).
std::optional<DbRow> vlan_row(Simulation& sim, const std::string& name, std::int64_t dev) {
    return sim.db.query_one(
        "SELECT vlan_id, vlan_name FROM vlan_details_temp WHERE vlan_name = ? AND dev_ref = ? "
        "ORDER BY rowid",
        name, dev);
}

void set_vlan_id(Simulation& sim, const std::string& name, std::int64_t dev, const std::string& value) {
    const auto id = whole_number(value);
    if (!id) return;  // the value check lets digits only through
    // Read before the UPDATE overwrites it; empty for a new VLAN or for one created by another
    // setting whose vlan_id is still NULL.
    std::optional<std::int64_t> previous;
    if (auto row = vlan_row(sim, name, dev)) {
        if (!row->is_null(0)) previous = row->integer(std::size_t{0});
        sim.db.run("UPDATE vlan_details_temp SET vlan_id = ? WHERE vlan_name = ? AND dev_ref = ?", *id,
                   name, dev);
    } else {
        sim.db.run("INSERT INTO vlan_details_temp (vlan_name, vlan_id, dev_ref) VALUES (?, ?, ?)", name,
                   *id, dev);
    }
    // Runs after the write because create_vstp_vlan_instance finds the VLAN by its new id. Setting
    // vlan-id 10 twice: the second call passes previous 10, moves the rows of 10 onto 10 and adds
    // none.
    create_vstp_vlan_instance(sim, *id, previous);
}

}  // namespace

void set_vlan_parameter(Simulation& sim) {
    // Values as the text they stand for: a bracket group's blanks back.
    const std::string name = cmd_word_text(sim, 1);
    const std::string& keyword = sim.statement.cmd_words[2];
    const std::string value = cmd_word_text(sim, 3);
    // An unknown keyword leaves this null and the statement is dropped below.
    const VlanColumn* column = nullptr;
    for (const auto& c : kVlanColumns)
        if (c.keyword == keyword) column = &c;
    if (name.empty() || !column) return;
    const std::int64_t dev = current_device_number(sim);
    Transaction t(sim.db);
    // vlan-id bypasses the column table: it must be a number, and it also carries the VSTP rows
    // along.
    if (keyword == "vlan-id") {
        set_vlan_id(sim, name, dev, value);
    } else if (vlan_row(sim, name, dev)) {
        sim.db.run("UPDATE vlan_details_temp SET " + std::string(column->column) +
                       " = ? WHERE vlan_name = ? AND dev_ref = ?",
                   value, name, dev);
    } else {
        sim.db.run("INSERT INTO vlan_details_temp (vlan_name, " + std::string(column->column) +
                       ", dev_ref) VALUES (?, ?, ?)",
                   name, value, dev);
    }
    t.commit();
}

void create_vstp_vlan_instance(Simulation& sim, std::int64_t vlan_id,
                               std::optional<std::int64_t> previous_id) {
    const std::int64_t dev = current_device_number(sim);
    // The VLAN is found by the new id, so the caller must store it first; with no VLAN of that id
    // nothing is written.
    auto row = sim.db.query_one(
        "SELECT vlan_name FROM vlan_details_temp WHERE dev_ref = ? AND vlan_id = ? ORDER BY rowid", dev,
        vlan_id);
    if (!row) return;
    const std::string name = row->text(std::size_t{0});
    Transaction t(sim.db);
    // Zero after the loop means there was nothing to carry over (no former id, or no rows under
    // it), so a fresh pair is added. Going from 10 to 20 relabels the rows of 10 in both tables
    // with 20 and the VLAN's current name.
    int moved = 0;
    if (previous_id)
        for (const char* table : {"vstp_details_temp", "vstp_interfacedet_temp"})
            moved += sim.db.run(std::string("UPDATE ") + table +
                                    " SET vlan_id = ?, vlan_name = ? WHERE dev_num = ? AND vlan_id = ?",
                                vlan_id, name, dev, *previous_id);
    if (moved == 0)
        for (const char* table : {"vstp_details_temp", "vstp_interfacedet_temp"})
            sim.db.run(std::string("INSERT INTO ") + table +
                           " (dev_num, dev_name, vlan_id, vlan_name) VALUES (?, ?, ?, ?)",
                       dev, sim.device.cur_devname, vlan_id, name);
    t.commit();
}

void set_vlan_interface_member(Simulation& sim) {
    const auto& w = sim.statement.cmd_words;
    const std::int64_t dev = current_device_number(sim);
    if (!w[8].empty() && w[6] == "vlan") {
        const std::string vlan = cmd_word_text(sim, 8);
        Transaction t(sim.db);
        if (sim.db.run("UPDATE vlan_interfacedet_temp SET vlan_name = ? WHERE int_name = ? AND dev_ref = ?",
                       vlan, w[1], dev) == 0)
            sim.db.run("INSERT INTO vlan_interfacedet_temp (int_name, vlan_name, dev_ref) VALUES (?, ?, ?)",
                       w[1], vlan, dev);
        t.commit();
    } else if (w[6] == "port-mode") {
        // Sets port_mode on every VLAN row of the device, not on the port of word 1; a device
        // without VLAN rows stores nothing.
        sim.db.run("UPDATE vlan_details_temp SET port_mode = ? WHERE dev_ref = ?", cmd_word_text(sim, 7), dev);
    }
}

void set_vlan_unit_address(Simulation& sim) {
    const auto& w = sim.statement.cmd_words;
    if (w[6] != "address" || w[1] != "vlan") return;
    // The unit number is matched against vlan_id: unit 10 addresses the VLAN whose id is 10, and
    // with no such VLAN the UPDATE changes no row.
    const auto unit = whole_number(w[3]);
    if (!unit) return;
    const std::string address = w[7].substr(0, w[7].find('/'));
    sim.db.run(
        "UPDATE vlan_details_temp SET logical_interface_number = ?, address = ? WHERE dev_ref = ? "
        "AND vlan_id = ?",
        *unit, address, current_device_number(sim), *unit);
}

}  // namespace trallis
