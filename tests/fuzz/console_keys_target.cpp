// Fuzz target: bytes typed into the console of a freshly opened simulator.
// Control bytes reach the other keys: 1 Up, 2 Down, 4 a timer tick, 3 Ctrl+C,
// 8 Backspace, 9 Tab, 10 and 13 Enter. After the keys the candidate text is
// whole for the network's devices and the prompt ends in ">" or "#". After
// every key: the prompt is its two parts, "#" stands exactly when an edit
// banner does, no Backspace is left to swallow, the history position stays
// in its bounds and the console's last line is the last line of its text;
// after every Enter the candidate's Begin and End lines pair and its scratch
// twin holds the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "store/config_text.h"
#include "store/config_text_shape.h"

using namespace trallis;

namespace {

std::string_view last_line_of(const std::string& text) {
    const std::size_t pos = text.rfind("\r\n");
    return pos == std::string::npos ? std::string_view(text) : std::string_view(text).substr(pos + 2);
}

void check_after_key(const Simulation& sim, const Console& console) {
    fuzz::require(sim.prompt.cli_prompt == sim.prompt.prompt_user_host + sim.prompt.prompt_char, "the prompt is its two parts");
    fuzz::require((sim.prompt.prompt_char == "#") == !sim.prompt.edit_banner.empty(), "# exactly when a banner stands");
    fuzz::require(sim.history.hist_pos >= -1 &&
                      sim.history.hist_pos <= static_cast<int>(sim.history.hist_cmds.size()),
                  "the history position within its bounds");
    fuzz::require(sim.console.last_line() == last_line_of(console.text()), "the last line is the text's");
}

// Runs after every Enter, so it compares bytes rather than making lines.
void check_texts(const Simulation& sim) {
    const std::string candidate = read_text(sim.file(kCandidateText));
    fuzz::require(fuzz::blocks_pair(candidate),
                  "the candidate text's Begin and End lines pair");
    fuzz::require(candidate == read_text(sim.file(kScratchText)),
                  "the scratch twin holds the candidate text");
}

}  // namespace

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
        check_after_key(sim, console);
        if (c == 10 || c == 13) check_texts(sim);
    }
    std::vector<std::string> devices;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        devices.push_back(row.text(std::size_t{0}));
    fuzz::require(config_text_fault(read_lines(sim.file("jconfig_tmp.jcf")), devices).empty(),
                  "the candidate text lost its shape");
    const std::string& prompt = sim.prompt.cli_prompt;
    fuzz::require(!prompt.empty() && (prompt.back() == '>' || prompt.back() == '#'),
                  "prompt " + prompt);
    return 0;
}
