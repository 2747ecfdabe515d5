// Fuzz target: a configuration text loaded by each of its loaders (Load
// Config and Open Exported File beside a good dump of the default lab's three
// devices, then `load override`). A refused load leaves every table and
// working text as it was; an accepted one leaves a whole candidate text.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/text_file.h"
#include "store/config_text_shape.h"
#include "store/load_save.h"

using namespace trallis;

namespace {

void check_whole(Simulation& sim) {
    std::vector<std::string> devices;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        devices.push_back(row.text(std::size_t{0}));
    fuzz::require(config_text_fault(read_lines(sim.file("jconfig_tmp.jcf")), devices).empty(),
                  "a loaded text that is not whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Simulation& sim = fuzz::program().sim();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto folder = sim.file("user");
    fuzz::require(write_text(folder / "f.jcf", text).ok(), "text written");
    // The same dump for every input; no load writes it.
    static const bool dump_written = copy_text_file(TRALLIS_FUZZ_DUMP, folder / "f.tbl").ok();
    fuzz::require(dump_written, "dump written");
    fuzz::require(write_text(sim.file("f.jcf"), text).ok(), "text written");
    // The network as the last load left it: read again only after a load
    // that was accepted.
    auto network = fuzz::network_digest(sim);
    for (auto source : {NetworkSource::saved_config, NetworkSource::designer_export}) {
        const ActionResult r = load_network(sim, folder / "f.jcf", source);
        if (r.message.empty()) {
            check_whole(sim);
            network = fuzz::network_digest(sim);
        } else {
            fuzz::require(fuzz::network_digest(sim) == network, "a refused load changed the network");
        }
    }
    sim.prompt.edit_banner = "[edit]";
    load_check(sim, "load override f");
    if (sim.statement.cmd_output == "load complete")
        check_whole(sim);
    else
        fuzz::require(fuzz::network_digest(sim) == network, "a refused load override changed the network");
    sim.statement.cmd_output.clear();
    return 0;
}
