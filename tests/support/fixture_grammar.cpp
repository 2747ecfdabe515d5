/*
 * Test set-ups that replace the shipped grammar rows with a fixture's and put a simulation on one
 * device of the default lab. load_fixture_grammar parses the text first and throws on its first
 * error before any row is deleted. open_device fills tables from their defaults only when
 * dev_names is empty, so rows a test wrote before are kept.
 */
#include "support/fixture_grammar.h"

#include <stdexcept>

#include "database_builder.h"
#include "platform/text_file.h"
#include "store/table_families.h"

namespace trallis::test {

void load_fixture_grammar(Database& db, const std::string& text) {
    mkdb::GrammarBuilder g;
    g.add_text("fixture", text);
    if (!g.errors().empty()) throw std::runtime_error(g.errors().front().text());
    Transaction t(db);
    // The ten command tables are emptied and refilled inside one transaction, committed only after
    // the insert.
    for (int k = 1; k <= 10; ++k) db.run("DELETE FROM commands" + std::to_string(k));
    mkdb::insert_grammar_rows(db, g);
    t.commit();
}

void open_device(Simulation& sim, const std::string& device, DeviceKind kind,
                 const std::string& model, CliMode mode) {
    // The default lab's devices and interfaces, as the simulator's opening sets them.
    if (!sim.db.query_one("SELECT 1 FROM dev_names")) {
        copy_table(sim.db, "dev_names_def", "dev_names");
        copy_table(sim.db, "interface_details_def", "interface_details_temp");
        copy_table(sim.db, "interface_details_def", "interface_details_pmt");
    }
    // Every row of dev_list is cleared first, so rows past the devices of dev_names keep no
    // earlier names.
    for (auto& row : sim.network.dev_list) row = {};
    std::size_t i = 0;
    for (const DbRow& r : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid")) {
        // dev_list has a fixed number of rows; devices beyond it are left out.
        if (i >= sim.network.dev_list.size()) break;
        sim.network.dev_list[i][0] = sim.network.dev_list[i][1] = r.text(std::size_t{0});
        ++i;
    }
    sim.device.cur_devname = sim.device.cur_hostname = device;
    sim.device.dev_type = kind;
    sim.device.dev_model = model;
    sim.prompt.cli_mode = mode;
    // Each of the three working texts starts as a copy of jconfig_def.jcf; a failed copy throws
    // with that file's name.
    for (const char* f : {"jconfig_pmt.jcf", "jconfig_tmp.jcf", "jconfig_tmp1.jcf"})
        if (!copy_text_file(sim.file("jconfig_def.jcf"), sim.file(f)))
            throw std::runtime_error(std::string("cannot write ") + f);
}

}  // namespace trallis::test
