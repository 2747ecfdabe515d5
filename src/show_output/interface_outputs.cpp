/*
 * Renders the active device's interface show commands from its interface rows in the database.
 * These are a terse table, a brief listing whose speeds come from the committed configuration
 * text, and per-interface detail texts. A router interface's detail is chosen by the text before
 * the first "-" of its name, which selects one fixed template. In those templates only the Detail
 * fields, filled from the speed lookup and the interface row, vary. A switch port's detail instead
 * fills the port's address and the switch's MAC address into a single fixed text.
 */
#include "show_output/interface_outputs.h"

#include <vector>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/device_lookup.h"
#include "simulation/model_series.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// The text before the first "-", trimmed; none for a name without "-".
std::string type_prefix(const std::string& name) {
    // For "ge-0/0/1" this gives "ge"; blanks around the part before the dash are trimmed.
    const auto dash = name.find('-');
    return dash == std::string::npos ? std::string() : trim_blanks(name.substr(0, dash));
}

bool has_prefix(const std::string& name) { return name.find('-') != std::string::npos; }

// The listing's type word, and its speed when the type fixes it.
struct TypeAndSpeed {
    std::string type;
    std::string speed;
};

TypeAndSpeed brief_type(const std::string& name, const std::string& stored_speed) {
    // A stored speed of "100m" gives with_bps "100mbps", while "unassigned" stays as it is.
    const std::string with_bps = stored_speed == "unassigned" ? stored_speed : stored_speed + "bps";
    // A name with no dash has no prefix to match, and only the exact name "Ethernet0" gets a type.
    if (!has_prefix(name)) return {name == "Ethernet0" ? "ETHERNET" : "", with_bps};
    const std::string p = type_prefix(name);
    // SONET shows the stored speed without "bps"; T1 and E1 below replace the speed with their own
    // names.
    if (p == "so") return {"SONET", stored_speed};
    if (p == "se") return {"SERIAL", with_bps};
    if (p == "t1") return {"T1", "T1"};
    if (p == "e1") return {"E1", "E1"};
    if (p == "t3") return {"T3", with_bps};
    if (p == "fe") return {"FAST ETHERNET", with_bps};
    if (p == "ge") return {"GIGABIT ETHERNET", with_bps};
    // An unrecognised prefix leaves the type empty but still shows the speed with "bps".
    return {"", with_bps};
}

// The fields of a router interface's detail text.
struct Detail {
    // far is the interface's next-hop address and local is its own address, both taken from its
    // row. state and link stay empty when no row matches.
    std::string name, state, link, speed, far, local;
};

// Each template returns the lines of one type's fixed text. Only the name, state, link, speed and
// the two addresses vary; the indexes, hardware addresses and rates are the same for every
// interface of that type.
std::vector<std::string> fe_template(const Detail& d) {
    return {"Physical interface: " + d.name + ", " + d.state + ", Physical link is " + d.link,
            "Interface index: 128, SNMP ifIndex: 22",
            "Link-level type: Ethernet, MTU: 1514, Speed: " + d.speed +
                ", Loopback: Disabled, Source filtering: Disabled, Flow control: Enabled",
            "Device flags   : Present Running",
            "Interface flags: SNMP-Traps Internal: 0x4000",
            "CoS queues     : 4 supported, 4 maximum usable queues",
            "Current address: 00:05:85:02:38:00, Hardware address: 00:05:85:02:38:00",
            "Last flapped   : 2006-01-20 14:50:58 PST (2w4d 00:44 ago)",
            "Input rate     : 0 bps (0 pps)",
            "Output rate    : 0 bps (0 pps)",
            "Active alarms  : None",
            "Active defects : None",
            "Logical interface " + d.name + ".0 (Index 66) (SNMP ifIndex 198)",
            "Flags: SNMP-Traps Encapsulation: ENET2",
            "Protocol inet, MTU: 1500",
            "Flags: None",
            "Addresses, Flags: Is-Preferred Is-Primary",
            "Destination: " + d.far + " , Local: " + d.local + " , Broadcast: 10.10.10.255"};
}

