#include "simulation/device_lookup.h"

#include <string>

#include "simulation/simulation.h"

namespace trallis {

std::optional<std::int64_t> device_number(Database& db, std::string_view dev_name) {
    auto row = db.query_one(
        "SELECT dev_num FROM dev_names WHERE dev_name = ? COLLATE NOCASE ORDER BY rowid", dev_name);
    if (!row) return std::nullopt;
    return row->integer(std::size_t{0});
}

std::int64_t current_device_number(Simulation& sim) {
    return device_number(sim.db, sim.device.cur_devname).value_or(0);
}

std::optional<StoredDevice> stored_device(Database& db, std::string_view dev_name) {
    // The table names devices by their device names. A host name may equal
    // another device's name (in other letters too), so it is never looked up.
    auto row = db.query_one(
        "SELECT Dev_Index, Dev_Cat FROM Device WHERE Device_Name = ? COLLATE NOCASE ORDER BY rowid",
        dev_name);
    if (!row) return std::nullopt;
    return StoredDevice{device_kind_from_stored(row->integer(0), "Device"), row->text(1)};
}

}  // namespace trallis
