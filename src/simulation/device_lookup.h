// The device keys of per-device rows (a device's dev_num from dev_names) and
// the kind and model of the active device.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/database.h"

namespace trallis {

struct Simulation;

// dev_num of a device name, compared without regard to case; none when the
// device has no row in dev_names.
std::optional<std::int64_t> device_number(Database& db, std::string_view dev_name);
// dev_num of the active device (0 when it has none).
std::int64_t current_device_number(Simulation& sim);
// dev_type and dev_model of the active device from table Device, found by its
// device name (both kept when it has no row).
void read_active_device_kind(Simulation& sim);

}  // namespace trallis
