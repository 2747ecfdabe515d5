// Writers of the candidate RIP tables: a group's export list, a neighbour's
// import list, group membership of an interface, and the terms of policy
// statements (from and to conditions, then actions).
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// `list` is the text of a policy list: names separated by blanks (a bracket
// group's), or one name.

// Replaces the export list of RIP group `group` of the active device.
void add_export_policy(Simulation& sim, const std::string& group, const std::string& list);
// Replaces the import list of RIP neighbour `neighbor` (an interface name).
void add_import_policy(Simulation& sim, const std::string& neighbor, const std::string& list);
// Puts interface `interface` into RIP group `group` (and marks it "r").
void add_group_name(Simulation& sim, const std::string& group, const std::string& interface);

// `condition` is a keyword and its value joined by a blank ("protocol rip",
// "prefix-list L1").
void add_from_match_cond(Simulation& sim, const std::string& policy, const std::string& term,
                         const std::string& condition);
void add_to_match_cond(Simulation& sim, const std::string& policy, const std::string& term,
                       const std::string& condition);
// The term's one action: replaces the one it had.
void add_then_action(Simulation& sim, const std::string& policy, const std::string& term,
                     const std::string& action);

}  // namespace trallis
