#include "store/block_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/value_checks.h"
#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The device whose rows go back, the level's words, and the interface when
// the level names one (empty: every interface of the device).
struct Scope {
    Simulation& sim;
    std::int64_t dev;
    const std::vector<std::string>& level;
    std::string interface;

    Database& db() { return sim.db; }
    const std::string& device() const { return sim.device.cur_devname; }
    // The level's word at `pos`; empty when the level is shorter.
    std::string word(std::size_t pos) const { return pos < level.size() ? level[pos] : ""; }
    // Runs `sql` for the device, narrowed to the interface in `column` when
    // the level names one. `values` are bound before the device, to the
    // parameters of its SET clause.
    template <typename... Values>
    void run(const std::string& sql, std::string_view column = {}, const Values&... values) {
        if (interface.empty() || column.empty())
            db().run(sql, values..., dev);
        else
            db().run(sql + " AND " + std::string(column) + " = ?", values..., dev, interface);
    }
    // Runs `sql` (its first parameter the device) for the device, narrowed
    // to the rows whose `column` is the level's word at `pos` when the level
    // has that word and it is not "all".
    void run_named(const std::string& sql, std::string_view column, std::size_t pos) {
        const std::string name = word(pos);
        if (name.empty() || iequals(name, "all"))
            db().run(sql, dev);
        else
            db().run(sql + " AND " + std::string(column) + " = ?", dev, name);
    }
};

// What a port of the device holds for an address it was never given: a
// switch's ports "NA", every other device's "UA".
std::string_view no_address(Scope& s) {
    const auto stored = stored_device(s.db(), s.device());
    return stored && stored->kind == DeviceKind::Switch ? "NA" : "UA";
}

void interface_state(Scope& s) {
    s.run("UPDATE interface_details_temp SET int_status = 1 WHERE dev_num = ?", "interface_name");
}

// One unit of the routed VLAN interface: its VLAN's address goes, the
// other units keep theirs.
void vlan_unit_address(Scope& s, const std::string& unit) {
    s.db().run(
        "UPDATE vlan_details_temp SET logical_interface_number = 0, address = '' "
        "WHERE dev_ref = ? AND logical_interface_number = ?",
        s.dev, unit);
}

void interface_address(Scope& s) {
    const std::string unit = s.word(3);
    if (iequals(s.interface, "vlan") && !unit.empty() && !iequals(unit, "0")) {
        vlan_unit_address(s, unit);
        return;
    }
    const std::string none(no_address(s));
    s.run(
        "UPDATE interface_details_temp SET interface_ip = ?, interface_mask = ? "
        "WHERE dev_num = ?",
        "interface_name", none, none);
    // The far ends' rows know the address too.
    const std::string far_ends =
        "UPDATE interface_details_temp SET next_interface_ip = ?, next_interface_mask = ? "
        "WHERE next_dev = ?";
    if (s.interface.empty())
        s.db().run(far_ends, none, none, s.device());
    else
        s.db().run(far_ends + " AND next_interface_name = ?", none, none, s.device(), s.interface);
    // The routed VLAN interface keeps its address with the VLAN.
    if (s.interface.empty() || iequals(s.interface, "vlan"))
        s.run(
            "UPDATE vlan_details_temp SET logical_interface_number = 0, address = '' "
            "WHERE dev_ref = ?");
}

void port_vlans(Scope& s) {
    s.run("DELETE FROM vlan_interfacedet_temp WHERE dev_ref = ?", "int_name");
}

void routing_identity(Scope& s) { s.run("DELETE FROM BGP_details_temp WHERE dev_num = ?"); }

void static_routes(Scope& s) { s.run("DELETE FROM static_routes_temp WHERE dev_num = ?"); }

