#include "designer/design_catalogue.h"

#include <array>
#include <cmath>

namespace trallis::designer {

namespace {

constexpr std::array<std::string_view, 6> kRouters = {"J2320", "J2350", "J4350",
                                                      "J6350", "M7i",   "M10i"};
constexpr std::array<std::string_view, 10> kSwitches = {
    "EX2200-24T-4G", "EX2200-24P-4G", "EX3200-24T",    "EX3200-24P",  "EX8200-48T",
    "EX8200-48T-ES", "EX8200-48F",    "EX8200-48F-ES", "EX8200-48PL", "EX8200-48TL"};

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

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view s) {
    for (auto m : list)
        if (m == s) return true;
    return false;
}

}  // namespace

const std::vector<PaletteGroup>& palette_groups() {
    static const std::vector<PaletteGroup> groups = {
        {"J-Series Routers", {"J2320", "J2350", "J4350", "J6350"}},
        {"M-Series Routers", {"M7i", "M10i"}},
        {"Other devices", {"PC"}},
        {"Connectors",
         {"Serial", "Sonet", "Ethernet", "Gigabit Ethernet", "Fast Ethernet", "E1", "T1", "T3"}},
        {"EX2200-Series Switches", {"EX2200-24T-4G", "EX2200-24P-4G"}},
        {"EX3200-Series Switches", {"EX3200-24T", "EX3200-24P"}},
        {"EX8200-Series Switches",
         {"EX8200-48T", "EX8200-48T-ES", "EX8200-48F", "EX8200-48F-ES", "EX8200-48PL",
          "EX8200-48TL"}},
    };
    return groups;
}

// Model names are compared exactly, letter case included.
DeviceKind kind_of_model(std::string_view model) {
    if (listed(kRouters, model)) return DeviceKind::router;
    if (model == "PC") return DeviceKind::pc;
    if (listed(kSwitches, model)) return DeviceKind::sw;
    if (connector_of(model)) return DeviceKind::connector;
    return DeviceKind::none;
}

bool is_device_model(std::string_view model) {
    const DeviceKind k = kind_of_model(model);
    return k == DeviceKind::router || k == DeviceKind::pc || k == DeviceKind::sw;
}

bool is_j_series(std::string_view model) {
    return model == "J2320" || model == "J2350" || model == "J4350" || model == "J6350";
}

std::string_view host_prefix(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::router: return "R";
        case DeviceKind::sw: return "SW";
        case DeviceKind::pc: return "PC";
        default: return "";
    }
}

std::optional<Connector> connector_of(std::string_view text) {
    for (const Connector& c : kConnectors)
        if (c.text == text) return c;
    return std::nullopt;
}

int whole(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace trallis::designer
