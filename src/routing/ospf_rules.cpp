#include "routing/ospf_rules.h"

#include <optional>

#include "platform/text_util.h"

namespace trallis {

namespace {

// The device of an OSPF address (one whose interface row is marked "o").
std::optional<std::int64_t> ospf_device(const CommittedNetwork& network, std::string_view address) {
    const InterfaceRow* row = network.row_of(address);
    if (!row || row->interface_protocol != "o") return std::nullopt;
    return row->dev_num;
}

// The area row of an interface on a device; nullptr when it is in none.
const OspfAreaTables::Area* area_of(const OspfAreaTables& ospf, std::int64_t dev_num,
                                    std::string_view interface_name) {
    for (const auto& area : ospf.areas) {
        if (area.dev_num != dev_num) continue;
        for (const auto& member : ospf.interfaces)
            if (member.ref == area.index && iequals(member.interface_name, interface_name))
                return &area;
    }
    return nullptr;
}

// An interface in no area counts as area 0 with no type.
std::int64_t area_number(const OspfAreaTables::Area* area) { return area ? area->area_num : 0; }

// The device's row of an area number is connected to the backbone.
bool connected(const OspfAreaTables& ospf, std::int64_t dev_num, std::int64_t area_num) {
    for (const auto& area : ospf.areas)
        if (area.dev_num == dev_num && area.area_num == area_num) return area.con_to_backbone;
    return false;
}

}  // namespace

OspfAreaTables OspfAreaTables::load(Database& db) {
    OspfAreaTables t;
    for (const DbRow& r : db.query("SELECT \"index\", area_num, dev_num, con_to_backbone, area_type "
                                   "FROM area_pmt ORDER BY rowid"))
        t.areas.push_back({r.integer(0), r.integer(1), r.integer(2), r.flag(3), r.text(4)});
    for (const DbRow& r : db.query("SELECT interface_name, ref FROM ospf_interfaces_pmt ORDER BY rowid"))
        t.interfaces.push_back({r.text(0), r.integer(1)});
    return t;
}

bool ospf_cond_check(const CommittedNetwork& network, const OspfAreaTables& ospf,
                     std::string_view ip, std::string_view next_hop_ip, std::string_view iface,
                     std::string_view next_iface) {
    const auto d1 = ospf_device(network, ip);
    if (!d1) return false;
    const auto d2 = ospf_device(network, next_hop_ip);
    if (!d2) return false;
    return area_number(area_of(ospf, *d1, iface)) == area_number(area_of(ospf, *d2, next_iface));
}

bool ospf_area_cond_check(const CommittedNetwork& network, const OspfAreaTables& ospf,
                          std::string_view ip, std::string_view next_hop_ip,
                          std::string_view iface, std::string_view next_iface) {
    const auto d1 = ospf_device(network, ip);
    if (!d1) return false;
    const auto d2 = ospf_device(network, next_hop_ip);
    if (!d2) return false;
    const OspfAreaTables::Area* from = area_of(ospf, *d1, iface);
    const OspfAreaTables::Area* to = area_of(ospf, *d2, next_iface);
    const std::int64_t a1 = area_number(from);
    const std::int64_t a2 = area_number(to);
    if (a1 == a2) return true;
    if (!connected(ospf, *d1, a1) || !connected(ospf, *d2, a2)) return false;
    const std::string t1 = from ? from->area_type : std::string();
    const std::string t2 = to ? to->area_type : std::string();
    // Traffic may leave a normal or stub area and enter any of the three
    // kinds; a stub area without summaries is entered but never left.
    return (t1 == "S" || t1 == "D") && (t2 == "S" || t2 == "D" || t2 == "T");
}

}  // namespace trallis