// The RIP rows of the level: one neighbour interface of a group, one group
// with the interfaces in it, or every group.
void rip(Scope& s) {
    const std::string group = s.word(3);
    const std::string neighbor = s.word(5);
    const std::string unmark =
        "UPDATE interface_details_temp SET interface_group = 'UA', interface_protocol = "
        "CASE WHEN interface_protocol = 'r' THEN 'UA' ELSE interface_protocol END "
        "WHERE dev_num = ?";
    if (!neighbor.empty()) {
        s.db().run("DELETE FROM neighbors_temp WHERE dev_num = ? AND neighbor_name = ?", s.dev,
                   neighbor);
        s.db().run(unmark + " AND interface_name = ? AND interface_group = ?", s.dev, neighbor,
                   group);
    } else if (!group.empty()) {
        s.db().run("DELETE FROM gropus_temp WHERE dev_num = ? AND group_name = ?", s.dev, group);
        s.db().run(
            "DELETE FROM neighbors_temp WHERE dev_num = ? AND neighbor_name IN (SELECT "
            "interface_name FROM interface_details_temp WHERE dev_num = ? AND interface_group = ?)",
            s.dev, s.dev, group);
        s.db().run(unmark + " AND interface_group = ?", s.dev, group);
    } else {
        s.run("DELETE FROM gropus_temp WHERE dev_num = ?");
        s.run("DELETE FROM neighbors_temp WHERE dev_num = ?");
        s.run(unmark);
    }
}

// The OSPF rows of one interface of an area (its neighbours with it).
void ospf_interface(Scope& s, std::int64_t area, const std::string& interface) {
    const std::string rows =
        "SELECT \"index\" FROM ospf_interfaces_temp WHERE interface_name = ? AND ref IN "
        "(SELECT \"index\" FROM area_temp WHERE dev_num = ? AND area_num = ?)";
    s.db().run("DELETE FROM ospf_neighbors_temp WHERE ref IN (" + rows + ")", interface, s.dev,
               area);
    s.db().run("DELETE FROM ospf_interfaces_temp WHERE \"index\" IN (" + rows + ")", interface,
               s.dev, area);
    s.db().run(
        "UPDATE interface_details_temp SET interface_protocol = 'UA' "
        "WHERE interface_protocol = 'o' AND dev_num = ? AND interface_name = ?",
        s.dev, interface);
}

// The OSPF rows of the level: one interface of an area, one area with its
// interfaces, or every area.
void ospf(Scope& s) {
    const std::string area_word = s.word(3);
    if (!area_word.empty()) {
        const auto area = area_id_number(area_word);
        if (!area) return;
        if (!s.word(5).empty()) return ospf_interface(s, *area, s.word(5));
        for (const auto& row : s.db().query(
                 "SELECT DISTINCT interface_name FROM ospf_interfaces_temp WHERE ref IN (SELECT "
                 "\"index\" FROM area_temp WHERE dev_num = ? AND area_num = ?) ORDER BY rowid",
                 s.dev, *area))
            ospf_interface(s, *area, row.text(std::size_t{0}));
        s.db().run("DELETE FROM area_temp WHERE dev_num = ? AND area_num = ?", s.dev, *area);
        return;
    }
    s.run(
        "DELETE FROM ospf_neighbors_temp WHERE ref IN (SELECT \"index\" FROM "
        "ospf_interfaces_temp WHERE ref IN (SELECT \"index\" FROM area_temp WHERE dev_num = ?))");
    s.run(
        "DELETE FROM ospf_interfaces_temp WHERE ref IN "
        "(SELECT \"index\" FROM area_temp WHERE dev_num = ?)");
    s.run("DELETE FROM area_temp WHERE dev_num = ?");
    s.run(
        "UPDATE interface_details_temp SET interface_protocol = 'UA' "
        "WHERE interface_protocol = 'o' AND dev_num = ?");
    // A virtual link this device began waits for its other end no more.
    auto& links = s.sim.network.pending_virtual_links;
    std::erase_if(links, [&](const auto& l) { return iequals(l.origin, s.device()); });
}

