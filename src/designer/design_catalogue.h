// The designer's model catalogue: the palette's groups and leaves and the
// kind of every model, read from the model tables, and the connectors with
// the category, colour and width of the cables they draw. A leaf's text is
// the model name used everywhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"

namespace trallis::designer {

// What a palette leaf places: a device of one kind, or a cable (connector).
enum class PaletteKind { router, pc, sw, connector, none };

struct PaletteGroup {
    std::string text;
    std::vector<std::string> leaves;
    PaletteKind kind = PaletteKind::none;  // of its leaves
};

// The palette's groups in order, each with its leaves in order: the models
// of the reference tables in the order of Device_Models.device_id, grouped
// by their series (device_name), and the connectors' group before the first
// group of switches.
[[nodiscard]] std::vector<PaletteGroup> palette_groups(Database& db);

// The kind of a palette text: a model's from model_limits, compared exactly
// (letter case included), or a connector; `none` for a group or an unknown
// text.
[[nodiscard]] PaletteKind kind_of_model(Database& db, std::string_view model);
[[nodiscard]] bool is_device_model(Database& db, std::string_view model);
[[nodiscard]] bool is_j_series(Database& db, std::string_view model);
// The prefix of proposed host names: "R", "SW" or "PC".
std::string_view host_prefix(PaletteKind kind);

// One row of a model's slot and media tables: a PIM_SlotInfo row of the
// model with one Media_Info row of that slot.
struct SlotMediaRow {
    std::string slot_description;  // pim_des: the built-in slot's name or a module
    // The slot of the model's built-in ports; its other slot rows are the
    // modules it takes.
    bool built_in = false;
    int slot_count = 0;            // noof_pimslots
    std::string media_type;        // "GigabitEthernet", "FastEthernet", ...
    int ports = 0;                 // noofports
};
// The rows of `model` (compared exactly, letter case included), in the order
// of PIM_SlotInfo.pim_id, then of Media_Info.
[[nodiscard]] std::vector<SlotMediaRow> slot_media_rows(Database& db, const std::string& model);

// Colours are 0xBBGGRR values (red in the lowest byte).
struct Connector {
    std::string_view text;
    std::string_view category;
    std::uint32_t colour;
    int width;
};
// The connector of a palette text, none for any other text.
std::optional<Connector> connector_of(std::string_view text);

// The canvas: fixed size in pixels, 30 x 30 icons, names 30 pixels below.
inline constexpr int kCanvasWidth = 545;
inline constexpr int kCanvasHeight = 425;
inline constexpr int kIconSize = 30;

// A coordinate made whole: nearest whole number, halves to the even one.
int whole(double v);

}  // namespace trallis::designer
