/*
 * Reads the committed STP settings, switch MACs and cabled interfaces into one TreeInputs, turns
 * them into TreeBridge lists, and passes those lists to elect_spanning_tree. The port roles it
 * returns replace the rows of tempstp or tempvstp. The plain tree lets every device count in the
 * elections; a VLAN's tree counts only the VLAN's rows in vstp_details_pmt and ignores root marks.
 * Names are matched by lower-casing them, and where a name has several rows the first by rowid
 * wins. The remaining functions are single-row lookups shared by the spanning-tree outputs.
 */
#include "switching/spanning_tree.h"

#include <map>
#include <optional>
#include <vector>

#include "grammar/value_checks.h"
#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "switching/tree_election.h"

namespace trallis {

namespace {

// The committed rows one computation reads, each table once.
struct TreeInputs {
    struct SettingsRow {
        std::int64_t dev_num = 0;
        std::string name;
        std::int64_t priority = kDefaultBridgePriority;
        bool root_mark = false;
    };
    std::vector<SettingsRow> stp_rows;                         // stp_details_pmt, table order
    std::map<std::string, std::string> macs;                   // lower-case name -> first MAC
    std::map<std::int64_t, std::vector<TreeLink>> links;       // dev_num -> cabled ports
};

// Each table is read once and ordered by rowid, so the first-row-wins rules below follow insertion
// order. try_emplace keeps a name's first MAC. Only cabled interfaces become links, grouped under
// their own device number.
TreeInputs read_network(Database& db) {
    TreeInputs net;
    for (const auto& r : db.query(
             "SELECT dev_num, dev_name, bridge_priority, root_switch FROM stp_details_pmt ORDER BY rowid"))
        net.stp_rows.push_back({r.integer(std::size_t{0}), r.text(1), r.integer(2), r.flag(3)});
    for (const auto& r : db.query("SELECT dev_name, mac_addr FROM switch_macaddr ORDER BY rowid"))
        net.macs.try_emplace(to_lower(r.text(std::size_t{0})), r.text(1));
    for (const InterfaceRow& r : network_interfaces(db))
        if (is_cabled(r))
            net.links[r.dev_num].push_back({r.interface_name, r.next_dev, r.next_interface_name});
    return net;
}

// An empty result, when the name has no switch_macaddr row, makes the device unelectable as root
// and a leaf that never relays the tree in the election.
std::string mac_of(const TreeInputs& net, const std::string& name) {
    auto it = net.macs.find(to_lower(name));
    return it == net.macs.end() ? std::string() : it->second;
}

// The devices of the committed STP rows (the first row of a name counts),
// then the far devices that have none. `member` says who counts in the
// elections; `priority` gives the priority that the tree uses.
template <typename Member, typename Priority>
std::vector<TreeBridge> bridges_of(const TreeInputs& net, Member member, Priority priority) {
    std::vector<TreeBridge> bridges;
    std::map<std::string, bool> known;
    // Returns nullptr for a name already seen in any letter case, so a repeated STP row or a far
    // device that also has a row is added once. The pointer is used before the next emplace_back
    // can move the vector.
    auto add = [&](const std::string& name) -> TreeBridge* {
        if (!known.emplace(to_lower(name), true).second) return nullptr;
        TreeBridge& b = bridges.emplace_back();
        b.name = name;
        b.mac = mac_of(net, name);
        b.member = member(name);
        b.priority = priority(name);
        return &b;
    };
    // The devices with settings rows come first, in table order. Each takes its root mark and the
    // cabled links of its first row's dev_num.
    for (const auto& row : net.stp_rows)
        if (TreeBridge* b = add(row.name)) {
            b->has_row = true;
            b->root_mark = row.root_mark;
            if (auto it = net.links.find(row.dev_num); it != net.links.end()) b->links = it->second;
        }
    // Far devices not yet known are added with has_row false and no links, so the election still
    // knows them as endpoints. For example, a PC cabled to switch A is added here, and with no MAC
    // it stays a leaf.
    for (const auto& row : net.stp_rows)
        if (auto it = net.links.find(row.dev_num); it != net.links.end())
            for (const auto& l : it->second) add(l.far_device);
    return bridges;
}

// The DELETE empties the whole table, so tempvstp holds one VLAN's rows at a time. The INSERT
// target is chosen by whether vlan is set, not by `table`. The delete and every insert commit
// together.
void write_rows(Database& db, const std::string& table, const std::vector<PortRole>& rows,
                std::optional<std::int64_t> vlan) {
    Transaction tx(db);
    db.run("DELETE FROM " + table);
    for (const auto& r : rows) {
        if (vlan)
            db.run("INSERT INTO tempvstp(rootswitch, devname, ports, rootport, desport, vlannum) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   std::int64_t{r.root_bridge}, r.device, r.port, std::int64_t{r.root_port},
                   std::int64_t{r.designated}, *vlan);
        else
            db.run("INSERT INTO tempstp(rootswitch, devname, ports, rootport, desport) "
                   "VALUES (?, ?, ?, ?, ?)",
                   std::int64_t{r.root_bridge}, r.device, r.port, std::int64_t{r.root_port},
                   std::int64_t{r.designated});
    }
    tx.commit();
}

// A far device without a settings row gets nullopt, and the election then uses
// kDefaultBridgePriority for it.
std::vector<TreeBridge> stp_bridges(const TreeInputs& net) {
    std::map<std::string, std::int64_t> priorities;
    for (const auto& row : net.stp_rows) priorities.try_emplace(to_lower(row.name), row.priority);
    return bridges_of(
        net, [](const std::string&) { return true; },
        [&](const std::string& name) -> std::optional<std::int64_t> {
            auto it = priorities.find(to_lower(name));
            if (it == priorities.end()) return std::nullopt;
            return it->second;
        });
}

// The VLAN's member switches and their priorities, first row of a name.
std::map<std::string, std::int64_t> vlan_members(Database& db, std::int64_t vlan_id) {
    std::map<std::string, std::int64_t> members;
    for (const auto& r : db.query(
             "SELECT dev_name, bridge_priority FROM vstp_details_pmt WHERE vlan_id = ? ORDER BY rowid",
             vlan_id))
        members.try_emplace(to_lower(r.text(std::size_t{0})), r.integer(1));
    return members;
}

}  // namespace

void compute_stp_topology(Simulation& sim) {
    const TreeInputs net = read_network(sim.db);
    write_rows(sim.db, "tempstp", elect_spanning_tree(stp_bridges(net)).rows, std::nullopt);
}

// part_roots has one entry per given bridge, in order, so index i gives the active device's part
// root. An empty entry means that part elected nobody, and the first root of any part is used
// instead. A root chosen by its root mark may have no MAC and then yields "SW1#".
std::string elect_stp_root_bridge(Simulation& sim) {
    const TreeInputs net = read_network(sim.db);
    const std::vector<TreeBridge> bridges = stp_bridges(net);
    const TreeResult tree = elect_spanning_tree(bridges);
    std::string root;
    for (std::size_t i = 0; i < bridges.size() && root.empty(); ++i)
        if (iequals(bridges[i].name, sim.device.cur_devname)) root = tree.part_roots[i];
    if (root.empty() && !tree.roots.empty()) root = tree.roots.front();
    return root.empty() ? "#" : root + "#" + mac_of(net, root);
}

// count() counts rows rather than distinct names, so two rows of one switch already pass. With
// fewer than two rows, the empty write clears tempvstp.
void refresh_vstp_topology(Simulation& sim, std::int64_t vlan_id) {
    auto row = sim.db.query_one("SELECT count(dev_name) FROM vstp_details_pmt WHERE vlan_id = ?", vlan_id);
    if (row && row->integer(std::size_t{0}) >= 2)
        compute_vstp_topology(sim, vlan_id);
    else
        write_rows(sim.db, "tempvstp", {}, vlan_id);
}

// Non-members are kept as bridges with member false, so the links still reach them; they just
// never count in the VLAN's elections.
void compute_vstp_topology(Simulation& sim, std::int64_t vlan_id) {
    const TreeInputs net = read_network(sim.db);
    const auto members = vlan_members(sim.db, vlan_id);
    auto bridges = bridges_of(
        net, [&](const std::string& name) { return members.contains(to_lower(name)); },
        [&](const std::string& name) -> std::optional<std::int64_t> {
            auto it = members.find(to_lower(name));
            if (it == members.end()) return std::nullopt;
            return it->second;
        });
    // The root mark of the STP settings belongs to the common tree: a VLAN's
    // root is elected by its members' priorities alone.
    for (TreeBridge& b : bridges) b.root_mark = false;
    write_rows(sim.db, "tempvstp", elect_spanning_tree(bridges).rows, vlan_id);
}

std::string get_switch_mac_address(Simulation& sim, const std::string& dev_name) {
    auto row = sim.db.query_one("SELECT mac_addr FROM switch_macaddr WHERE dev_name = ? ORDER BY rowid",
                                dev_name);
    return row ? row->text(std::size_t{0}) : std::string();
}

// A stored 0 and a missing row both mean unset. For example, 0 or no row gives 128, and 64 gives
// 64.
std::int64_t get_stp_port_priority(Simulation& sim, const std::string& int_name) {
    auto row = sim.db.query_one(
        "SELECT port_priority FROM stp_interfacedet_pmt WHERE int_name = ? AND dev_name = ? ORDER BY rowid",
        int_name, sim.device.cur_devname);
    const std::int64_t p = row ? row->integer(std::size_t{0}) : 0;
    return p == 0 ? 128 : p;
}

// Returns false when word 4 is not a whole number or the interface is not among the active
// device's rows; otherwise it checks the far device's membership in that VLAN.
bool neighbor_in_vstp_vlan(Simulation& sim, const std::vector<InterfaceRow>& device_rows,
                           const std::string& int_name) {
    const auto vlan = whole_number(sim.statement.cmd_words[4]);
    if (!vlan) return false;
    const InterfaceRow* far = find_interface(device_rows, int_name);
    if (!far) return false;
    return sim.db
        .query_one("SELECT 1 FROM vstp_details_pmt WHERE dev_name = ? AND vlan_id = ?",
                   far->next_dev, *vlan)
        .has_value();
}

}  // namespace trallis
