// The named destinations of the manuals' root nodes: a section of the lab
// manual, a chapter of the networking manual. Titles are compared exactly;
// any other title gives the empty destination.
#pragma once

#include <string>
#include <string_view>

namespace trallis {

[[nodiscard]] std::string lab_section_destination(std::string_view title);
[[nodiscard]] std::string manual_destination(std::string_view title);

// The manuals, relative to the program folder.
inline constexpr std::string_view kLabManualFile = "labs/Juniper-lab-manual.pdf";
inline constexpr std::string_view kNetworkingManualFile = "labs/Basic-Networking-Lab-Manual.pdf";
// Their index files in the program folder.
inline constexpr std::string_view kLabManualIndex = "labs-sim.txt";
inline constexpr std::string_view kLabLoadIndex = "loadlabs.txt";
inline constexpr std::string_view kNetworkingManualIndex = "lab_basic_network.txt";

}  // namespace trallis
