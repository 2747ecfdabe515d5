#include "simulation/statement_handlers.h"

#include <utility>

namespace trallis {

namespace {

std::size_t slot(StatementHandlerId id) { return static_cast<std::size_t>(id); }

// The names in the order of the enumeration.
constexpr std::array<std::string_view, kStatementHandlerCount> kNames = {
    "staticroute_add",
    "set_routing_options_bgp_identity",
    "set_bgp_group_parameter",
    "clear_bgp",
    "ip_add",
    "int_det_mod",
    "add_export_policy",
    "add_import_policy",
    "add_group_name",
    "add_from_match_cond",
    "add_to_match_cond",
    "add_then_action",
    "insert_area_number",
    "insert_ospf_interfaces",
    "insert_ospf_neighbors",
    "CreateStubArea",
    "CreateVirtualLink",
    "ping",
    "traceroute",
    "telnet",
    "set_vlan_parameter",
    "set_vlan_interface_member",
    "set_vlan_unit_address",
    "set_poe_parameter",
    "set_stp_parameter",
    "set_vstp_vlan_parameter",
    "config_modify_exception_cmds",
    "show_cmd",
};

constexpr bool every_name_given() {
    for (std::string_view name : kNames)
        if (name.empty()) return false;
    return true;
}
static_assert(every_name_given(), "a statement handler id without its name");

}  // namespace

std::array<StatementHandlerId, kStatementHandlerCount> all_statement_handler_ids() {
    std::array<StatementHandlerId, kStatementHandlerCount> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<StatementHandlerId>(i);
    return ids;
}

std::string_view statement_handler_name(StatementHandlerId id) { return kNames.at(slot(id)); }

void StatementHandlers::add(StatementHandlerId id, StatementHandler handler) {
    handlers_.at(slot(id)) = std::move(handler);
}

const StatementHandler* StatementHandlers::find(StatementHandlerId id) const {
    const StatementHandler& handler = handlers_.at(slot(id));
    return handler ? &handler : nullptr;
}

}  // namespace trallis
