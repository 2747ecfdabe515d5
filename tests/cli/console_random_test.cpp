// A long seeded run of random keys (with command words mixed in, so that the
// lines reach configuration mode and its verbs): nothing may crash, and after
// every key the prompt is its two parts, "#" stands exactly for
// configuration mode and the caret stands on the typed line.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "support/test_program.h"

namespace trallis {
namespace {

constexpr int kKeys = 100000;

// The last line as a search of the whole text finds it.
std::string_view last_line_by_search(const std::string& text) {
    const std::size_t pos = text.rfind("\r\n");
    return pos == std::string::npos ? std::string_view(text)
                                    : std::string_view(text).substr(pos + 2);
}

TEST(ConsoleRandomKeys, KeepThePromptAndTheModeInStep) {
    test::TestProgram program;
    Simulation& sim = program.sim();
    ASSERT_EQ(open_simulator(sim), "");
    Console console(sim);

    constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789    '\"%_[]{}()-/.?";
    constexpr std::array<std::string_view, 24> kWords = {
        "configure", "conf",   "edit ",     "set ",      "up",        "top",
        "top edit ", "exit",   "quit",      "run ",      "show ",     "interfaces ",
        "ge-0/0/0 ", "unit 0 ", "system ",  "host-name ", "protocols ", "ospf ",
        "commit",    "rollback", "delete",  "yes",       "no",         "version"};
    enum Special {
        kUp, kDown, kBackspace, kCtrlC, kTab, kEnter, kTick,
        kLeft, kRight, kHome, kEnd, kDelete, kPaste, kSpecials
    };

    std::mt19937 gen(20240517);
    std::uniform_int_distribution<int> pick(0, 99);
    int keys_in_configuration_mode = 0;
    for (int n = 0; n < kKeys; ++n) {
        const int r = pick(gen);
        if (r < 8) {
            console.type(kWords[gen() % kWords.size()]);
        } else if (r < 30) {
            switch (static_cast<Special>(gen() % kSpecials)) {
            case kUp: console.key_up(); break;
            case kDown: console.key_down(); break;
            case kBackspace: console.key_press(kKeyBackspace); break;
            case kCtrlC: console.key_press(kKeyCtrlC); break;
            case kTab: console.key_press(kKeyTab); break;
            case kEnter: console.key_press(kKeyEnter); break;
            case kTick: console.progress_tick(); break;
            case kLeft: console.key_left(); break;
            case kRight: console.key_right(); break;
            case kHome: console.key_home(); break;
            case kEnd: console.key_end(); break;
            case kDelete: console.key_delete(); break;
            case kPaste: console.paste(std::string(kWords[gen() % kWords.size()]) + "\t?\r\nx"); break;
            case kSpecials: break;
            }
        } else {
            console.key_press(kChars[gen() % kChars.size()]);
        }
        ASSERT_EQ(sim.prompt.cli_prompt, sim.prompt.prompt_user_host + sim.prompt.prompt_char)
            << "key " << n;
        ASSERT_EQ(sim.prompt.prompt_char == "#", !sim.prompt.edit_banner.empty()) << "key " << n;
        ASSERT_GE(console.caret(), typed_line_start(sim)) << "key " << n;
        ASSERT_LE(console.caret(), console.text().size()) << "key " << n;
        if (sim.prompt.prompt_char == "#") ++keys_in_configuration_mode;
        if (n % 1000 == 0) {
            ASSERT_EQ(sim.console.last_line(), last_line_by_search(console.text())) << "key " << n;
        }
    }
    // The run went through both modes and ran many lines.
    EXPECT_GT(keys_in_configuration_mode, kKeys / 100);
    EXPECT_LT(keys_in_configuration_mode, kKeys - kKeys / 100);
    EXPECT_GT(sim.history.hist_cmds.size(), 1000u);
    std::cout << sim.history.hist_cmds.size() << " lines, " << keys_in_configuration_mode << " keys in configuration mode\n";
}

}  // namespace
}  // namespace trallis
