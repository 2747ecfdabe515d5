// The devices of the design tables as every reader takes them: hostnames
// joined with the model table, in placing order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"

namespace trallis::designer {

struct PlacedDevice {
    std::string model;
    std::string host;
    int x = 0;  // top-left corner of the icon on the canvas
    int y = 0;
};

// Every placed device, in placing order (a device whose model the model
// table does not hold is left out).
std::vector<PlacedDevice> placed_devices(Database& db);

// The placed device named `host` (whatever its case).
std::optional<PlacedDevice> placed_device(Database& db, const std::string& host);

}  // namespace trallis::designer
