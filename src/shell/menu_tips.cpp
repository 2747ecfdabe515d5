/*
 * Looks up a status-bar tip for a main-window menu caption in one fixed table of nine caption and
 * tip pairs, compared as exact strings.
 */
#include "shell/menu_tips.h"

#include <array>
#include <utility>

namespace trallis::shell {

std::string menu_help_text(const std::string& caption) {
    // Captions keep their "&" marks at the access-key letter, so "&Exit" would not match "E&xit";
    // the table is a static constant, built once rather than on each call.
    static constexpr std::array<std::pair<const char*, const char*>, 9> kTips{{
        {"&Router Simulator",
         "Opens Router Simulator window, where in you can practice commands using a single "
         "router interface. Useful for beginners."},
        {"&Network Simulator",
         "Opens a Network Simulator window, which may consist of a network of routers and "
         "switches. Several labs are also available."},
        {"E&xit", "Exits the application"},
        {"Open Network Designer",
         "Opens Network Designer window wherein you can design your own network consisting of "
         "routers,switches, and work stations."},
        {"Networking Essentials",
         "Opens networking essentials manual. It consists of important information useful for "
         "beginners."},
        {"Lab Exercises",
         "Opens Lab Manual. You will find several pre-defined labs for hands-on practice."},
        {"&Contents", "Contents"},
        {"&Disclaimer", "Disclaimer"},
        {"&About", "Displays the about window"},
    }};
    // Linear scan over the nine entries; a caption that matches none gives the empty string.
    for (const auto& [entry, tip] : kTips)
        if (caption == entry) return tip;
    return {};
}

}  // namespace trallis::shell
