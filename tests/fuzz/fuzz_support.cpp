#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "cli/simulator_session.h"
#include "platform/text_file.h"

namespace trallis::fuzz {

test::TestProgram& program() {
    static test::TestProgram* p = [] {
        auto* made = new test::TestProgram();
        require(open_simulator(made->sim()).empty(), "the opening failed");
        return made;
    }();
    return *p;
}

std::map<std::string, std::vector<std::string>> network_state(Simulation& sim) {
    std::map<std::string, std::vector<std::string>> out;
    for (const DbRow& t : sim.db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'commands%' ORDER BY name")) {
        const std::string table = t.text(std::size_t{0});
        auto& rows = out[table];
        for (const DbRow& r : sim.db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            std::string line;
            for (std::size_t c = 0; c < r.values.size(); ++c) line += r.text(c) + "|";
            rows.push_back(line);
        }
    }
    for (const char* f : {"jconfig_pmt.jcf", "jconfig_tmp.jcf", "jconfig_tmp1.jcf"})
        out[f] = {read_text(sim.file(f))};
    return out;
}

void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace trallis::fuzz
