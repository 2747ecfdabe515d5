/*
 * Builds the text of three BGP show commands for the device numbered by current_device_number. The
 * text comes from its rows in BGP_negdetails_pmt and its AS number in BGP_details_pmt. Every query
 * here binds that number, so other devices' rows never appear. Lines are joined with kCrLf, and
 * counters the store does not keep are written as fixed zeros or NA. The neighbour output also
 * reads the device's interface rows to name its own end of each peering.
 */
#include "show_output/bgp_outputs.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"

namespace trallis {

namespace {

// Gives the first column of the row query_one returns, as an integer, and 0 when there is none.
// get_local_as_number uses it to read a plain value, not a count.
std::int64_t count_of(Simulation& sim, const std::string& sql, std::int64_t n) {
    auto row = sim.db.query_one(sql, n);
    return row ? row->integer(std::size_t{0}) : 0;
}

std::int64_t count_bgp_groups(Simulation& sim, std::int64_t n) {
    return count_of(sim,
                    "SELECT count(DISTINCT group_name) FROM BGP_negdetails_pmt "
                    "WHERE dev_num = ? AND group_name <> 'UA'",
                    n);
}

// count(peer_address) skips NULL addresses as well as 'UA' ones, and counts an address once for
// each row it appears in.
std::int64_t count_bgp_peers(Simulation& sim, std::int64_t n) {
    return count_of(sim,
                    "SELECT count(peer_address) FROM BGP_negdetails_pmt "
                    "WHERE dev_num = ? AND peer_address <> 'UA'",
                    n);
}

std::int64_t get_local_as_number(Simulation& sim, std::int64_t n) {
    // Ordered by rowid so the device's earliest stored row gives the number, and 0 when it has
    // none.
    return count_of(sim, "SELECT as_number FROM BGP_details_pmt WHERE dev_num = ? ORDER BY rowid",
                    n);
}

// The hold time shown: the stored one, 90 when unset.
std::int64_t hold_time_shown(std::int64_t stored) { return stored == 0 ? 90 : stored; }

// The active device's own address and interface on the link to a peer.
struct LocalEnd {
    std::string address;
    std::string interface_name;
};

// The first addressed interface facing the peer gives the address, the first
// named one the interface. A row without a neighbour ("UA") faces no link:
// without this test it would match every interface that has no far end.
LocalEnd local_end_for_peer(const std::vector<InterfaceRow>& rows, const std::string& peer) {
    // The address and the interface name may come from different rows, each from the first
    // matching row that has one. With no match both stay empty, and the neighbour text shows an
    // empty local address.
    LocalEnd end;
    if (iequals(peer, "UA")) return end;
    bool have_address = false, have_name = false;
    for (const InterfaceRow& r : rows) {
        if (!iequals(r.next_interface_ip, peer)) continue;
        if (!have_address && !iequals(r.interface_ip, kUnassigned)) {
            end.address = r.interface_ip;
            have_address = true;
        }
        if (!have_name && !iequals(r.interface_name, kUnassigned)) {
            end.interface_name = r.interface_name;
            have_name = true;
        }
    }
    return end;
}

// One group entry of the group listing: its heading lines and its peers.
void add_group_entry(Simulation& sim, std::string& out, std::int64_t n, const std::string& as,
                     const DbRow& g) {
    const std::string group = g.text(std::size_t{0});
    auto peers = sim.db.query_one(
        "SELECT count(peer_address) FROM BGP_negdetails_pmt WHERE dev_num = ? "
        "AND group_name = ? AND peer_address <> 'UA'",
        n, group);
    // The same count is printed as both total and established peers.
    const std::string c = std::to_string(peers ? peers->integer(std::size_t{0}) : 0);
    // Each entry starts with a line break, so the listing begins with an empty line.
    out += kCrLf;
    out += "Group Type: " + g.text(std::size_t{1}) + " Local AS: " + as;
    out += kCrLf;
    out += "Name: " + group + " Index: 0 Flags: NA";
    out += kCrLf;
    out += "Holdtime: " + std::to_string(hold_time_shown(g.integer(std::size_t{2})));
    out += kCrLf;
    out += "Total peers: " + c + " Established: " + c;
    // Lists the peer_address of every row of the group, in rowid order.
    for (const DbRow& p : sim.db.query(
             "SELECT peer_address FROM BGP_negdetails_pmt WHERE dev_num = ? "
             "AND group_name = ? ORDER BY rowid",
             n, group)) {
        out += kCrLf;
        out += p.text(std::size_t{0});
    }
}

}  // namespace

std::string show_bgp_group(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::string as = std::to_string(get_local_as_number(sim, n));
    std::string out;
    // Groups by name, type and hold time, so a group stored with two hold times gives two entries.
    // Each entry has the group's full peer count and list. Entries follow the first row of each
    // combination.
    for (const DbRow& g : sim.db.query(
             "SELECT group_name, type_name, hold_time FROM BGP_negdetails_pmt "
             "WHERE dev_num = ? AND group_name <> 'UA' AND type_name <> 'UA' "
             "GROUP BY group_name, type_name, hold_time ORDER BY min(rowid)",
             n))
        add_group_entry(sim, out, n, as, g);
    // A device without any group gives the empty text, with no totals below it.
    if (out.empty()) return out;
    // Counts rows, not distinct peers, whose type_name is exactly 'external' or 'internal'.
    const auto external = count_of(
        sim, "SELECT count(*) FROM BGP_negdetails_pmt WHERE dev_num = ? AND type_name = 'external'",
        n);
    const auto internal = count_of(
        sim, "SELECT count(*) FROM BGP_negdetails_pmt WHERE dev_num = ? AND type_name = 'internal'",
        n);
    out += kCrLf;
    out += "inet. 0: 0/0/0/0";
    out += kCrLf;
    out += "Groups: " + std::to_string(count_bgp_groups(sim, n)) +
           " Peers: " + std::to_string(count_bgp_peers(sim, n)) +
           " External: " + std::to_string(external) + " Internal: " + std::to_string(internal) +
           " Down peers: 0  Flaps: 0";
    out += kCrLf;
    out += "Table Tot Paths Act Paths Suppressed History Damp State Pending";
    out += kCrLf;
    out += "inet. 0 0 0 0 0 0";
    return out;
}

std::string show_bgp_summary(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    std::string out = "Groups: " + std::to_string(count_bgp_groups(sim, n)) +
                      " Peers: " + std::to_string(count_bgp_peers(sim, n)) + " Down peers: NA";
    out += kCrLf;
    out += "Table Tot Paths Act Paths Suppressed History Samp State Pending";
    out += kCrLf;
    out += "inet. 0 0 0 0 0 0";
    out += kCrLf;
    out += "peer              AS     InPkt  OutPkt  OutQ  Flaps  ";
    // Gives one line per stored row in rowid order: the address, then the AS, through
    // append_padded with widths 18 and 7, then fixed NA columns.
    for (const DbRow& r : sim.db.query(
             "SELECT peer_as, peer_address FROM BGP_negdetails_pmt WHERE dev_num = ? ORDER BY rowid",
             n)) {
        out += kCrLf;
        append_padded(out, r.text(std::size_t{1}), 18);
        append_padded(out, r.text(std::size_t{0}), 7);
        out += "NA     NA      NA    NA";
    }
    out += kCrLf;
    out += "Output omitted for brevity";
    return out;
}

std::string show_bgp_neighbor(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::string as = std::to_string(get_local_as_number(sim, n));
    // The active device's interface rows, read once for all peers.
    const std::vector<InterfaceRow> interfaces = device_interfaces(sim.db, sim.device.cur_devname);
    std::string out;
    for (const DbRow& r : sim.db.query(
             "SELECT type_name, peer_as, peer_address, hold_time FROM BGP_negdetails_pmt "
             "WHERE dev_num = ? ORDER BY rowid",
             n)) {
        const std::string type = r.text(std::size_t{0});
        const std::string peer_as = r.text(std::size_t{1});
        const std::string peer = r.text(std::size_t{2});
        const std::int64_t hold_value = hold_time_shown(r.integer(std::size_t{3}));
        const std::string hold = std::to_string(hold_value);
        // A third of the hold time, rounded half away from zero: 90 gives 30, 100 gives 33, 5
        // gives 2.
        const std::string keepalive =
            std::to_string(std::llround(static_cast<double>(hold_value) / 3.0));
        const LocalEnd local = local_end_for_peer(interfaces, peer);
        // Every element is a std::string so the braced list deduces one initializer_list type; a
        // bare literal among them would not compile. Each line, the empty one included, ends with
        // kCrLf. So each peer's block ends with a line break, and a device with no rows gives the
        // empty text.
        for (const std::string& line : {
                 "Peer: " + peer + " AS " + peer_as + " Local: " + local.address + " AS " + as,
                 "  Type:" + type + " State: Established Flags: <sync> ",
                 std::string("  Last State: Idle          Last Event: Start "),
                 std::string("  Last Error: None"),
                 std::string("  Options: <Preference PeerAS Refresh>"),
                 "  Holdtime: " + hold + " Preference: 170",
                 std::string("  Number of flaps: NA"),
                 "  Peer ID: " + peer + " Local ID: " + local.address + " Active Holdtime: " + hold,
                 "  Keepalive Interval: " + keepalive + " Peer index: 0",
                 std::string("  BFD: disabled, down"),
                 std::string(),
                 "  Local Interface: " + local.interface_name + ".0",
                 std::string("  output omitted for brevity"),
                 "  Peer supports  4 byte AS extension (peer-as " + peer_as + ")",
                 std::string("  RIB State: BGP restart is complete"),
                 std::string("  Send state: in sync"),
                 std::string("  Active prefixes: 0 "),
                 std::string("  Received prefixes: 0"),
                 std::string("  Accepted prefixes 0 "),
                 std::string("  Suppressed due to damping: 0"),
                 std::string("  Advertised prefixes: 0")}) {
            out += line;
            out += kCrLf;
        }
    }
    return out;
}

}  // namespace trallis
