// Shared pieces of the configuration store tests: a simulation opened on the
// default lab, table contents as text, and rows that tell the members apart.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/text_file.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "store/table_families.h"

namespace trallis::test {

// The store as the simulator window leaves it when it opens on the default
// lab, in configuration mode at the top level.
inline void open_default_lab(Simulation& sim) {
    Database& db = sim.db;
    if (!copy_to_working_files(sim, sim.file("jconfig_def.jcf")))
        throw std::runtime_error("no default configuration text");
    if (!write_text(sim.file("config_stmt.txt"), ""))
        throw std::runtime_error("cannot write config_stmt.txt");
    copy_table(db, "dev_names_def", "dev_names");
    empty_table(db, "hostnames");
    copy_table(db, "interface_details_def", "interface_details_temp");
    copy_table(db, "interface_details_def", "interface_details_pmt");
    clear_configuration_tables(db);
    copy_table(db, "Device_def", "Device");
    sim.network.dev_list = {};
    std::size_t i = 0;
    for (const DbRow& r : db.query("SELECT dev_name FROM dev_names ORDER BY rowid")) {
        sim.network.dev_list[i][0] = r.text(std::size_t{0});
        sim.network.dev_list[i][1] = r.text(std::size_t{0});
        ++i;
    }
    sim.device.cur_devname = sim.network.dev_list[0][0];
    sim.device.cur_hostname = sim.network.dev_list[0][1];
    sim.device.dev_type = DeviceKind::Router;
    sim.device.dev_model = "M10i";
    sim.prompt.prompt_user_host = "user@" + sim.device.cur_hostname;
    sim.prompt.prompt_char = "#";
    sim.prompt.cli_mode = CliMode::Configuration;
    sim.prompt.edit_banner = "[edit]";
    sim.prompt.rebuild_prompt();
    sim.config.config_changed = false;
    sim.config.committed_once = false;
    sim.config.config_loaded = false;
}

// Every row of a table as one text line per row ("a|b|c"), in table order.
inline std::vector<std::string> table_rows(Database& db, const std::string& table) {
    std::vector<std::string> out;
    for (const DbRow& r : db.query("SELECT * FROM " + table + " ORDER BY rowid")) {
        std::string line;
        for (std::size_t c = 0; c < r.values.size(); ++c) {
            if (c) line += "|";
            line += r.text(c);
        }
        out.push_back(line);
    }
    return out;
}

// The rows of several tables at once, to compare before and after.
inline std::map<std::string, std::vector<std::string>> snapshot(Database& db,
                                                                const std::vector<std::string>& tables) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& t : tables) out[t] = table_rows(db, t);
    return out;
}

// Inserts one row into a table whose every value carries `tag`: text columns
// get tag-prefixed text, number columns the number `n`.
inline void insert_tagged_row(Database& db, const std::string& table, const std::string& tag,
                              std::int64_t n) {
    std::string cols, marks;
    std::vector<DbValue> args;
    for (const DbRow& c :
         db.query("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", table)) {
        if (!cols.empty()) {
            cols += ",";
            marks += ",";
        }
        cols += "\"" + c.text(std::size_t{0}) + "\"";
        marks += "?";
        if (c.text(std::size_t{1}) == "TEXT")
            args.emplace_back(tag + "-" + c.text(std::size_t{0}));
        else
            args.emplace_back(n);
    }
    db.run_values("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")", args);
}

}  // namespace trallis::test
