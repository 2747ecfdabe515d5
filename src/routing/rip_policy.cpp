#include "routing/rip_policy.h"

#include "platform/text_util.h"

namespace trallis {

namespace {

std::vector<RipPolicyTables::ChainRow> chain_rows(Database& db, const std::string& sql) {
    std::vector<RipPolicyTables::ChainRow> out;
    for (const DbRow& r : db.query(sql))
        out.push_back({r.text(0), r.text(1), r.integer(2)});
    return out;
}

// The policy names of one owner's chain on a device, in order.
std::vector<std::string> chain_of(const std::vector<RipPolicyTables::ChainRow>& rows,
                                  std::int64_t dev_num, std::string_view owner) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (r.dev_num == dev_num && iequals(r.owner, owner)) out.push_back(r.policy);
    return out;
}

// A term qualifies unless one of its from-conditions names a protocol other
// than "rip" (exact case); a prefix-list condition names none.
bool term_qualifies(const RipPolicyTables& t, std::int64_t dev_num, std::string_view policy,
                    std::string_view term) {
    for (const auto& r : t.from_conditions)
        if (r.dev_num == dev_num && iequals(r.policy, policy) && iequals(r.term, term) &&
            !r.protocol.empty() && r.protocol != "rip")
            return false;
    return true;
}

// A term's first action decides: none or "accept" accepts, anything else refuses.
bool term_decision(const RipPolicyTables& t, std::int64_t dev_num, std::string_view policy,
                   std::string_view term) {
    for (const auto& r : t.actions)
        if (r.dev_num == dev_num && iequals(r.policy, policy) && iequals(r.term, term))
            return r.action == "accept";
    return true;
}

// The first qualifying term of the first policy that has one decides. A
// policy with no term at all ends the chain with `no_terms`; a chain where
// nothing qualifies refuses.
bool evaluate_chain(const RipPolicyTables& t, std::int64_t dev_num,
                    const std::vector<std::string>& chain, bool no_terms) {
    for (const std::string& policy : chain) {
        bool has_terms = false;
        for (const auto& r : t.from_conditions) {
            if (r.dev_num != dev_num || !iequals(r.policy, policy)) continue;
            has_terms = true;
            if (term_qualifies(t, dev_num, policy, r.term))
                return term_decision(t, dev_num, policy, r.term);
        }
        if (!has_terms) return no_terms;
    }
    return false;
}

}  // namespace

RipPolicyTables RipPolicyTables::load(Database& db) {
    RipPolicyTables t;
    t.imports = chain_rows(db,
        "SELECT neighbor_name, import_policy, dev_num FROM neighbors_pmt ORDER BY \"index\", rowid");
    t.exports = chain_rows(db,
        "SELECT group_name, export_policy, dev_num FROM gropus_pmt ORDER BY \"index\", rowid");
    for (const DbRow& r : db.query("SELECT policy_name, term_name, protocol, dev_num "
                                   "FROM from_matchconditions_pmt ORDER BY \"index\", rowid"))
        t.from_conditions.push_back({r.text(0), r.text(1), r.text(2), r.integer(3)});
    for (const DbRow& r : db.query("SELECT policy_name, term_name, flowcontrol_action, dev_num "
                                   "FROM then_actions_pmt ORDER BY \"index\", rowid"))
        t.actions.push_back({r.text(0), r.text(1), r.text(2), r.integer(3)});
    return t;
}

bool import_check(const RipPolicyTables& tables, std::int64_t dev_num, std::string_view neighbour) {
    const auto chain = chain_of(tables.imports, dev_num, neighbour);
    if (chain.empty()) return true;
    return evaluate_chain(tables, dev_num, chain, true);
}

bool export_check(const RipPolicyTables& tables, const CommittedNetwork& network,
                  std::string_view far_address, std::string_view far_device) {
    const auto dev_num = network.device_number(far_device);
    const InterfaceRow* far = network.row_of(far_address);
    if (!dev_num || !far) return false;
    const auto chain = chain_of(tables.exports, *dev_num, far->interface_group);
    if (chain.empty()) return false;
    return evaluate_chain(tables, *dev_num, chain, false);
}

}  // namespace trallis
