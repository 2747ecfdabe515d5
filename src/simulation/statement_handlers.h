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

// The handlers a dispatch row may call, one per statement writer: the one
// list from which the ids and their names are both made, so that an id and
// its name cannot drift apart.
#define TRALLIS_STATEMENT_HANDLERS(X)   \
    X(staticroute_add)                  \
    X(set_routing_options_bgp_identity) \
    X(set_bgp_group_parameter)          \
    X(clear_bgp)                        \
    X(ip_add)                           \
    X(int_det_mod)                      \
    X(add_export_policy)                \
    X(add_import_policy)                \
    X(add_group_name)                   \
    X(add_from_match_cond)              \
    X(add_to_match_cond)                \
    X(add_then_action)                  \
    X(insert_area_number)               \
    X(insert_ospf_interfaces)           \
    X(insert_ospf_neighbors)            \
    X(CreateStubArea)                   \
    X(CreateVirtualLink)                \
    X(ping)                             \
    X(traceroute)                       \
    X(telnet)                           \
    X(set_vlan_parameter)               \
    X(set_vlan_interface_member)        \
    X(set_vlan_unit_address)            \
    X(set_poe_parameter)                \
    X(set_stp_parameter)                \
    X(set_vstp_vlan_parameter)          \
    X(config_modify_exception_cmds)     \
    X(show_cmd)                         \
    /* end of the list */

#define TRALLIS_HANDLER_ID(name) name,
enum class StatementHandlerId { TRALLIS_STATEMENT_HANDLERS(TRALLIS_HANDLER_ID) };
#undef TRALLIS_HANDLER_ID

// One row of the handler table: an id and its name as messages and tests
// spell it (the id's own name).
struct StatementHandlerRow {
    StatementHandlerId id;
    std::string_view name;
};

#define TRALLIS_HANDLER_ROW(name) StatementHandlerRow{StatementHandlerId::name, #name},
inline constexpr std::array kStatementHandlerRows = {
    TRALLIS_STATEMENT_HANDLERS(TRALLIS_HANDLER_ROW)};
#undef TRALLIS_HANDLER_ROW
#undef TRALLIS_STATEMENT_HANDLERS

inline constexpr std::size_t kStatementHandlerCount = kStatementHandlerRows.size();

// Row i holds id i: the table covers every id once, in the enumeration's order.
constexpr bool statement_handler_rows_in_order() {
    for (std::size_t i = 0; i < kStatementHandlerRows.size(); ++i)
        if (static_cast<std::size_t>(kStatementHandlerRows[i].id) != i ||
            kStatementHandlerRows[i].name.empty())
            return false;
    return true;
}
static_assert(statement_handler_rows_in_order(), "the handler table is out of step with its ids");

// Every id, in the order of the enumeration.
std::array<StatementHandlerId, kStatementHandlerCount> all_statement_handler_ids();

// The handler's name as messages and tests spell it: the id's own name.
std::string_view statement_handler_name(StatementHandlerId id);

// A dispatch row's handler: gets the simulation and the texts the row passes
// (taken from cmd_words); returns false to refuse the statement, its message
// left in sim.statement.cmd_output.
using StatementHandler = std::function<bool(Simulation& sim, const std::vector<std::string>& args)>;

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
