// The table dump reader (.tbl) fed any bytes as a dump file, loaded as a
// saved network is.
//
// A refused dump leaves every table as it was. An accepted one changes the
// tables to what a dump of them reads back as: the dump that the program
// writes of the loaded tables is itself accepted, and loading it changes
// nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "simulation/simulation.h"
#include "store/table_dump.h"
#include "support/saved_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::fuzz;
    test::TestProgram& p = program();
    Simulation& sim = p.sim();
    const auto file = p.folder() / "fuzz_input.tbl";
    write_input(file, as_text(data, size));

    // A load adds the dump's description to the network's; start each input
    // without one, so that it cannot grow from input to input.
    sim.network.net_description.clear();
    const std::uint64_t before = table_digest(p.db());
    if (test::load_saved_dump(sim, file).refused()) {
        require(table_digest(p.db()) == before, "a refused dump leaves every table as it was");
        return 0;
    }
    const auto again = p.folder() / "fuzz_again.tbl";
    require(save_tables(sim, again).ok(), "the loaded tables are written");
    const std::uint64_t loaded = table_digest(p.db());
    sim.network.net_description.clear();
    require(!test::load_saved_dump(sim, again).refused(), "a dump the program wrote is accepted");
    require(table_digest(p.db()) == loaded, "loading the written dump changes no table");
    return 0;
}
