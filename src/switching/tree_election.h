// The spanning-tree election shared by the plain tree (every switch) and the
// per-VLAN tree (the VLAN's member switches): root bridge, root ports and
// designated ports, worked out in memory from the committed rows that the
// callers read once.
//
// Rules:
// - Each connected part of the cabling elects its own root among its
//   electable bridges (a MAC row, a settings row, and for a VLAN membership):
//   a bridge marked as root first, else the lowest priority, then the lowest
//   MAC among those tied. A missing priority counts as 32768.
// - Every cabled port of the root is designated. Each root neighbour's first
//   port toward the root (in table order) is its root port; a second cable to
//   the root is blocked at the neighbour's end. On a link between two root
//   neighbours the end with the lower priority (then the lower MAC) is
//   designated and the other end gets nothing.
// - Only switches that count (a MAC row; for a VLAN membership) relay: a root
//   port faces only such a switch, and only such a switch carries the tree on
//   to devices further out. A router or PC is a leaf.
// - A bridge two hops away takes its root port toward its preferred neighbour:
//   among its neighbours one hop from the root that relay, the lowest
//   priority, then the lowest MAC. The neighbours' ports toward it are
//   designated. A bridge without a switch among those neighbours waits for a
//   layer further out.
// - Further out the same rule applies layer by layer; ports between two
//   bridges of one layer (two hops out or more) get no role. A bridge's first
//   port toward its preferred bridge is its root port; every other cable
//   between the two is blocked at its end.
// A port without a role is blocked, and no port has more than one row.
// Up to two hops the rows and their order are those of the long-standing
// computation, apart from the repetitions it gave parallel cables and the
// routers it let a root port face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trallis {

// The priority of a bridge that has no settings row.
inline constexpr std::int64_t kDefaultBridgePriority = 32768;

// One cabled port of a bridge, as its own interface row gives it.
struct TreeLink {
    std::string port;
    std::string far_device;
    std::string far_port;
};

// One device as the election sees it.
struct TreeBridge {
    std::string name;
    std::optional<std::int64_t> priority;  // none: no settings row
    std::string mac;                       // "" when the device has no MAC row
    bool has_row = false;                  // its settings row exists (its links are known)
    bool member = true;                    // counts in elections (a VLAN's member)
    bool root_mark = false;                // marked as the root bridge
    std::vector<TreeLink> links;           // its cabled ports, in table order
};

// One row of a work table: exactly one of root_port and designated is set.
struct PortRole {
    std::string device;
    std::string port;
    bool root_bridge = false;
    bool root_port = false;
    bool designated = false;

    friend bool operator==(const PortRole&, const PortRole&) = default;
};

struct TreeResult {
    std::vector<std::string> roots;  // the root of each connected part that has one
    std::vector<PortRole> rows;      // in the order the work table receives them
    std::vector<std::string> part_roots;  // per given bridge: its part's root ("" none)
};

// The spanning trees of `bridges` (table order matters: it decides "first").
// A far device named by a link but absent from `bridges` is a device without
// settings row, MAC or links of its own.
[[nodiscard]] TreeResult elect_spanning_tree(const std::vector<TreeBridge>& bridges);

}  // namespace trallis
