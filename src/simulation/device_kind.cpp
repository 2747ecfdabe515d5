/*
 * Maps a stored kind number to its DeviceKind, or throws DatabaseError naming the table and
 * number.
 */
#include "simulation/device_kind.h"

#include <string>

#include "platform/database.h"

namespace trallis {

DeviceKind device_kind_from_stored(std::int64_t stored, std::string_view table) {
    if (const std::optional<DeviceKind> kind = device_kind_of_number(stored)) return *kind;
    // Reading 4 from Device gives "table Device holds 4, which is no device kind ...".
    throw DatabaseError("table " + std::string(table) + " holds " + std::to_string(stored) +
                        ", which is no device kind (1 router, 2 switch, 3 PC)");
}

}  // namespace trallis
