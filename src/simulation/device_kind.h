// The kinds of device, and the number that stands for each in the tables
// (Device.Dev_Index, model_limits.kind, commands1.ref of the first words).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trallis {

enum class DeviceKind { Router = 1, Switch = 2, Pc = 3 };

// Every kind, in the order of their numbers.
inline constexpr std::array<DeviceKind, 3> kDeviceKinds = {DeviceKind::Router, DeviceKind::Switch,
                                                           DeviceKind::Pc};

// The number of a kind in the tables.
[[nodiscard]] constexpr std::int64_t stored_device_kind(DeviceKind kind) {
    return static_cast<std::int64_t>(kind);
}

// The kind that a stored number stands for; none for a number of no kind.
[[nodiscard]] constexpr std::optional<DeviceKind> device_kind_of_number(std::int64_t stored) {
    for (DeviceKind kind : kDeviceKinds)
        if (stored_device_kind(kind) == stored) return kind;
    return std::nullopt;
}

// The kind that a number read from `table` stands for. A number of no kind
// throws DatabaseError naming the number and the table, which the error
// boundary shows as its message.
[[nodiscard]] DeviceKind device_kind_from_stored(std::int64_t stored, std::string_view table);

}  // namespace trallis
