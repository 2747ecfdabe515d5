#include "routing/rule_search.h"

namespace trallis {

namespace {

// RIP: the near interface is in a RIP group and its own device's import
// policies accept, and the far interface's group exports.
HopRule rip_rule(const SearchTables& t) {
    return {[&t](const InterfaceRow& near) {
                return !near.interface_group.empty() &&
                       import_check(t.rip, near.dev_num, near.interface_name) &&
                       export_check(t.rip, t.network, near.next_interface_ip, near.next_dev);
            },
            {}};
}

// OSPF: both ends of every link in one area; at every reached device, the
// packet goes on only where the transit rule lets it.
HopRule ospf_rule(const SearchTables& t) {
    return {[&t](const InterfaceRow& near) {
                return ospf_cond_check(t.network, t.ospf, near.interface_ip, near.next_interface_ip,
                                       near.interface_name, near.next_interface_name);
            },
            [&t](const InterfaceRow& hop_row, const InterfaceRow& other) {
                return ospf_area_cond_check(t.network, t.ospf, hop_row.next_interface_ip,
                                            other.interface_ip, hop_row.next_interface_name,
                                            other.interface_name);
            }};
}

}  // namespace

SearchTables SearchTables::load(Database& db) {
    return {CommittedNetwork::load(db), RipPolicyTables::load(db), OspfAreaTables::load(db)};
}

std::optional<Path> path_find_dynamic(const SearchTables& tables, std::string_view from_device,
                                      std::string_view destination) {
    SearchOptions options;
    options.enabled_starts_only = true;
    // The start's mark is compared exactly: it chooses the rule for every hop
    // of its paths, whatever the later interfaces are marked.
    options.rule_of_start = [&tables](const InterfaceRow& start) {
        if (start.interface_protocol == "r") return rip_rule(tables);
        if (start.interface_protocol == "o") return ospf_rule(tables);
        return HopRule{};
    };
    return search_path(tables.network, from_device, destination, options);
}

}  // namespace trallis
