// The device keys of per-device rows (a device's dev_num from dev_names) and
// the kind and model of a device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database.h"
#include "simulation/device_kind.h"

namespace trallis {

struct Simulation;

// dev_num of a device name, compared without regard to case; none when the
// device has no row in dev_names.
std::optional<std::int64_t> device_number(Database& db, std::string_view dev_name);
// dev_num of the active device (0 when it has none).
std::int64_t current_device_number(Simulation& sim);
// A device's kind and model as table Device holds them.
struct StoredDevice {
    DeviceKind kind;
    std::string model;
};
// The row of table Device for a device name, compared without regard to
// case; none when the device has none. A kind number that stands for no kind
// throws DatabaseError.
[[nodiscard]] std::optional<StoredDevice> stored_device(Database& db, std::string_view dev_name);

}  // namespace trallis
