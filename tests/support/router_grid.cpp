/*
 * Builds a design of routers on a grid, each with four Ethernet interfaces, then, when asked,
 * cables each router to its right and lower neighbours. A table of device indices per place, with
 * -1 for skipped places, links the two passes, so cables join only places that hold a router.
 */
#include "support/router_grid.h"

#include <string>
#include <tuple>
#include <vector>

namespace trallis::test {

using namespace designer;

DesignFile router_grid(int columns, int rows, int spacing, bool cabled,
                       const std::function<bool(int, int)>& skip) {
    DesignFile d;
    d.description = "A grid of routers";
    // at[column][row] holds the router's index in d.devices, or -1 for a skipped place.
    std::vector<std::vector<int>> at(columns, std::vector<int>(rows, -1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (skip && skip(c, r)) continue;
            at[c][r] = static_cast<int>(d.devices.size());
            // Names follow creation order: with 3 columns and place (1,0) skipped, the router at
            // (2,0) is the second made and is named R2.
            DesignDevice dev{
                "J2350", "R" + std::to_string(d.devices.size() + 1), c * spacing, r * spacing, {}};
            for (int p = 0; p < 4; ++p) {
                DesignInterface f;
                f.name = "ge-0/0/" + std::to_string(p);
                f.category = "Ethernet";
                f.srno = p + 1;
                dev.interfaces.push_back(f);
            }
            d.devices.push_back(dev);
        }
    // The first counter takes the number of devices made; the other two start at 0.
    d.counters = std::array<int, 3>{static_cast<int>(d.devices.size()), 0, 0};
    if (!cabled) return d;
    const auto join = [&](int a, int b, int port_a, int port_b) {
        DesignDevice& da = d.devices[a];
        DesignDevice& db = d.devices[b];
        // Cable numbers start at 1 and follow the order of join calls.
        const int cable = static_cast<int>(d.cables.size()) + 1;
        // Both ends get mirrored settings: each names the other's host and interface and carries
        // the same cable number.
        for (auto [dev, port, far, far_port] :
             {std::tuple{&da, port_a, &db, port_b}, std::tuple{&db, port_b, &da, port_a}}) {
            DesignInterface& f = dev->interfaces[port];
            f.connected = true;
            f.far_host = far->host;
            f.far_interface = far->interfaces[far_port].name;
            f.cable = cable;
            f.label_x = 1;  // placed when drawn
        }
        // Adding 15 to each corner puts the cable's ends at the icons' middles.
        d.cables.push_back({da.x + 15, db.x + 15, da.y + 15, db.y + 15, 0});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (at[c][r] < 0) continue;
            // Port 0 faces right and the neighbour's port 2 faces left, and ports 1 and 3 do the
            // same downward and upward, so no interface gets two cables.
            if (c + 1 < columns && at[c + 1][r] >= 0) join(at[c][r], at[c + 1][r], 0, 2);
            if (r + 1 < rows && at[c][r + 1] >= 0) join(at[c][r], at[c][r + 1], 1, 3);
        }
    return d;
}

}  // namespace trallis::test
