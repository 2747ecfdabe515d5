/*
 * Maps the manuals' root-node titles to named destinations through two fixed tables, and writes
 * and reads the plain-text destination tables that give each name a page and a height.
 * destination_table_lines and read_destination_table share one format: the writer turns the
 * 0-based page into a 1-based one and rounds top to whole points, and the reader undoes the page
 * shift and skips any line that does not fit. find_destination then searches the table that was
 * read.
 */
#include "shell/manual_destinations.h"

#include <array>
#include <cmath>
#include <span>
#include <sstream>
#include <utility>

namespace trallis {

namespace {

// A title as the index lists it and its named destination in the PDF.
using TitleDestination = std::pair<std::string_view, std::string_view>;

// Titles must equal the index files' "sectionname" values exactly, letter case included.
constexpr auto kLabSections = std::to_array<TitleDestination>({
    {"Router Fundamental Labs", "RFMain"},
    {"Static Routing Labs", "SRMain"},
    {"Policies Configuration Labs", "PCMain"},
    {"RIP Configuration Labs", "RIPMain"},
    {"Dynamic Routing Labs", "DRMain"},
    {"Show Commands lab", "ShowMain"},
    {"OSPF Labs", "OSPFMain"},
    {"BGP Configuration Labs", "BGPMain"},
    {"Basic Switch Labs", "BasicMain"},
    {"Lab Exercises on VLAN", "VLANMain"},
    {"Lab Exercises on Spanning tree protocol and VSTP", "STPMain"},
    {"Lab Exercises on PoE", "POEMain"},
});

constexpr auto kManualChapters = std::to_array<TitleDestination>({
    {"Introduction", "Introduction"},
    {"Numbering Systems and Conversion", "NumberingSystemsandConversion"},
    {"IPV4Addressing", "ipv4addressing"},
    {"Subnetting", "subnetting"},
    {"DHCP (Dynamic Host Configuration Protocol)", "DHCP"},
    {"DOS Utilities for Troubleshooting Network problems", "DOS"},
    {"Frequently used TCP/IP Protocols", "Frequently"},
    {"Connectors and Cabling", "Connectors"},
    {"Appendix", "Appendix"},
    {"Additional Resources", "AdditionalResources"},
});

// Linear scan, first match wins; no key is empty, so an empty title also gives the empty
// destination.
std::string look_up(std::span<const TitleDestination> table, std::string_view title) {
    for (const auto& [key, destination] : table)
        if (key == title) return std::string(destination);
    return {};
}

}  // namespace

std::string lab_section_destination(std::string_view title) { return look_up(kLabSections, title); }

std::string manual_destination(std::string_view title) { return look_up(kManualChapters, title); }

std::filesystem::path destination_table_file(const std::filesystem::path& pdf) {
    // The path is copied because replace_extension changes its object:
    // "labs/Juniper-lab-manual.pdf" gives "labs/Juniper-lab-manual.destinations", and a path
    // without an extension gets one added.
    return std::filesystem::path(pdf).replace_extension(".destinations");
}

std::vector<std::string> destination_table_lines(const std::vector<DestinationPlace>& places) {
    std::vector<std::string> lines;
    for (const DestinationPlace& p : places) {
        // Whole points: finer than a line of text, and no decimal mark.
        lines.push_back(p.name + " " + std::to_string(p.page + 1) + " " +
                        std::to_string(std::lround(p.top)));
    }
    return lines;
}

std::vector<DestinationPlace> read_destination_table(const std::vector<std::string>& lines) {
    std::vector<DestinationPlace> table;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        DestinationPlace p;
        std::string rest;
        // Exactly three tokens are required: "SR1 3 124 x", "SR1 3" and "SR1 0 10" are all
        // skipped, while a fractional top such as "12.5" is accepted.
        if (!(in >> p.name >> p.page >> p.top) || (in >> rest) || p.page < 1 || p.top < 0) continue;
        // The table keeps pages counted from 0, as DestinationPlace documents.
        p.page -= 1;
        table.push_back(p);
    }
    return table;
}

std::optional<DestinationPlace> find_destination(const std::vector<DestinationPlace>& table,
                                                 std::string_view name) {
    // The title lookups give "" for unknown titles, so this check turns an unknown title straight
    // into no place.
    if (name.empty()) return std::nullopt;
    for (const DestinationPlace& p : table)
        if (p.name == name) return p;
    return std::nullopt;
}

}  // namespace trallis
