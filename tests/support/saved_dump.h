// Loads a table dump the way Load Config loads a saved network: a text with
// one device block for each device the dump names is written beside it, so
// that the dump goes through the whole load, all or nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "simulation/action_result.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "store/table_dump.h"

namespace trallis::test {

inline ActionResult load_saved_dump(Simulation& sim, const std::filesystem::path& tbl) {
    std::vector<std::string> lines;
    if (Outcome<TableDump> dump = read_table_dump(sim.db, tbl))
        for (const std::string& name : dump_device_names(*dump))
            for (const std::string& line :
                 {"Begin " + name, std::string("     Begin system"), "          hostname = " + name,
                  std::string("     End"), std::string("End")})
                lines.push_back(line);
    const std::filesystem::path text = std::filesystem::path(tbl).replace_extension(".jcf");
    if (!write_lines(text, lines)) return {"", "cannot write " + text.string()};
    return load_network(sim, text, NetworkSource::saved_config);
}

}  // namespace trallis::test