// Used only for ge interfaces on M-series routers, as router_interface_detail checks before
// calling it.
std::vector<std::string> ge_template(const Detail& d) {
    return {"Physical interface:" + d.name + ", " + d.state + ", Physical link is " + d.link,
            "Interface index : 167, SNMP ifIndex: 35",
            "Link-level type : 52, MTU: 1522, Speed: " + d.speed + ", Loopback: Disabled,",
            "Source filtering: Disabled, Flow control: Enabled, Auto-negotiation: Enabled",
            "Remote fault    : Online",
            "Device flags    : Present Running",
            "Interface flags: SNMP-Traps Internal: 0x4000",
            "CoS queues      : 4 supported, 4 maximum usable queues",
            "Current address : 00:05:85:4a:e9:7c, Hardware address : 00:05:85:4a:e9:7c",
            "Last flapped    : 2006-08-10 17:25:10 PDT (00:01:08 ago)",
            "Input rate      : 0 bps (0 pps)",
            "Output rate     : 0 bps (0 pps",
            "Ingress rate at Packet Forwarding Engine      : 0 bps (0 pps)",
            "Ingress drop rate at Packet Forwarding Engine : 0 bps (0 pps)",
            "Active alarms  : None",
            "Active defects : None",
            "Logical interface " + d.name + ".0 (Index 72) (SNMP ifIndex 69) ",
            // The flags and the VLAN tags share one line, a blank between them.
            "  Flags: SNMP-Traps 0x4000 VLAN-Tag [ 0x8100.512 0x8100.513 ] "
            "In(pop-swap 0x8100.530) Out(swap-push 0x8100.512 0x8100.513)",
            "Encapsulation : VLAN-CCC",
            "Input packets : 0 ",
            "Output packets: 0 Protocol ccc, MTU: 1522 Flags: Is-Primary "};
}

// Used for so interfaces, whose speed arrives without "bps".
std::vector<std::string> so_template(const Detail& d) {
    return {"Physical interface:" + d.name + ", " + d.state + ", Physical link is " + d.link,
            "  Interface index: xxx, SNMP ifIndex: xx",
            "  Link-level type: PPP, MTU: 4474, Clocking: Internal, SDH mode, Speed: " + d.speed + ",",
            "  Loopback: None, FCS: 16, Payload scrambler: Enabled",
            "  Device flags   : Present Running",
            "  Interface flags: Point-To-Point ",
            "  Logical interface " + d.name +
                ".0 (Index xx) (SNMP ifIndex xx)  Flags: Point-To-Point SNMP-Traps 0x4000 "
                "Encapsulation: PPP",
            "    Protocol inet, MTU: 4470",
            "      Destination: " + d.far + ", Local: " + d.local + ", Broadcast: 10.0.12.3",
            "    Protocol iso, MTU: 4470",
            "      Flags: Protocol-Down",
            "    Protocol mpls, MTU: 4458",
            "      Flags: Protocol-Down, Is-Primary",
            "",
            "Output omitted for brevity"};
}

// Shows d.speed as the maximum speed.
std::vector<std::string> se_template(const Detail& d) {
    return {"Physical interface: " + d.name + ", " + d.state + ", Physical link is " + d.link,
            "  Interface index: 144, SNMP ifIndex: 41",
            "  Type: Serial, Link-level type: PPP, MTU: 1504, Maximum speed: " + d.speed,
            "  Device flags   : Present Running",
            "  Interface flags: Point-To-Point Internal: 0x4000",
            "  Link flags     : Keepalives",
            "  Logical interface " + d.name + ".0 (Index 71) (SNMP ifIndex 45) ",
            "    Flags: Point-To-Point SNMP-Traps 0x4000 Encapsulation: PPP",
            "    Protocol inet, MTU: 1500",
            "        Destination: " + d.far + ", Local: " + d.local + ", Broadcast: 12.0.0.3",
            "",
            "Output omitted for brevity"};
}

