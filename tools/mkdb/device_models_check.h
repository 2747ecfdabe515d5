// Build-time checks of the model tables against each other: every model of
// devicetemplate has its Device_Models row (same number) and its
// model_limits row, and those name no other model; a series' models stand
// together; every slot row has one Media_Info row, and no model more than six
// module slots; each module that a slot dialog offers gives the ports that
// its Media_Info row names.
#pragma once

#include <string>
#include <vector>

#include "platform/database.h"

namespace trallis::mkdb {

std::vector<std::string> check_device_models(Database& db, const std::string& file);

}  // namespace trallis::mkdb
