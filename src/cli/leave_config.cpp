/*
 * Handles exit and quit in configuration mode. One word climbs one banner level, or leaves for
 * operational mode at the "[edit]" banner. A second word that begins "configuration-mode" leaves
 * from any level.
 */
#include "cli/leave_config.h"

#include <string_view>

#include "cli/config_navigation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

void leave_configuration_mode(Simulation& sim) {
    sim.prompt.enter_mode(CliMode::Operational);
    // Only the warning is written here; with no uncommitted change cmd_output is not touched.
    if (sim.config.config_changed)
        sim.statement.cmd_output =
            "The configuration has been changed but not committed\r\nExiting Configuration Mode";
}

}  // namespace

void exit_quit_check(Simulation& sim, const std::string& cmd_typed) {
    const auto words = words_of(cmd_typed);
    if (words.size() <= 1) {
        if (sim.prompt.edit_banner != "[edit]")
            sim.prompt.edit_banner = exit_findbanner(sim, sim.prompt.edit_banner);
        else
            leave_configuration_mode(sim);
        return;
    }
    // "configuration-mode" or any beginning of it, in that letter case.
    if (words.size() == 2 && std::string_view("configuration-mode").starts_with(words[1])) {
        leave_configuration_mode(sim);
        return;
    }
    // Three or more words, or a second word that is not a beginning of "configuration-mode",
    // change neither mode nor banner.
    sim.statement.cmd_output = "Command Not Found";
}

}  // namespace trallis
