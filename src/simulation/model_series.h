// The series of a device model, from the shipped table Device_Models: the
// group the designer's palette shows it in (its device_name). Behaviour that
// belongs to a series names the series; which models it holds is data.
#pragma once

#include <string>
#include <string_view>

#include "platform/database.h"

namespace trallis {

inline constexpr std::string_view kJSeriesRouters = "J-Series Routers";
inline constexpr std::string_view kMSeriesRouters = "M-Series Routers";
inline constexpr std::string_view kEx2200Switches = "EX2200-Series Switches";

// The series of a model, its name compared exactly (letter case included);
// empty for a model the table does not know.
[[nodiscard]] std::string model_series(Database& db, std::string_view model);

}  // namespace trallis
