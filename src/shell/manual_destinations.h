// The named destinations of the manuals' root nodes: a section of the lab
// manual, a chapter of the networking manual. Titles are compared exactly;
// any other title gives the empty destination.
//
// Where a destination lies: beside each manual X.pdf the build writes its
// destination table X.destinations, one line per named destination:
//   NAME PAGE TOP
// the page counted from 1, TOP the whole points from the page's top edge
// down to the destination. The viewers look names up there, since the PDF module
// they show the manual with cannot resolve a named destination itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trallis {

[[nodiscard]] std::string lab_section_destination(std::string_view title);
[[nodiscard]] std::string manual_destination(std::string_view title);

// A named destination's place: `page` counted from 0, `top` in points.
struct DestinationPlace {
    std::string name;
    int page = 0;
    double top = 0;
    friend bool operator==(const DestinationPlace&, const DestinationPlace&) = default;
};

// The destination table of a manual: X.pdf gives X.destinations.
[[nodiscard]] std::filesystem::path destination_table_file(const std::filesystem::path& pdf);
// The table's lines, in the order given.
[[nodiscard]] std::vector<std::string> destination_table_lines(
    const std::vector<DestinationPlace>& places);
// The places of a table's lines; a malformed line is passed over.
[[nodiscard]] std::vector<DestinationPlace> read_destination_table(
    const std::vector<std::string>& lines);
// The place of a name (compared exactly); none for an empty or unknown name.
[[nodiscard]] std::optional<DestinationPlace> find_destination(
    const std::vector<DestinationPlace>& table, std::string_view name);

// The manuals, relative to the program folder.
inline constexpr std::string_view kLabManualFile = "labs/Juniper-lab-manual.pdf";
inline constexpr std::string_view kNetworkingManualFile = "labs/Basic-Networking-Lab-Manual.pdf";
// Their index files in the program folder.
inline constexpr std::string_view kLabManualIndex = "labs-sim.txt";
inline constexpr std::string_view kLabLoadIndex = "loadlabs.txt";
inline constexpr std::string_view kNetworkingManualIndex = "lab_basic_network.txt";

}  // namespace trallis
