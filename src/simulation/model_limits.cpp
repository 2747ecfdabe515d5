/*
 * Reads the first model_limits row of a model, in rowid order, and makes it a ModelLimits, with
 * the kind decoded from its stored integer. A model with no row gives none.
 */
#include "simulation/model_limits.h"

namespace trallis {

std::optional<ModelLimits> model_limits(Database& db, std::string_view model) {
    auto row = db.query_one(
        "SELECT kind, vlan_id_max, poe_max_watts, poe_default_watts, poe_ports FROM model_limits "
        "WHERE model = ? ORDER BY rowid",
        model);
    if (!row) return std::nullopt;
    // A watt column may hold a real or an integer. Either comes back as a double, so a stored 15
    // gives 15.0.
    auto number = [&row](std::size_t pos) {
        const DbValue& v = row->values[pos];
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return static_cast<double>(row->integer(pos));
    };
    return ModelLimits{device_kind_from_stored(row->integer(std::size_t{0}), "model_limits"),
                       row->integer(std::size_t{1}), number(2), number(3),
                       row->text(std::size_t{4})};
}

}  // namespace trallis
