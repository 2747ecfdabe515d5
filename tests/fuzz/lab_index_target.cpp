// The lab and manual index readers fed any bytes, as a section-block index
// and as loadlabs.txt, and the Load Lab button on that loadlabs.txt.
//
// Every topic of the tree gets an answer from the destination and path
// readers; a lab that does not load leaves every table and working text as it
// was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/simulator_session.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/lab_load.h"
#include "simulation/simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::fuzz;
    test::TestProgram& p = program();
    Simulation& sim = p.sim();
    static const bool opened = open_simulator(sim).empty();
    require(opened, "the simulator opens");

    // The same bytes as the index of the labs that load.
    write_input(sim.file("loadlabs.txt"), as_text(data, size));
    const auto lines = read_lines(sim.file("loadlabs.txt"));
    std::string first_title;
    for (const LabSection& section : read_lab_tree(lines)) {
        for (const std::string& title : section.labs) {
            if (first_title.empty()) first_title = title;
            (void)topic_destination(lines, title);
            (void)lab_config_path(lines, title);
        }
    }
    if (first_title.empty()) return 0;

    const std::uint64_t tables = table_digest(p.db());
    const std::string texts = working_texts(p.folder());
    const ActionResult result = load_lab(sim, first_title);
    if (result.refused()) {
        require(table_digest(p.db()) == tables, "a lab that does not load leaves every table as it was");
        require(working_texts(p.folder()) == texts, "a lab that does not load leaves the texts as they were");
    } else {
        require(open_simulator(sim).empty(), "the simulator opens again");
    }
    return 0;
}