// The BGP rows of the level: one neighbour of a group, one group, or all.
void bgp(Scope& s) {
    const std::string group = s.word(3);
    const std::string neighbor = s.word(5);
    if (!neighbor.empty())
        s.db().run(
            "DELETE FROM BGP_negdetails_temp WHERE dev_num = ? AND group_name = ? AND "
            "peer_address = ?",
            s.dev, group, neighbor);
    else if (!group.empty())
        s.db().run("DELETE FROM BGP_negdetails_temp WHERE dev_num = ? AND group_name = ?", s.dev,
                   group);
    else
        s.run("DELETE FROM BGP_negdetails_temp WHERE dev_num = ?");
}

// The policy rows of the level: one part (from, then, to) of a term, one
// term, one policy, or every policy.
void policies(Scope& s) {
    const std::string policy = s.word(2);
    const std::string term = s.word(4);
    const std::string part = s.word(5);
    for (const auto& [table, name] :
         {std::pair{"from_matchconditions_temp", "from"},
          std::pair{"to_matchconditions_temp", "to"}, std::pair{"then_actions_temp", "then"}}) {
        if (!part.empty() && part != name) continue;
        const std::string sql = "DELETE FROM " + std::string(table) + " WHERE dev_num = ?";
        if (!term.empty())
            s.db().run(sql + " AND policy_name = ? AND term_name = ?", s.dev, policy, term);
        else if (!policy.empty())
            s.db().run(sql + " AND policy_name = ?", s.dev, policy);
        else
            s.run(sql);
    }
}

// The VSTP rows of VLANs that the device no longer has: a VLAN's own VSTP
// entry lives and dies with the VLAN.
void drop_orphaned_vstp(Scope& s) {
    for (const char* table : {"vstp_details_temp", "vstp_interfacedet_temp"})
        s.db().run(std::string("DELETE FROM ") + table +
                       " WHERE dev_num = ? AND vlan_id NOT IN (SELECT vlan_id FROM "
                       "vlan_details_temp WHERE dev_ref = ? AND vlan_id IS NOT NULL)",
                   s.dev, s.dev);
}

void vlans(Scope& s) {
    s.run_named("DELETE FROM vlan_details_temp WHERE dev_ref = ?", "vlan_name", 1);
    drop_orphaned_vstp(s);
}

void poe(Scope& s) {
    // The guard band and the management are one setting of the simulation,
    // which every switch shows: the poe block as a whole puts them back.
    if (s.word(1).empty()) {
        s.sim.network.poe_guard_band = 0;
        s.sim.network.poe_management.clear();
    }
    s.run_named(
        "UPDATE poe_details_temp SET int_status = 1, max_power = 0, priority = 'UA' "
        "WHERE dev_num = ?",
        "int_name", 2);
}

void stp(Scope& s) {
    s.run_named("DELETE FROM stp_interfacedet_temp WHERE dev_num = ?", "int_name", 3);
    if (!s.word(3).empty()) return;
    // A device keeps its spanning-tree row, with the default settings.
    const bool had_row =
        s.db().query_one("SELECT 1 FROM stp_details_temp WHERE dev_num = ?", s.dev).has_value();
    s.run("DELETE FROM stp_details_temp WHERE dev_num = ?");
    if (had_row)
        s.db().run("INSERT INTO stp_details_temp (dev_num, dev_name) VALUES (?, ?)", s.dev,
                   s.device());
}

// The VSTP rows of the VLAN word of the level at word 3 (every VLAN without
// one, or for "all"): an id in digits, else a name.
std::string vstp_vlan_filter(Scope& s, std::vector<std::string>& values) {
    const std::string vlan = s.word(3);
    if (vlan.empty() || iequals(vlan, "all")) return "";
    values.push_back(vlan);
    const bool id = vlan.find_first_not_of("0123456789") == std::string::npos;
    return id ? " AND vlan_id = ?" : " AND vlan_name = ?";
}

