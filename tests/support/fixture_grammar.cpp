#include "support/fixture_grammar.h"

#include <stdexcept>

#include "grammar_source.h"
#include "platform/text_file.h"
#include "store/table_families.h"

namespace trallis::test {

void load_fixture_grammar(Database& db, const std::string& text) {
    mkdb::GrammarBuilder g;
    g.add_text("fixture", text);
    if (!g.errors().empty()) throw std::runtime_error(g.errors().front().text());
    Transaction t(db);
    for (int k = 1; k <= 10; ++k) db.run("DELETE FROM commands" + std::to_string(k));
    for (const mkdb::GrammarRow& r : g.rows()) {
        std::vector<DbValue> v = {r.index,
                                  r.ref,
                                  r.command,
                                  r.command_desc,
                                  std::int64_t{r.nextlevel},
                                  std::int64_t{r.leaf_stmt},
                                  std::int64_t{r.nextcmd_same_hierarchy}};
        for (const auto& var : r.routvar) v.push_back(var);
        std::string sql = "INSERT INTO commands" + std::to_string(r.level) +
                          " (\"index\", ref, command, command_desc, nextlevel, leaf_stmt, "
                          "nextcmd_same_hierarchy, routvar1, routvar2, routvar3, routvar4";
        if (r.level == 1) {
            sql += ", commandmode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
            v.push_back(r.commandmode);
        } else {
            sql += ") VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        }
        db.run_values(sql, v);
    }
    t.commit();
}

void open_device(Simulation& sim, const std::string& device, int kind, const std::string& model,
                 const std::string& mode) {
    // The default lab's devices and interfaces, as the simulator's opening sets them.
    if (!sim.db.query_one("SELECT 1 FROM dev_names")) {
        copy_table(sim.db, "dev_names_def", "dev_names");
        copy_table(sim.db, "interface_details_def", "interface_details_temp");
        copy_table(sim.db, "interface_details_def", "interface_details_pmt");
    }
    for (auto& row : sim.dev_list) row = {};
    std::size_t i = 0;
    for (const DbRow& r : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid")) {
        if (i >= sim.dev_list.size()) break;
        sim.dev_list[i][0] = sim.dev_list[i][1] = r.text(std::size_t{0});
        ++i;
    }
    sim.cur_devname = sim.cur_hostname = device;
    sim.dev_type = static_cast<std::int16_t>(kind);
    sim.dev_model = model;
    sim.cli_mode = mode;
    for (const char* f : {"jconfig_pmt.jcf", "jconfig_tmp.jcf", "jconfig_tmp1.jcf"})
        copy_text_file(sim.file("jconfig_def.jcf"), sim.file(f));
}

}  // namespace trallis::test
