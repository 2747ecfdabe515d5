#include "simulation/model_series.h"

namespace trallis {

std::string model_series(Database& db, std::string_view model) {
    // Kept between calls while no table changes (a design's interfaces ask
    // one by one).
    const std::vector<DbRow>& rows = db.query_kept(
        "SELECT device_name FROM Device_Models WHERE device_model = ? COLLATE BINARY "
        "ORDER BY rowid LIMIT 1",
        std::string(model));
    return rows.empty() ? std::string() : rows.front().text(std::size_t{0});
}

}  // namespace trallis
