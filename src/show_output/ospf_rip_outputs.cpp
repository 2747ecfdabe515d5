#include "show_output/ospf_rip_outputs.h"

#include <map>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"

namespace trallis {

namespace {

// The four parts of a dotted address joined without the dots; none when the
// text does not have exactly four parts.
bool joined_parts(const std::string& address, std::string& out) {
    const auto parts = split(address, '.');
    if (parts.size() != 4) return false;
    out.clear();
    for (auto p : parts) out += p;
    return true;
}

void add_database_row(std::string& out, const std::string& address) {
    out += "Router    *";
    append_padded(out, address, 21);
    append_padded(out, address, 22);
    out += "0x80000002     215   0x20  0xfeec  28";
}

}  // namespace

std::string ospf_interfaces(Simulation& sim) {
    std::string out = "Interface   State     Area            DR ID     BDR ID    Nbrs";
    for (const DbRow& r : sim.db.query(
             "SELECT a.area_num, o.interface_name FROM area_pmt a "
             "JOIN ospf_interfaces_pmt o ON a.\"index\" = o.ref "
             "JOIN dev_names d ON a.dev_num = d.dev_num WHERE d.dev_name = ? "
             "ORDER BY a.rowid, o.rowid, d.rowid",
             sim.device.cur_devname)) {
        out += kCrLf;
        append_padded(out, r.text(std::size_t{1}), 12);
        append_padded(out, "PtToPt", 10);
        append_padded(out, "0.0.0." + r.text(std::size_t{0}), 16);
        out += "0.0.0.0   0.0.0.0   1";
    }
    return out;
}

namespace {

// Every committed interface row of the network, read once for all neighbours:
// the devices of the OSPF addresses, and each device's assigned addresses.
struct NetworkAddresses {
    std::map<std::string, std::int64_t> ospf_device;           // first 'o' row of an address
    std::map<std::int64_t, std::vector<std::string>> assigned;  // dev_num -> addresses, in order
};

NetworkAddresses network_addresses(Simulation& sim) {
    NetworkAddresses net;
    for (const InterfaceRow& r : network_interfaces(sim.db)) {
        if (has_protocol(r, "o")) net.ospf_device.emplace(to_lower(r.interface_ip), r.dev_num);
        if (!iequals(r.interface_ip, kUnassigned))
            net.assigned[r.dev_num].push_back(r.interface_ip);
    }
    return net;
}

// The ID of the far device of an OSPF address, from the rows read.
std::string neighbor_id(const NetworkAddresses& net, const std::string& neighbor_address) {
    auto far = net.ospf_device.find(to_lower(neighbor_address));
    if (far == net.ospf_device.end()) return {};
    auto addresses = net.assigned.find(far->second);
    if (addresses == net.assigned.end()) return {};
    // The first address is the candidate; a later one replaces it only when
    // both have four parts and its parts joined compare greater as text.
    std::string id = addresses->second.front();
    for (std::size_t i = 1; i < addresses->second.size(); ++i) {
        const std::string& address = addresses->second[i];
        std::string candidate, joined;
        if (joined_parts(id, candidate) && joined_parts(address, joined) && joined > candidate)
            id = address;
    }
    return id;
}

}  // namespace

std::string ospf_neighbor_id(Simulation& sim, const std::string& neighbor_address) {
    return neighbor_id(network_addresses(sim), neighbor_address);
}

std::string ospf_neighbors(Simulation& sim) {
    std::string out = "Address           Interface   State  ID                Pri  Dead";
    const NetworkAddresses net = network_addresses(sim);
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname)) {
        if (!has_protocol(r, "o") || iequals(r.next_interface_ip, kUnassigned)) continue;
        const std::string& address = r.next_interface_ip;
        out += kCrLf;
        append_padded(out, address, 18);
        append_padded(out, r.interface_name, 12);
        out += "Full   ";
        append_padded(out, neighbor_id(net, address), 18);
        out += "125  37";
    }
    return out;
}

std::string rip_neighbors(Simulation& sim) {
    std::string out =
        "Neighbor    State  Source Address    Destination Address   SendMode   ReceiveMode   InMet";
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname)) {
        if (!has_protocol(r, "r")) continue;
        const std::string& far = r.next_interface_ip;
        const bool multicast = far == kUnassigned;
        out += kCrLf;
        append_padded(out, r.interface_name, 12);
        append_padded(out, r.int_status ? "Up" : "Dn", 7);
        append_padded(out, r.interface_ip, 18);
        append_padded(out, multicast ? "224.0.0.9" : far, 22);
        out += multicast ? "mcast" : "bcast";
        out += "      none          1";
    }
    return out;
}

// Each addressed OSPF interface is listed under the area it belongs to, one
// block per area in the order the areas were added; an interface of two
// areas is listed in both.
std::string ospf_database(Simulation& sim) {
    std::string out;
    bool any_block = false;
    std::int64_t previous_area = 0;
    for (const AreaAddress& r : ospf_area_addresses(sim.db, sim.device.cur_devname)) {
        const std::int64_t area = r.area_num;
        if (!any_block || area != previous_area) {
            out += kCrLf;
            out += "OSPF link state database, Area 0.0.0." + std::to_string(area);
            out += kCrLf;
            out += "Type      ID                    Adv Rtr               Seq            Age   "
                   "Opt   Cksum   Len";
            out += kCrLf;
        }
        add_database_row(out, r.address);
        out += kCrLf;
        any_block = true;
        previous_area = area;
    }
    return out;
}

}  // namespace trallis
