#include "routing/virtual_links.h"

#include <algorithm>
#include <optional>

#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The device that owns the address in the candidate interface table.
std::string device_owning(Simulation& sim, const std::string& address) {
    const auto row = sim.db.query_one(
        "SELECT n.dev_name FROM interface_details_temp i JOIN dev_names n ON n.dev_num = i.dev_num "
        "WHERE i.interface_ip = ? ORDER BY i.rowid, n.rowid",
        address);
    return row ? row->text(std::size_t{0}) : std::string();
}

bool transit_is_stub(Simulation& sim, std::int64_t area) {
    for (const DbRow& r : sim.db.query("SELECT area_type FROM area_temp WHERE area_num = ?", area)) {
        const std::string type = r.text(std::size_t{0});
        if (type == "S" || type == "T") return true;
    }
    return false;
}

bool has_area(Simulation& sim, std::int64_t dev, std::int64_t area) {
    return sim.db.query_one("SELECT 1 FROM area_temp WHERE dev_num = ? AND area_num = ?", dev, area)
        .has_value();
}

// Whether the device's backbone row has an OSPF interface under it.
bool backbone_has_interface(Simulation& sim, std::int64_t dev) {
    return sim.db
        .query_one(
            "SELECT 1 FROM ospf_interfaces_temp WHERE ref IN "
            "(SELECT \"index\" FROM area_temp WHERE dev_num = ? AND area_num = 0)",
            dev)
        .has_value();
}

// The end without the backbone, or none when neither end has area 0. When
// both have it (each end's own statement adds its area row), the end whose
// backbone row carries an interface is the backbone end; on a tie, the
// current device.
enum class NonBackbone { none, current, far };
NonBackbone non_backbone_end(Simulation& sim, std::int64_t current, std::optional<std::int64_t> far) {
    const bool current_bb = has_area(sim, current, 0);
    const bool far_bb = far && has_area(sim, *far, 0);
    if (!current_bb && !far_bb) return NonBackbone::none;
    if (current_bb && !far_bb) return NonBackbone::far;
    if (far_bb && !current_bb) return NonBackbone::current;
    const bool far_real = backbone_has_interface(sim, *far);
    const bool current_real = backbone_has_interface(sim, current);
    return far_real && !current_real ? NonBackbone::current : NonBackbone::far;
}

// Marks every area of the device, on every device that has it, connected.
void connect_areas_of(Simulation& sim, std::int64_t dev) {
    sim.db.run(
        "UPDATE area_temp SET con_to_backbone = 1 WHERE dev_num = ? OR area_num IN "
        "(SELECT area_num FROM area_temp WHERE dev_num = ?)",
        dev, dev);
}

}  // namespace

bool CreateVirtualLink(Simulation& sim, std::int64_t transit_area, const std::string& neighbor_id) {
    const std::string far = device_owning(sim, neighbor_id);
    if (transit_is_stub(sim, transit_area)) {
        sim.statement.cmd_output = kStubTransit;
        return false;
    }
    const std::int64_t current = current_device_number(sim);
    if (!has_area(sim, current, transit_area)) return true;
    const auto far_num = far.empty() ? std::nullopt : device_number(sim.db, far);
    const NonBackbone end = non_backbone_end(sim, current, far_num);
    if (end == NonBackbone::none) return true;

    auto& pending = sim.network.pending_virtual_links;
    const auto other_half = std::find_if(pending.begin(), pending.end(), [&](const auto& h) {
        return h.origin == far && h.far == sim.device.cur_devname;
    });
    if (other_half == pending.end()) {
        pending.push_back({sim.device.cur_devname, far});
        return true;
    }
    pending.erase(other_half);
    if (end == NonBackbone::current)
        connect_areas_of(sim, current);
    else if (far_num)
        connect_areas_of(sim, *far_num);
    return true;
}

}  // namespace trallis
