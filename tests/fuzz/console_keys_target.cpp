// Fuzz target: bytes typed into the console of a freshly opened simulator.
// Control bytes reach the other keys: 1 Up, 2 Down, 4 a timer tick, 3 Ctrl+C,
// 8 Backspace, 9 Tab, 10 and 13 Enter. After the keys the candidate text is
// whole for the network's devices and the prompt ends in ">" or "#".
#include <cstdint>
#include <string>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "store/config_text_shape.h"

using namespace trallis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Simulation& sim = fuzz::program().sim();
    close_simulator(sim);
    fuzz::require(open_simulator(sim).empty(), "the opening failed");
    Console console(sim);
    console.key_press(kKeyEnter);
    for (std::size_t i = 0; i < size && i < 4096; ++i) {
        const char c = static_cast<char>(data[i]);
        switch (c) {
            case 1: console.key_up(); break;
            case 2: console.key_down(); break;
            case 4: console.progress_tick(); break;
            case 10: console.key_press(kKeyEnter); break;
            default: console.key_press(c);
        }
    }
    std::vector<std::string> devices;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        devices.push_back(row.text(std::size_t{0}));
    fuzz::require(config_text_fault(read_lines(sim.file("jconfig_tmp.jcf")), devices).empty(),
                  "the candidate text lost its shape");
    const std::string& prompt = sim.cli_prompt;
    fuzz::require(!prompt.empty() && (prompt.back() == '>' || prompt.back() == '#'),
                  "prompt " + prompt);
    return 0;
}
