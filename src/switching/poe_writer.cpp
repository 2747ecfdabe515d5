#include "switching/poe_writer.h"

#include <cstdint>
#include <string>

#include "grammar/value_checks.h"
#include "platform/database.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The rows a port statement selects: every PoE port of the device for "all".
void update_ports(Simulation& sim, const std::string& assignment, const std::string& port,
                  const DbValue& value) {
    const std::int64_t dev = current_device_number(sim);
    if (port == "all")
        sim.db.run_values("UPDATE poe_details_temp SET " + assignment + " WHERE dev_num = ?", {value, dev});
    else
        sim.db.run_values("UPDATE poe_details_temp SET " + assignment + " WHERE dev_num = ? AND int_name = ?",
                          {value, dev, port});
}

}  // namespace

void set_poe_parameter(Simulation& sim) {
    const auto& w = sim.statement.cmd_words;
    // The typed watts go in as text: the column's numeric type keeps 15.5 as a
    // fraction and 18 as a whole number.
    if (w[3] == "maximum-power") update_ports(sim, "max_power = ?", w[2], DbValue{w[4]});
    else if (w[3] == "priority") update_ports(sim, "priority = ?", w[2], DbValue{w[4]});
    else if (w[3] == "disable") update_ports(sim, "int_status = ?", w[2], DbValue{std::int64_t{0}});

    if (w[1] == "guard-band") {
        const auto watts = digits_value(w[2]);
        if (watts && *watts <= 19) sim.network.poe_guard_band = static_cast<std::int16_t>(*watts);
    } else if (w[1] == "management") {
        sim.network.poe_management = w[2];
    }
}

}  // namespace trallis
