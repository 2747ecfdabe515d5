/*
 * Builds the designer's palette from the model tables and answers what kind a model is, what
 * host-name prefix it takes and what slot and media rows it has. A fixed table of connectors
 * supplies the cable leaves. Stored kind numbers become palette kinds through kind_of_number. A
 * text that no model row names falls back to the connector table.
 */
#include "designer/design_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text_util.h"
#include "simulation/device_kind.h"
#include "simulation/model_series.h"

namespace trallis::designer {

namespace {

// connector_of matches on the first field only, so Gigabit and Fast Ethernet draw
// Ethernet-category cables, each with its own width.
constexpr std::array<Connector, 8> kConnectors = {{
    {"Serial", "Serial", 0x00FF00, 2},
    {"Sonet", "Sonet", 0x0000FF, 2},
    {"Ethernet", "Ethernet", 0x000000, 3},
    {"Gigabit Ethernet", "Ethernet", 0x000000, 3},
    {"Fast Ethernet", "Ethernet", 0x000000, 1},
    {"E1", "E1", 0x800000, 1},
    {"T1", "T1", 0xFF0000, 1},
    {"T3", "T3", 0xFF0000, 2},
}};

constexpr std::string_view kConnectorsGroup = "Connectors";
// The slot row of a model's built-in ports.
constexpr std::string_view kFixedSlot = "Fixed-Slot";

// The palette's kind of a model whose model_limits row holds `stored`; none
// for a number of no kind.
PaletteKind kind_of_number(std::int64_t stored) {
    // A stored number of no known kind yields none before the switch is reached.
    const std::optional<trallis::DeviceKind> kind = device_kind_of_number(stored);
    if (!kind) return PaletteKind::none;
    switch (*kind) {
        case trallis::DeviceKind::Router: return PaletteKind::router;
        case trallis::DeviceKind::Switch: return PaletteKind::sw;
        case trallis::DeviceKind::Pc: return PaletteKind::pc;
    }
    return PaletteKind::none;
}

PaletteGroup connectors_group() {
    PaletteGroup group{std::string(kConnectorsGroup), {}, PaletteKind::connector};
    for (const Connector& c : kConnectors) group.leaves.emplace_back(c.text);
    return group;
}

}  // namespace

std::vector<PaletteGroup> palette_groups(Database& db) {
    std::vector<PaletteGroup> groups;
    for (const DbRow& r :
         db.query("SELECT d.device_name, d.device_model, m.kind FROM Device_Models d "
                  "JOIN model_limits m ON m.model = d.device_model COLLATE BINARY "
                  "ORDER BY d.device_id, m.rowid")) {
        // Rows arrive in device_id order, and a new group starts whenever the series name changes
        // from the previous row. The rows (A,m1), (A,m2), (B,m3) make two groups, and each group
        // takes its kind from its first row.
        if (groups.empty() || groups.back().text != r.text(0))
            groups.push_back({r.text(0), {}, kind_of_number(r.integer(2))});
        groups.back().leaves.push_back(r.text(1));
    }
    const auto first_switches =
        std::find_if(groups.begin(), groups.end(),
                     [](const PaletteGroup& g) { return g.kind == PaletteKind::sw; });
    // With no switch group, find_if returns end and the connectors' group goes last.
    groups.insert(first_switches, connectors_group());
    return groups;
}

PaletteKind kind_of_model(Database& db, std::string_view model) {
    // Kept between calls while no table changes: a design's every interface
    // asks for its model's kind when the design is checked.
    const std::vector<DbRow>& rows = db.query_kept(
        "SELECT kind FROM model_limits WHERE model = ? COLLATE BINARY ORDER BY rowid LIMIT 1",
        std::string(model));
    // When a model has several model_limits rows, the one with the lowest rowid decides its kind.
    if (!rows.empty()) return kind_of_number(rows.front().integer(std::size_t{0}));
    return connector_of(model) ? PaletteKind::connector : PaletteKind::none;
}

bool is_device_model(Database& db, std::string_view model) {
    const PaletteKind k = kind_of_model(db, model);
    return k == PaletteKind::router || k == PaletteKind::pc || k == PaletteKind::sw;
}

bool is_j_series(Database& db, std::string_view model) {
    return model_series(db, model) == kJSeriesRouters;
}

std::string_view host_prefix(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::router: return "R";
        case PaletteKind::sw: return "SW";
        case PaletteKind::pc: return "PC";
        default: return "";
    }
}

std::vector<SlotMediaRow> slot_media_rows(Database& db, const std::string& model) {
    std::vector<SlotMediaRow> rows;
    // Each slot repeats once per media row. A slot with two media types yields two entries that
    // share its description and slot count.
    for (const DbRow& r : db.query(
             "SELECT PIM_SlotInfo.pim_des, PIM_SlotInfo.noof_pimslots, Media_Info.media_type, "
             "Media_Info.noofports FROM (Device_Models "
             "INNER JOIN PIM_SlotInfo ON Device_Models.device_id = PIM_SlotInfo.devmodel_id) "
             "INNER JOIN Media_Info ON PIM_SlotInfo.pim_id = Media_Info.pimslot_id "
             "WHERE Device_Models.device_model = ? COLLATE BINARY "
             "ORDER BY PIM_SlotInfo.pim_id, Media_Info.rowid",
             model))
        // pim_des compared without regard to case, as the column's collation
        // compares it.
        rows.push_back({r.text(0), iequals(r.text(0), kFixedSlot), static_cast<int>(r.integer(1)),
                        r.text(2), static_cast<int>(r.integer(3))});
    return rows;
}

std::optional<Connector> connector_of(std::string_view text) {
    for (const Connector& c : kConnectors)
        if (c.text == text) return c;
    return std::nullopt;
}

// Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
int whole(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace trallis::designer
