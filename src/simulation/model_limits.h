// What a device model allows, from the shipped table model_limits: one place
// for the kind, the VLAN id bound and the PoE limits of every model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database.h"
#include "simulation/device_kind.h"

namespace trallis {

struct ModelLimits {
    DeviceKind kind = DeviceKind::Router;
    std::int64_t vlan_id_max = 0;    // 0: the model has no VLANs
    double poe_max_watts = 0;        // most watts a port may be given
    double poe_default_watts = 0;    // watts a PoE port shows while none was set
    std::string poe_ports;           // "none", "all", "first8" or "pic0"
};

// The limits of a model (compared without regard to case); none for a model
// the table does not know.
[[nodiscard]] std::optional<ModelLimits> model_limits(Database& db, std::string_view model);

}  // namespace trallis