// The settings that statements gave the VLANs' trees go; each VLAN keeps the
// entry that its id gave it (the bridge row and the port row "none").
void vstp(Scope& s) {
    std::vector<std::string> values;
    const std::string vlan = vstp_vlan_filter(s, values);
    const std::string port = s.word(5);
    const auto run = [&](const std::string& sql) {
        if (values.empty())
            s.db().run(sql + vlan, s.dev);
        else
            s.db().run(sql + vlan, s.dev, values[0]);
    };
    if (!port.empty()) {
        const std::string sql =
            "DELETE FROM vstp_interfacedet_temp WHERE dev_num = ? AND int_name = ?" + vlan;
        if (values.empty())
            s.db().run(sql, s.dev, port);
        else
            s.db().run(sql, s.dev, port, values[0]);
        return;
    }
    run("DELETE FROM vstp_interfacedet_temp WHERE dev_num = ? AND int_name <> 'none'");
    run("UPDATE vstp_details_temp SET bridge_priority = 32768, hello_time = 0, forward_delay = 0, "
        "max_age = 0 WHERE dev_num = ?");
    drop_orphaned_vstp(s);
}

// A block path of the statements whose rows a reset puts back ("*" stands for
// any word), and the reset.
struct BlockRows {
    std::array<std::string_view, 7> path;
    void (*reset)(Scope&);
};

constexpr auto kBlockRows = std::to_array<BlockRows>({
    {{"interfaces", "*"}, interface_state},
    {{"interfaces", "*", "unit", "*", "family", "inet"}, interface_address},
    {{"interfaces", "*", "unit", "*", "family", "ethernet-switching", "vlan"}, port_vlans},
    {{"routing-options"}, routing_identity},
    {{"routing-options", "static"}, static_routes},
    {{"protocols", "rip", "group", "*", "neighbor", "*"}, rip},
    {{"protocols", "ospf", "area", "*", "interface", "*"}, ospf},
    {{"protocols", "bgp", "group", "*", "neighbor", "*"}, bgp},
    {{"protocols", "stp", "interface", "*"}, stp},
    {{"protocols", "vstp", "vlan", "*", "interface", "*"}, vstp},
    {{"policy-options", "policy-statement", "*", "term", "*", "*"}, policies},
    {{"vlans", "*"}, vlans},
    {{"poe", "interface", "*"}, poe},
});

std::size_t length(const BlockRows& rows) {
    return static_cast<std::size_t>(
        std::count_if(rows.path.begin(), rows.path.end(), [](auto w) { return !w.empty(); }));
}

// Whether `words` and the block path agree on their common words.
bool agrees(const std::vector<std::string>& words, const BlockRows& rows) {
    for (std::size_t i = 0; i < words.size() && i < length(rows); ++i)
        if (rows.path[i] != "*" && !iequals(words[i], rows.path[i])) return false;
    return true;
}

// Whether the level holds the block: the level's words begin its path.
bool level_holds(const std::vector<std::string>& level, const BlockRows& rows) {
    return level.size() <= length(rows) && agrees(level, rows);
}

// The block whose rows a line at `path` belongs with: the longest block path
// that begins `path`; none (kBlockRows.size()) when no block does.
std::size_t owner_of(const std::vector<std::string>& path) {
    std::size_t owner = kBlockRows.size();
    for (std::size_t i = 0; i < kBlockRows.size(); ++i)
        if (path.size() >= length(kBlockRows[i]) && agrees(path, kBlockRows[i]) &&
            (owner == kBlockRows.size() || length(kBlockRows[i]) > length(kBlockRows[owner])))
            owner = i;
    return owner;
}

}  // namespace

bool reset_block_rows(Simulation& sim, const std::vector<std::string>& level,
                      const std::vector<std::vector<std::string>>& kept) {
    Scope scope{sim, current_device_number(sim), level, {}};
    if (level.size() >= 2 && iequals(level[0], "interfaces")) scope.interface = level[1];
    std::array<bool, kBlockRows.size()> left{};
    for (const auto& path : kept)
        if (const std::size_t owner = owner_of(path); owner < kBlockRows.size()) left[owner] = true;
    bool has_rows = false;
    for (std::size_t i = 0; i < kBlockRows.size(); ++i) {
        if (!level_holds(level, kBlockRows[i])) continue;
        has_rows = true;
        if (!left[i]) kBlockRows[i].reset(scope);
    }
    return has_rows;
}

}  // namespace trallis
