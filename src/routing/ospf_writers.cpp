#include "routing/ospf_writers.h"

#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/table_families.h"

namespace trallis {

namespace {

// index of the device's area_temp row of `area`; 0 when it has none.
std::int64_t area_row(Simulation& sim, std::int64_t area, std::int64_t dev) {
    const auto row = sim.db.query_one(
        "SELECT \"index\" FROM area_temp WHERE area_num = ? AND dev_num = ? ORDER BY rowid", area,
        dev);
    return row ? row->integer(std::size_t{0}) : 0;
}

// Takes the interface out of the device's other area, if it is in one. The
// old area row goes with its last interface unless it is a stub area, which
// the configuration text still declares. Returns the area number of a removed
// area row.
std::optional<std::int64_t> leave_old_area(Simulation& sim, const std::string& interface,
                                           std::int64_t dev) {
    const auto old = sim.db.query_one(
        "SELECT i.rowid, i.ref FROM ospf_interfaces_temp i WHERE i.interface_name = ? "
        "AND i.ref IN (SELECT \"index\" FROM area_temp WHERE dev_num = ?) ORDER BY i.rowid",
        interface, dev);
    if (!old) return std::nullopt;
    const std::int64_t old_ref = old->integer(std::size_t{1});
    sim.db.run("DELETE FROM ospf_interfaces_temp WHERE rowid = ?", old->integer(std::size_t{0}));
    if (sim.db.query_one("SELECT 1 FROM ospf_interfaces_temp WHERE ref = ?", old_ref)) return {};
    const auto area = sim.db.query_one(
        "SELECT rowid, area_num, area_type FROM area_temp WHERE \"index\" = ? AND dev_num = ? "
        "ORDER BY rowid",
        old_ref, dev);
    if (!area) return std::nullopt;
    const std::string type = area->text(std::size_t{2});
    if (type == "S" || type == "T") return std::nullopt;
    sim.db.run("DELETE FROM area_temp WHERE rowid = ?", area->integer(std::size_t{0}));
    return area->integer(std::size_t{1});
}

// The backbone connection of the device's areas after an interface moved.
void recompute_backbone(Simulation& sim, std::int64_t dev, bool removed_backbone) {
    if (area_row(sim, 0, dev) != 0) {
        // The device joins each of its areas to the backbone, on every
        // device that has them.
        sim.db.run(
            "UPDATE area_temp SET con_to_backbone = 1 WHERE area_num IN "
            "(SELECT area_num FROM area_temp WHERE dev_num = ?)",
            dev);
    } else if (removed_backbone) {
        // Only losing its own backbone row disconnects the device's areas;
        // a connection made by a virtual link or by another device's
        // backbone stays whatever order the statements came in.
        sim.db.run("UPDATE area_temp SET con_to_backbone = 0 WHERE dev_num = ?", dev);
    }
}

}  // namespace

void insert_area_number(Simulation& sim, std::int64_t area) {
    const std::int64_t dev = current_device_number(sim);
    if (area_row(sim, area, dev) != 0) return;
    sim.db.run("INSERT INTO area_temp (\"index\", area_num, dev_num) VALUES (?, ?, ?)",
               next_index(sim.db, "area_temp"), area, dev);
    sim.config.config_changed = true;
}

void insert_ospf_interfaces(Simulation& sim, std::int64_t area, const std::string& interface) {
    const std::int64_t dev = current_device_number(sim);
    const std::int64_t ref = area_row(sim, area, dev);
    if (sim.db.query_one("SELECT 1 FROM ospf_interfaces_temp WHERE interface_name = ? AND ref = ?",
                         interface, ref))
        return;
    const auto removed_area = leave_old_area(sim, interface, dev);
    sim.db.run("INSERT INTO ospf_interfaces_temp (\"index\", interface_name, ref) VALUES (?, ?, ?)",
               next_index(sim.db, "ospf_interfaces_temp"), interface, ref);
    sim.db.run(
        "UPDATE interface_details_temp SET interface_protocol = 'o' "
        "WHERE interface_name = ? AND dev_num = ?",
        interface, dev);
    recompute_backbone(sim, dev, removed_area == 0);
    sim.config.config_changed = true;
}

void insert_ospf_neighbors(Simulation& sim, std::int64_t area, const std::string& interface,
                           const std::string& neighbor) {
    const std::int64_t dev = current_device_number(sim);
    const auto row = sim.db.query_one(
        "SELECT \"index\" FROM ospf_interfaces_temp WHERE interface_name = ? AND ref = ? "
        "ORDER BY rowid",
        interface, area_row(sim, area, dev));
    const std::int64_t ref = row ? row->integer(std::size_t{0}) : 0;
    if (sim.db.query_one("SELECT 1 FROM ospf_neighbors_temp WHERE neighbor = ? AND ref = ?",
                         neighbor, ref))
        return;
    sim.db.run("INSERT INTO ospf_neighbors_temp (\"index\", neighbor, ref) VALUES (?, ?, ?)",
               next_index(sim.db, "ospf_neighbors_temp"), neighbor, ref);
    sim.config.config_changed = true;
}

bool CreateStubArea(Simulation& sim, std::int64_t area, const std::string& type) {
    if (area == 0) {
        sim.statement.cmd_output = kBackboneNotStub;
        return false;
    }
    sim.db.run("UPDATE area_temp SET area_type = ? WHERE area_num = ? AND dev_num = ?", type, area,
               current_device_number(sim));
    return true;
}

}  // namespace trallis
