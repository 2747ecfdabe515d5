// Fuzz target: a table dump loaded by Load Config beside a whole text of the
// default lab's three devices. A refused load leaves every table and working
// text as it was; an accepted one leaves a whole candidate text.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/text_file.h"
#include "store/config_text_shape.h"
#include "store/load_save.h"

using namespace trallis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Simulation& sim = fuzz::program().sim();
    const auto folder = sim.file("config");
    // The same text for every input; no load writes it.
    static const bool text_written =
        copy_text_file(sim.file("jconfig_def.jcf"), folder / "f.jcf").ok();
    fuzz::require(text_written, "text written");
    fuzz::require(
        write_text(folder / "f.tbl", std::string(reinterpret_cast<const char*>(data), size)).ok(),
        "dump written");
    const auto before = fuzz::network_digest(sim);
    const ActionResult r = load_network(sim, folder / "f.jcf", NetworkSource::saved_config);
    if (!r.message.empty()) {
        fuzz::require(fuzz::network_digest(sim) == before, "a refused load changed the network: " + r.reason);
        return 0;
    }
    std::vector<std::string> devices;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        devices.push_back(row.text(std::size_t{0}));
    fuzz::require(config_text_fault(read_lines(sim.file("jconfig_tmp.jcf")), devices).empty(),
                  "a loaded text that is not whole");
    return 0;
}
