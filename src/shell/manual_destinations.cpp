#include "shell/manual_destinations.h"

#include <array>
#include <utility>

namespace trallis {

namespace {

using DestinationTable = std::array<std::pair<std::string_view, std::string_view>, 12>;

constexpr DestinationTable kLabSections = {{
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
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kManualChapters = {{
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
}};

template <typename Table>
std::string look_up(const Table& table, std::string_view title) {
    for (const auto& [key, destination] : table)
        if (key == title) return std::string(destination);
    return {};
}

}  // namespace

std::string lab_section_destination(std::string_view title) {
    return look_up(kLabSections, title);
}

std::string manual_destination(std::string_view title) {
    return look_up(kManualChapters, title);
}

}  // namespace trallis
