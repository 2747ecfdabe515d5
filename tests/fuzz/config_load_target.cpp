// The configuration loaders fed any bytes: Load Config, Open Exported File,
// a lab's network, and `load override` in configuration mode.
//
// Input: the first byte picks the loader (its value modulo four, in that
// order); the rest is the configuration text (.jcf), up to a line
// "=====tbl=====" after which the table dump (.tbl) follows. Without that
// line the dump is the one of the default network, saved once at the start.
//
// A refused load leaves every table, the working texts and the console state
// as they were. An accepted one makes the loaded text the working text
// (the committed text too for the network loads), with Begin and End lines
// that pair, and leaves the console in operational mode on a network device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/load_save.h"
#include "store/table_dump.h"

namespace trallis::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTableMark = "=====tbl=====\n";
constexpr const char* kOverrideName = "fuzz_override";

enum class Loader { load_config, open_export, lab, load_override };

// The console state that a refused load keeps.
std::string console_state(const Simulation& sim) {
    std::string out = sim.device.cur_devname + "|" + sim.device.cur_hostname + "|" +
                      sim.prompt.cli_prompt + "|" + sim.prompt.edit_banner + "|" +
                      std::string(cli_mode_code(sim.prompt.cli_mode)) + "|" + sim.device.dev_model +
                      "|" + std::to_string(stored_device_kind(sim.device.dev_type)) + "|";
    for (const auto& d : sim.network.dev_list) out += d[0] + "/" + d[1] + ";";
    return out;
}

const fs::path& default_dump() {
    static const fs::path file = [] {
        const fs::path f = program().folder() / "fuzz_default.tbl";
        require(save_tables(program().sim(), f).ok(), "the default network's dump is written");
        return f;
    }();
    return file;
}

// Runs one loader; true when it accepted the files.
bool run_loader(Simulation& sim, Loader loader, const fs::path& text) {
    switch (loader) {
        case Loader::load_config:
            return !load_network(sim, text, NetworkSource::saved_config).refused();
        case Loader::open_export:
            return !load_network(sim, text, NetworkSource::designer_export).refused();
        case Loader::lab: return !load_network(sim, text, NetworkSource::lab).refused();
        case Loader::load_override:
            load_check(sim, std::string("load override ") + kOverrideName);
            return sim.statement.cmd_output == "load complete";
    }
    return false;
}

void check_accepted(const Simulation& sim, Loader loader, const fs::path& text_file) {
    const auto loaded = read_lines(text_file);
    const std::string candidate = read_text(sim.file(kCandidateText));
    require(lines_of(candidate) == loaded, "the loaded text is the candidate text");
    require(read_lines(sim.file(kScratchText)) == loaded, "the loaded text is the scratch twin");
    require(blocks_pair(candidate), "the loaded text's Begin and End lines pair");
    if (loader == Loader::load_override) return;
    require(read_lines(sim.file(kCommittedText)) == loaded, "the loaded text is the committed text");
    require(sim.prompt.cli_prompt == "user@" + sim.device.cur_hostname + ">",
            "operational mode after a load");
    require(!sim.device.cur_devname.empty() && sim.device.cur_devname == sim.network.dev_list[0][0],
            "the first device of the network is active");
}

}  // namespace
}  // namespace trallis::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trallis;
    using namespace trallis::fuzz;
    if (size == 0) return 0;
    test::TestProgram& p = program();
    Simulation& sim = p.sim();
    static const bool opened = open_simulator(sim).empty();
    require(opened, "the simulator opens");
    const fs::path& fallback_dump = default_dump();

    const auto loader = static_cast<Loader>(data[0] % 4);
    const std::string_view rest = as_text(data + 1, size - 1);
    const std::size_t mark = rest.find(kTableMark);
    const std::string_view text = rest.substr(0, mark);

    const fs::path text_file = loader == Loader::load_override
                                   ? p.folder() / (std::string(kOverrideName) + ".jcf")
                                   : p.folder() / "fuzz_input.jcf";
    write_input(text_file, text);
    const fs::path dump_file = tbl_path_for(text_file);
    if (mark == std::string_view::npos) {
        write_input(dump_file, read_text(fallback_dump));
    } else {
        write_input(dump_file, rest.substr(mark + kTableMark.size()));
    }

    // `load override` answers only in configuration mode at the top.
    sim.statement.cmd_output.clear();
    if (loader == Loader::load_override) {
        sim.prompt.edit_banner = "[edit]";
        sim.prompt.prompt_char = "#";
        sim.prompt.cli_mode = CliMode::Configuration;
        sim.prompt.rebuild_prompt();
    }
    const std::uint64_t tables = table_digest(p.db());
    const std::string texts = working_texts(p.folder());
    const std::string console = console_state(sim);

    const bool accepted = run_loader(sim, loader, text_file);
    if (!accepted) {
        require(table_digest(p.db()) == tables, "a refused load leaves every table as it was");
        require(working_texts(p.folder()) == texts, "a refused load leaves the working texts as they were");
        require(console_state(sim) == console, "a refused load leaves the console state as it was");
    } else {
        check_accepted(sim, loader, text_file);
        // The next input starts again from the default network.
        require(open_simulator(sim).empty(), "the simulator opens again");
    }
    if (loader == Loader::load_override) {
        sim.prompt.edit_banner.clear();
        sim.prompt.prompt_char = ">";
        sim.prompt.cli_mode = CliMode::Operational;
        sim.prompt.rebuild_prompt();
    }
    return 0;
}