// The speed line always reads T1; this template does not use d.speed.
std::vector<std::string> t1_template(const Detail& d) {
    return {"Physical interface:" + d.name + ", " + d.state + ", Physical link is " + d.link,
            "  Interface index: 149, SNMP ifIndex: 45",
            "  Link-level type: PPP, MTU: 1504, Clocking: Internal, Speed: T1,",
            "  Loopback: None, FCS: 16, Framing: ESF",
            "  Device flags   : Present Running",
            "  Interface flags: Point-To-Point ",
            "  Logical interface " + d.name + ".0 (Index 66) (SNMP ifIndex 51)",
            "    Flags: Hardware-Down Point-To-Point SNMP-Traps Encapsulation: PPP",
            "  Protocol inet, MTU: 1500",
            "    Destination: " + d.far + ", Local: " + d.local + ", Broadcast: 1.1.1.255",
            "",
            "Output omitted for brevity"};
}

// Like the T1 text, this writes E1 as the speed and leaves d.speed unused.
std::vector<std::string> e1_template(const Detail& d) {
    return {"Physical interface:" + d.name + ", " + d.state + ", Physical link is " + d.link,
            "  Interface index: 146, SNMP ifIndex: 37",
            "  Link-level type: Frame-Relay, MTU: 1504, Clocking: Internal, Speed: E1,",
            "  Loopback: None, FCS: 16, Framing: G704",
            "  Device flags   : Present Running",
            "  Interface flags: Link-Layer-Down Point-To-Point SNMP-Traps 16384",
            "  Logical interface " + d.name + ".0 (Index 72) (SNMP ifIndex 32) ",
            "  Protocol inet, MTU: 1500",
            "    Destination: " + d.far + ", Local: " + d.local + ", Broadcast: 10.1.3.255",
            "",
            "Output omitted for brevity"};
}

}  // namespace

std::string interfaces_terse(Simulation& sim) {
    // The header comes first. Each interface then adds a line after a line end, so the table has
    // no leading empty line.
    std::string out = "interface    Admin   Link   Proto   Local             Remote";
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname)) {
        // Admin and link status both come from the same int_status flag, so the two columns always
        // agree.
        const char* status = r.int_status ? "up" : "down";
        out += kCrLf;
        append_padded(out, r.interface_name, 13);
        append_padded(out, status, 8);
        append_padded(out, status, 7);
        // Every interface is shown with family inet and a remote of 0/0.
        out += "inet    ";
        append_padded(out, r.interface_ip, 18);
        out += "0/0";
    }
    return out;
}

std::string interfaces_brief(Simulation& sim) {
    // The committed configuration is read once here and then searched for each interface's speed.
    const std::vector<std::string> committed = read_lines_strict(sim.file(kCommittedText));
    std::string out;
    for (const InterfaceRow& r : device_interfaces(sim.db, sim.device.cur_devname)) {
        const TypeAndSpeed ts = brief_type(
            r.interface_name, interface_speed(committed, sim.device.cur_devname, r.interface_name));
        out += kCrLf;
        // Two line ends before each interface put an empty line ahead of every block, including
        // the first.
        out += kCrLf;
        out += "Physical interface: " + r.interface_name + ", " +
               (r.int_status ? "Enabled" : "Disabled") + ", Physical link is " +
               (r.int_status ? "up" : "down");
        out += kCrLf;
        // Every type shares the PPP link-level line. When brief_type finds no type, the text reads
        // "Clocking: Internal,  mode" with two blanks.
        out += "Link-level type: PPP, MTU: 4474, Clocking: Internal, " + ts.type +
               " mode, Speed: " + ts.speed;
    }
    return out;
}

