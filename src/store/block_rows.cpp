#include "store/block_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The device whose rows go back, and the interface when the level names one
// (empty: every interface of the device).
struct Scope {
    Simulation& sim;
    std::int64_t dev;
    std::string interface;

    Database& db() { return sim.db; }
    const std::string& device() const { return sim.device.cur_devname; }
    // Runs `sql` for the device, narrowed to the interface in `column` when
    // the level names one.
    void run(const std::string& sql, std::string_view column = {}) {
        if (interface.empty() || column.empty())
            db().run(sql, dev);
        else
            db().run(sql + " AND " + std::string(column) + " = ?", dev, interface);
    }
};

void interface_state(Scope& s) {
    s.run("UPDATE interface_details_temp SET int_status = 1 WHERE dev_num = ?", "interface_name");
}

void interface_address(Scope& s) {
    s.run(
        "UPDATE interface_details_temp SET interface_ip = 'UA', interface_mask = 'UA' "
        "WHERE dev_num = ?",
        "interface_name");
    // The far ends' rows know the address too.
    if (s.interface.empty())
        s.db().run(
            "UPDATE interface_details_temp SET next_interface_ip = 'UA', "
            "next_interface_mask = 'UA' WHERE next_dev = ?",
            s.device());
    else
        s.db().run(
            "UPDATE interface_details_temp SET next_interface_ip = 'UA', "
            "next_interface_mask = 'UA' WHERE next_dev = ? AND next_interface_name = ?",
            s.device(), s.interface);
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

void rip(Scope& s) {
    s.run("DELETE FROM gropus_temp WHERE dev_num = ?");
    s.run("DELETE FROM neighbors_temp WHERE dev_num = ?");
    s.run(
        "UPDATE interface_details_temp SET interface_group = 'UA', interface_protocol = "
        "CASE WHEN interface_protocol = 'r' THEN 'UA' ELSE interface_protocol END "
        "WHERE dev_num = ?");
}

void ospf(Scope& s) {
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

void bgp(Scope& s) { s.run("DELETE FROM BGP_negdetails_temp WHERE dev_num = ?"); }

void policies(Scope& s) {
    for (const char* table :
         {"from_matchconditions_temp", "to_matchconditions_temp", "then_actions_temp"})
        s.run("DELETE FROM " + std::string(table) + " WHERE dev_num = ?");
}

void vlans(Scope& s) { s.run("DELETE FROM vlan_details_temp WHERE dev_ref = ?"); }

void poe(Scope& s) {
    s.run(
        "UPDATE poe_details_temp SET int_status = 1, max_power = 0, priority = 'UA' "
        "WHERE dev_num = ?");
}

void stp(Scope& s) {
    // A device keeps its spanning-tree row, with the default settings.
    const bool had_row =
        s.db().query_one("SELECT 1 FROM stp_details_temp WHERE dev_num = ?", s.dev).has_value();
    s.run("DELETE FROM stp_details_temp WHERE dev_num = ?");
    if (had_row)
        s.db().run("INSERT INTO stp_details_temp (dev_num, dev_name) VALUES (?, ?)", s.dev,
                   s.device());
    s.run("DELETE FROM stp_interfacedet_temp WHERE dev_num = ?");
}

void vstp(Scope& s) {
    s.run("DELETE FROM vstp_details_temp WHERE dev_num = ?");
    s.run("DELETE FROM vstp_interfacedet_temp WHERE dev_num = ?");
}

// A block path of the statements whose rows a reset puts back ("*" stands for
// any word), and the reset.
struct BlockRows {
    std::array<std::string_view, 6> path;
    void (*reset)(Scope&);
};

constexpr auto kBlockRows = std::to_array<BlockRows>({
    {{"interfaces", "*"}, interface_state},
    {{"interfaces", "*", "unit", "*", "family", "inet"}, interface_address},
    {{"interfaces", "*", "unit", "*", "family", "ethernet-switching"}, port_vlans},
    {{"routing-options"}, routing_identity},
    {{"routing-options", "static"}, static_routes},
    {{"protocols", "rip"}, rip},
    {{"protocols", "ospf"}, ospf},
    {{"protocols", "bgp"}, bgp},
    {{"protocols", "stp"}, stp},
    {{"protocols", "vstp"}, vstp},
    {{"policy-options"}, policies},
    {{"vlans"}, vlans},
    {{"poe"}, poe},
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
    Scope scope{sim, current_device_number(sim), {}};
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
