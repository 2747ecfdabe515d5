#include "simulation/device_lookup.h"

#include "simulation/simulation.h"

namespace trallis {

std::optional<std::int64_t> device_number(Database& db, std::string_view dev_name) {
    auto row = db.query_one(
        "SELECT dev_num FROM dev_names WHERE dev_name = ? COLLATE NOCASE ORDER BY rowid", dev_name);
    if (!row) return std::nullopt;
    return row->integer(std::size_t{0});
}

std::int64_t current_device_number(Simulation& sim) {
    return device_number(sim.db, sim.cur_devname).value_or(0);
}

}  // namespace trallis