std::string router_interface_detail(Simulation& sim, const std::string& name) {
    // A name without a dash is matched as a whole, so "Ethernet0" matches no template and gives an
    // empty text.
    const std::string prefix = has_prefix(name) ? type_prefix(name) : name;
    Detail d;
    d.name = name;
    d.speed = get_interface_speed(sim, name);
    // This agrees with brief_type: only so interfaces and unassigned speeds go without "bps".
    if (prefix != "so" && d.speed != "unassigned") d.speed += "bps";
    const std::vector<InterfaceRow> rows = device_interfaces(sim.db, sim.device.cur_devname);
    // Without a matching row, the addresses, state and link stay empty in the text.
    if (const InterfaceRow* row = find_interface(rows, name)) {
        d.local = row->interface_ip;
        d.far = row->next_interface_ip;
        const bool enabled = row->int_status;
        d.state = enabled ? "Enabled" : "Disabled";
        d.link = enabled ? "up" : "down";
    }
    // The model is needed only for the ge case, which is rendered only on M-series routers. A ge
    // interface on any other model gives an empty text.
    const std::string model = hardware_model(sim);
    if (prefix == "fe") return join_crlf(fe_template(d));
    if (prefix == "ge" && model_series(sim.db, model) == kMSeriesRouters)
        return join_crlf(ge_template(d));
    if (prefix == "so") return join_crlf(so_template(d));
    if (prefix == "se") return join_crlf(se_template(d));
    if (prefix == "t1") return join_crlf(t1_template(d));
    if (prefix == "e1") return join_crlf(e1_template(d));
    // Any other prefix gives an empty text.
    return {};
}

std::string switch_interface_detail(Simulation& sim, const std::string& name) {
    // The port is looked up by the active device's number, while the MAC address below is looked
    // up by its name.
    const std::int64_t n = current_device_number(sim);
    const std::vector<InterfaceRow> rows = device_number_interfaces(sim.db, n);
    const InterfaceRow* row = find_interface(rows, name);
    // The device's first stored MAC row is used. With no MAC row, or no matching port, the
    // matching address is left empty.
    auto mac =
        sim.db.query_one("SELECT mac_addr FROM switch_macaddr WHERE dev_name = ? ORDER BY rowid",
                         sim.device.cur_devname);
    return show_switch_interface(name, row ? row->interface_ip : std::string(),
                                 mac ? mac->text(std::size_t{0}) : std::string());
}

std::string show_switch_interface(const std::string& name, const std::string& current_address,
                                  const std::string& hardware_address) {
    // Only the name and the two addresses vary; the link is always shown as down and the packet
    // counters as zero.
    return join_crlf({
        "Physical interface: " + name + ",Enabled, Physical link is Down",
        "  Link-level type: Ethernet, MTU: 1514, Speed: Unspecified, Loopback: Disabled,",
        "  Source filtering: Disabled, Flow control: Enabled, Auto-negotiation: Enabled",
        "  Remote fault: Online",
        "  Device flags   : Present Running Down",
        "  Interface flags: Hardware-Down SNMP-Traps Internal: 0x0",
        "  CoS queues     : 8 supported, 8 maximum usable queues",
        "  Current address: " + current_address + ", Hardware address: " + hardware_address,
        "  Last flapped   : 2008-01-16 11:40:53 UTC (4d 02:30 ago)",
        "  Input rate     : 0 bps (0 pps)",
        "  Output rate    : 0 bps (0 pps)",
        "  Ingress rate at Packet Forwarding Engine      : 0 bps (0 pps)",
        "  Ingress drop rate at Packet Forwarding Engine : 0 bps (0 pps)",
        "  Active alarms  : None",
        "  Active defects : None",
        "",
        "Logical interface " + name + ".0 (Index 65) (SNMP ifIndex 22)",
        "  Flags: SNMP-Traps",
        "  Encapsulation: ENET2",
        "  Input packets : 0 ",
        "  Output packets: 0",
        "Protocol eth-switch",
        "  Flags: None ",
    });
}

}  // namespace trallis
