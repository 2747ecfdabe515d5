// The handlers that accepted statements reach through the statement dispatch.
//
// The dispatch rows (which words select a row, which handlers it calls with
// which words) belong to the console's statement dispatch; the subsystems
// that do the work register their handlers here under the handler's id, so
// the dispatch names no function of theirs. Start-up refuses to run when a
// dispatch row calls a handler that nobody registered.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trallis {

struct Simulation;

// The handlers a dispatch row may call, one per statement writer.
enum class StatementHandlerId {
    staticroute_add,
    set_routing_options_bgp_identity,
    set_bgp_group_parameter,
    clear_bgp,
    ip_add,
    int_det_mod,
    add_export_policy,
    add_import_policy,
    add_group_name,
    add_from_match_cond,
    add_to_match_cond,
    add_then_action,
    insert_area_number,
    insert_ospf_interfaces,
    insert_ospf_neighbors,
    CreateStubArea,
    CreateVirtualLink,
    ping,
    traceroute,
    telnet,
    set_vlan_parameter,
    set_vlan_interface_member,
    set_vlan_unit_address,
    set_poe_parameter,
    set_stp_parameter,
    set_vstp_vlan_parameter,
    config_modify_exception_cmds,
    show_cmd,
};

inline constexpr std::size_t kStatementHandlerCount =
    static_cast<std::size_t>(StatementHandlerId::show_cmd) + 1;

// Every id, in the order of the enumeration.
std::array<StatementHandlerId, kStatementHandlerCount> all_statement_handler_ids();

// The handler's name as messages and tests spell it: the id's own name.
std::string_view statement_handler_name(StatementHandlerId id);

// A dispatch row's handler: gets the simulation and the texts the row passes
// (taken from cmd_words); returns false to refuse the statement, its message
// left in sim.statement.cmd_output.
using StatementHandler =
    std::function<bool(Simulation& sim, const std::vector<std::string>& args)>;

class StatementHandlers {
public:
    // Registers `handler` under `id`, replacing an earlier one of that id.
    void add(StatementHandlerId id, StatementHandler handler);
    // The handler registered under `id`; nullptr when there is none.
    [[nodiscard]] const StatementHandler* find(StatementHandlerId id) const;

    // Whether the subsystems have registered into this table yet.
    [[nodiscard]] bool installed() const { return installed_; }
    void mark_installed() { installed_ = true; }

private:
    std::array<StatementHandler, kStatementHandlerCount> handlers_;
    bool installed_ = false;
};

}  // namespace trallis
