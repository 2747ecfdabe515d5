/*
 * Writes RIP group membership, import and export policy lists and policy-term rows into the
 * candidate "_temp" tables of the active device, scoping every row by current_device_number. The
 * replacing writers delete the matching rows before inserting, and they number new rows with
 * next_index so that rows read back in "index" order keep the order they were written in. The two
 * policy lists share one helper driven by a table descriptor. Every writer sets config_changed.
 */
#include "routing/rip_writers.h"

#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/table_families.h"

namespace trallis {

namespace {

// Keyword and value of "keyword value".
std::pair<std::string, std::string> split_condition(const std::string& condition) {
    // Only the first blank splits: "prefix-list a b" gives "prefix-list" and "a b", and a text
    // with no blank becomes the keyword with an empty value.
    const auto blank = condition.find(' ');
    if (blank == std::string::npos) return {condition, ""};
    return {condition.substr(0, blank), condition.substr(blank + 1)};
}

// A table of policy lists: one row per policy of a group or neighbour.
struct PolicyListTable {
    // These names are spliced into the SQL text rather than bound, because table and column names
    // cannot be bound parameters; only the two constants below supply them.
    const char* table;
    const char* name_column;
    const char* policy_column;
};
constexpr PolicyListTable kExportLists{"gropus_temp", "group_name", "export_policy"};
constexpr PolicyListTable kImportLists{"neighbors_temp", "neighbor_name", "import_policy"};

// Replaces the list of `name`, numbering the new rows on from the table's
// largest index.
void replace_policy_list(Simulation& sim, const PolicyListTable& t, const std::string& name,
                         const std::string& list) {
    const std::int64_t dev = current_device_number(sim);
    const std::string table(t.table);
    // Deleting first makes this a replacement: setting "p1 p2" after "p3" leaves only p1 and p2
    // for that name, and only on this device.
    sim.db.run("DELETE FROM " + table + " WHERE " + t.name_column + " = ? AND dev_num = ?", name,
               dev);
    // The index is read once and then counted up per word, so the list's order becomes ascending
    // index; if it starts at 8, "a b" gives a at 8 and b at 9.
    std::int64_t index = next_index(sim.db, table);
    const std::string insert = "INSERT INTO " + table + " (\"index\", " + t.name_column + ", " +
                               t.policy_column + ", dev_num) VALUES (?, ?, ?, ?)";
    for (const std::string& policy : words_of(list))
        sim.db.run(insert, index++, name, policy, dev);
    sim.config.config_changed = true;
}

}  // namespace

void add_export_policy(Simulation& sim, const std::string& group, const std::string& list) {
    replace_policy_list(sim, kExportLists, group, list);
}

void add_import_policy(Simulation& sim, const std::string& neighbor, const std::string& list) {
    replace_policy_list(sim, kImportLists, neighbor, list);
}

// The UPDATE touches only an existing interface row of this device, so an unknown interface
// changes nothing, though config_changed is still set. The 'r' mark is what the rule-aware search
// checks at a path's start.
void add_group_name(Simulation& sim, const std::string& group, const std::string& interface) {
    sim.db.run(
        "UPDATE interface_details_temp SET interface_group = ?, interface_protocol = 'r' "
        "WHERE interface_name = ? AND dev_num = ?",
        group, interface, current_device_number(sim));
    sim.config.config_changed = true;
}

void add_from_match_cond(Simulation& sim, const std::string& policy, const std::string& term,
                         const std::string& condition) {
    const auto [keyword, value] = split_condition(condition);
    const std::int64_t dev = current_device_number(sim);
    // This is set before the keyword test, so a condition with any other keyword writes no row but
    // still marks the configuration changed.
    sim.config.config_changed = true;
    if (keyword == "protocol") {
        // One row per protocol of a term; a prefix list is never compared
        // with the protocols, so it replaces no protocol row.
        sim.db.run(
            "DELETE FROM from_matchconditions_temp WHERE policy_name = ? AND term_name = ? "
            "AND protocol = ? AND dev_num = ?",
            policy, term, value, dev);
        // Because of the delete above, there is one row per policy, term, protocol and device;
        // repeating a protocol moves its row to the end of the index order.
        sim.db.run(
            "INSERT INTO from_matchconditions_temp (\"index\", policy_name, term_name, protocol, "
            "dev_num) VALUES (?, ?, ?, ?, ?)",
            next_index(sim.db, "from_matchconditions_temp"), policy, term, value, dev);
    } else if (keyword == "prefix-list") {
        // Prefix lists are only appended, so repeating one adds another row. The protocol column
        // is left out of the insert.
        sim.db.run(
            "INSERT INTO from_matchconditions_temp (\"index\", policy_name, term_name, dev_num, "
            "prefix_list) VALUES (?, ?, ?, ?, ?)",
            next_index(sim.db, "from_matchconditions_temp"), policy, term, dev, value);
    }
}

void add_to_match_cond(Simulation& sim, const std::string& policy, const std::string& term,
                       const std::string& condition) {
    // The keyword is not looked at: the value is the protocol.
    const std::string value = split_condition(condition).second;
    const std::int64_t dev = current_device_number(sim);
    // This works like the protocol case of the from-conditions: delete, then insert, keeping one
    // row per protocol of the term.
    sim.db.run(
        "DELETE FROM to_matchconditions_temp WHERE policy_name = ? AND term_name = ? "
        "AND protocol = ? AND dev_num = ?",
        policy, term, value, dev);
    sim.db.run(
        "INSERT INTO to_matchconditions_temp (\"index\", policy_name, term_name, protocol, dev_num) "
        "VALUES (?, ?, ?, ?, ?)",
        next_index(sim.db, "to_matchconditions_temp"), policy, term, value, dev);
    sim.config.config_changed = true;
}

void add_then_action(Simulation& sim, const std::string& policy, const std::string& term,
                     const std::string& action) {
    const std::int64_t dev = current_device_number(sim);
    // Removing all of the term's actions first leaves exactly one, so a lookup of the term's first
    // action finds this one.
    sim.db.run(
        "DELETE FROM then_actions_temp WHERE policy_name = ? AND term_name = ? AND dev_num = ?",
        policy, term, dev);
    sim.db.run(
        "INSERT INTO then_actions_temp (\"index\", policy_name, term_name, flowcontrol_action, "
        "dev_num) VALUES (?, ?, ?, ?, ?)",
        next_index(sim.db, "then_actions_temp"), policy, term, action, dev);
    sim.config.config_changed = true;
}

}  // namespace trallis
