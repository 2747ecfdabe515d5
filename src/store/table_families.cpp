/*
 * Holds the helpers over the table families: name checks, member naming, and whole-table emptying,
 * copying and resetting. Any function here that puts a table name into SQL text first passes it
 * through require_known. That check accepts only the single tables listed here, or a family name
 * followed by one of that family's member suffixes, compared without regard to case. The reset,
 * clear and rollback helpers each open a Transaction and call copy_table or empty_table once per
 * member they touch.
 */
#include "store/table_families.h"

#include <stdexcept>

#include "platform/text_util.h"
#include "simulation/device_kind.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// Tables that belong to no family but may still be named in SQL text; is_known_table compares them
// without regard to case.
constexpr std::array<std::string_view, 26> kSingleTables = {
    "dev_names",       "dev_names_def",  "Device",        "Device_def",    "devmodel_info",
    "userlogin_info",  "hostnames",      "switch_macaddr", "IP_Info",      "tempstp",
    "tempvstp",        "devicetemplate", "Device_Models", "PIM_SlotInfo",  "Media_Info",
    "configmode_cmds1", "commands1",     "commands2",     "commands3",     "commands4",
    "commands5",       "commands6",      "commands7",     "commands8",     "commands9",
    "commands10"};

void require_known(std::string_view table) {
    if (!is_known_table(table))
        throw std::invalid_argument("not a table of the command database: " + std::string(table));
}

}  // namespace

std::span<const std::string_view> member_suffixes(const TableFamily& family) {
    static constexpr std::array<std::string_view, 4> kSuffixes = {"_temp", "_pmt", "_roll", "_def"};
    // Only a family with kDefaults gets the fourth suffix "_def": static_routes has three members,
    // interface_details four.
    return std::span(kSuffixes).first(family.has(kDefaults) ? 4 : 3);
}

bool is_known_table(std::string_view table) {
    for (auto t : kSingleTables)
        if (iequals(t, table)) return true;
    for (const TableFamily& f : kTableFamilies) {
        // The name must be longer than the family name, so a bare "area" is refused; the rest must
        // then equal a whole suffix, so "area_tempx" is refused too.
        if (table.size() <= f.name.size() || !istarts_with(table, f.name)) continue;
        const std::string_view suffix = table.substr(f.name.size());
        for (std::string_view s : member_suffixes(f))
            if (iequals(suffix, s)) return true;
    }
    return false;
}

std::string member(std::string_view family, std::string_view suffix) {
    std::string name(family);
    name += suffix;
    return name;
}

std::int64_t next_index(Database& db, std::string_view table) {
    require_known(table);
    auto row = db.query_one("SELECT max(\"index\") FROM " + std::string(table));
    // max() over an empty table yields one row holding NULL, hence the null check; a table whose
    // largest index is 7 gives 8.
    if (!row || row->is_null(0)) return 1;
    return row->integer(std::size_t{0}) + 1;
}

void empty_table(Database& db, std::string_view table) {
    require_known(table);
    db.run("DELETE FROM " + std::string(table));
}

void copy_table(Database& db, std::string_view from, std::string_view to) {
    require_known(from);
    require_known(to);
    // The delete and the insert run as one step; ORDER BY rowid gives the copied rows the order of
    // the source.
    Transaction t(db);
    empty_table(db, to);
    db.run("INSERT INTO " + std::string(to) + " SELECT * FROM " + std::string(from) +
           " ORDER BY rowid");
    t.commit();
}

void reset_to_default_network(Database& db) {
    Transaction t(db);
    copy_table(db, "dev_names_def", "dev_names");
    empty_table(db, "hostnames");
    for (const TableFamily& f : kTableFamilies) {
        if (!f.has(kDefaults)) continue;
        // Families with defaults get the default rows in both candidate and committed members;
        // their _roll member is not touched here.
        copy_table(db, member(f.name, "_def"), member(f.name, "_temp"));
        copy_table(db, member(f.name, "_def"), member(f.name, "_pmt"));
    }
    t.commit();
}

void clear_configuration_tables(Database& db) {
    Transaction t(db);
    for (const TableFamily& f : kTableFamilies) {
        // Families with defaults are left alone here, so the default lab's interface rows survive
        // a clear.
        if (f.has(kDefaults)) continue;
        empty_table(db, member(f.name, "_temp"));
        empty_table(db, member(f.name, "_pmt"));
    }
    empty_table(db, "userlogin_info");
    empty_table(db, "devmodel_info");
    clear_spanning_tree_tables(db);
    t.commit();
}

void give_default_models(Database& db) {
    // The join is on the device name, so a device with no Device_def row of that name gets no
    // model row; rows go in dev_names order.
    db.run(
        "INSERT INTO devmodel_info (devmodel_id, dev_name, devmodel_name) "
        "SELECT dev_names.dev_num, dev_names.dev_name, Device_def.Dev_Cat FROM dev_names "
        "JOIN Device_def ON Device_def.Device_Name = dev_names.dev_name "
        "ORDER BY dev_names.rowid, Device_def.rowid");
}

std::string default_router_model(Database& db) {
    const auto row =
        db.query_one("SELECT Dev_Cat FROM Device_def WHERE Dev_Index = ? ORDER BY rowid LIMIT 1",
                     stored_device_kind(DeviceKind::Router));
    // Among Device_def's routers, the one with the lowest rowid is taken.
    if (!row) throw DatabaseError("the default network has no router to take a model from");
    return row->text(std::size_t{0});
}

void set_rollback_rows_to_committed(Database& db) {
    Transaction t(db);
    // This covers all nineteen families, the switch settings included.
    for (auto family : kFamilies) copy_table(db, member(family, "_pmt"), member(family, "_roll"));
    t.commit();
}

void clear_spanning_tree_tables(Database& db) {
    empty_table(db, "tempstp");
    empty_table(db, "tempvstp");
}

void clear_stp_vlan_tables(Simulation& sim) {
    Transaction t(sim.db);
    for (const TableFamily& f : kTableFamilies) {
        if (!f.has(kSwitchSettings)) continue;
        empty_table(sim.db, member(f.name, "_temp"));
        empty_table(sim.db, member(f.name, "_pmt"));
    }
    t.commit();
    // These PoE values live in the simulation, not in a table, so the transaction does not cover
    // them; they are reset after the commit.
    sim.network.poe_guard_band = 0;
    sim.network.poe_management.clear();
}

}  // namespace trallis
