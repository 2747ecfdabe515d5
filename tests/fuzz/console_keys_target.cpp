// Fuzz target: bytes typed into the console of a freshly opened simulator.
// Control bytes reach the other keys: 1 Up, 2 Down, 4 a timer tick, 3 Ctrl+C,
// 8 Backspace, 9 Tab, 10 and 13 Enter, 5 Left, 6 Right, 7 Home, 11 End,
// 12 Delete; 14 and the byte after it a click that many characters before
// the end of the text; 15, a length byte and that many bytes a paste of
// them. After the keys the candidate text is whole for the network's
// devices and the prompt ends in ">" or "#". After every key: the prompt is
// its two parts, "#" stands exactly when an edit banner does, the history
// position stays in its bounds, the console's last line is the last line of
// its text, and the caret lies in the text and not before the typed line;
// after every Enter (a pasted one too) the candidate's Begin and End lines
// pair and its scratch twin holds the same text.
#include <algorithm>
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
    fuzz::require(typed_line_start(sim) <= console.text().size() &&
                      console.caret() >= typed_line_start(sim) &&
                      console.caret() <= console.text().size(),
                  "the caret on the typed line");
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
    const std::size_t end = std::min<std::size_t>(size, 4096);
    for (std::size_t i = 0; i < end; ++i) {
        const char c = static_cast<char>(data[i]);
        bool entered = c == 10 || c == 13;
        switch (c) {
            case 1: console.key_up(); break;
            case 2: console.key_down(); break;
            case 4: console.progress_tick(); break;
            case 5: console.key_left(); break;
            case 6: console.key_right(); break;
            case 7: console.key_home(); break;
            case 10: console.key_press(kKeyEnter); break;
            case 11: console.key_end(); break;
            case 12: console.key_delete(); break;
            case 14: {
                const std::size_t back = i + 1 < end ? data[++i] : 0;
                const std::size_t size_now = console.text().size();
                console.click_at(size_now - std::min(back, size_now));
                break;
            }
            case 15: {
                const std::size_t length = i + 1 < end ? data[++i] : 0;
                const std::size_t from = i + 1;
                const std::size_t to = std::min(end, from + length);
                const std::string_view pasted(reinterpret_cast<const char*>(data) + from,
                                              to - from);
                i = to - 1;
                entered = pasted.find_first_of("\r\n") != std::string_view::npos;
                console.paste(pasted);
                break;
            }
            default: console.key_press(c);
        }
        check_after_key(sim, console);
        if (entered) check_texts(sim);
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
