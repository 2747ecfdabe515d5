// The election rules of the spanning trees, on small networks built in memory.
#include "switching/tree_election.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/text_util.h"

namespace trallis {
namespace {

// A bridge with a settings row; links as "port>far:far_port" separated by blanks.
TreeBridge bridge(const std::string& name, std::optional<std::int64_t> priority, const std::string& mac,
                  const std::string& links) {
    // has_row is true for every bridge built here. Only the last small-network case clears it by
    // hand.
    TreeBridge b;
    b.name = name;
    b.priority = priority;
    b.mac = mac;
    b.has_row = true;
    for (const auto& l : words_of(links)) {
        const auto arrow = l.find('>');
        const auto colon = l.find(':');
        // "p1>S3:p0" splits into port "p1", far device "S3" and far port "p0". An empty links
        // string gives a bridge with no links.
        b.links.push_back({l.substr(0, arrow), l.substr(arrow + 1, colon - arrow - 1), l.substr(colon + 1)});
    }
    return b;
}

// Rows come back in the order the election gave them, so the expected lists check order too. A
// port with no row is blocked: in the ring, twelve ports give eleven rows.
std::vector<std::string> rows_of(const TreeResult& r) {
    std::vector<std::string> out;
    for (const auto& row : r.rows)
        out.push_back(row.device + " " + row.port + " " +
                      (row.root_bridge ? "ROOT" : row.root_port ? "RP" : "DESG"));
    return out;
}

// The four MACs differ only in their middle digits, so as text kMac1 < kMac2 < kMac3 < kMac4.
const std::string kMac1 = "00A0.c914.a1b1", kMac2 = "00A0.c914.a2b2", kMac3 = "00A0.c914.a3b3",
                  kMac4 = "00A0.c914.a4b4";
// Marks a bridge that has no priority of its own.
constexpr std::optional<std::int64_t> kUnset = std::nullopt;

// S1-S2 on p0, S1-S3 on p1/p0, S2-S3 on p1.
std::vector<TreeBridge> triangle(std::optional<std::int64_t> p1, std::optional<std::int64_t> p2,
                                 std::optional<std::int64_t> p3) {
    // Each cable is listed from both ends, once on each bridge.
    return {bridge("S1", p1, kMac1, "p0>S2:p0 p1>S3:p0"), bridge("S2", p2, kMac2, "p0>S1:p0 p1>S3:p1"),
            bridge("S3", p3, kMac3, "p0>S1:p1 p1>S2:p1")};
}

struct Case {
    const char* what;
    std::vector<TreeBridge> bridges;
    // Expected roots, in the order the election returns them.
    std::vector<std::string> roots;
    std::vector<std::string> rows;
};

TEST(TreeElection, RulesOnSmallNetworks) {
    // The router has priority 0 and no MAC, and is cabled to S1's p2. pc_less is S1 with that
    // cable added.
    TreeBridge router = bridge("R", 0, "", "g0>S1:p2");
    TreeBridge pc_less = bridge("S1", kUnset, kMac1, "p0>S2:p0 p1>S3:p0 p2>R:g0");
    // Worked example for the first case: all priorities are unset, so S1, with the lowest MAC, is
    // root. S2 and S3 each take their port toward S1 as root port. On the S2–S3 cable the lower
    // MAC, S2, gets DESG on p1, and S3's p1 gets no row, so it is blocked.
    const std::vector<Case> cases = {
        {"equal priorities: lowest MAC is root; the lower MAC designates between its neighbours",
         triangle(kUnset, kUnset, kUnset),
         {"S1"},
         {"S1 p0 ROOT", "S1 p1 ROOT", "S2 p0 RP", "S3 p0 RP", "S2 p1 DESG"}},
        {"the lowest priority wins over the lowest MAC",
         triangle(32768, 32768, 4096),
         {"S3"},
         {"S3 p0 ROOT", "S3 p1 ROOT", "S1 p1 RP", "S1 p0 DESG", "S2 p1 RP"}},
        {"a priority tie is broken among the tied switches only",
         triangle(32768, 4096, 4096),
         {"S2"},
         {"S2 p0 ROOT", "S2 p1 ROOT", "S1 p0 RP", "S3 p0 DESG", "S3 p1 RP"}},
        {"between two root neighbours the lower priority designates, whatever the MACs",
         triangle(4096, 32768, 8192),
         {"S1"},
         {"S1 p0 ROOT", "S1 p1 ROOT", "S2 p0 RP", "S3 p0 RP", "S3 p1 DESG"}},
        {"a device without a MAC never wins, even with priority 0",
         {pc_less, bridge("S2", kUnset, kMac2, "p0>S1:p0 p1>S3:p1"),
          bridge("S3", kUnset, kMac3, "p0>S1:p1 p1>S2:p1"), router},
         {"S1"},
         {"S1 p0 ROOT", "S1 p1 ROOT", "S1 p2 ROOT", "S2 p0 RP", "S3 p0 RP", "S2 p1 DESG", "R g0 RP"}},
        {"chain of four: the two-hop switch and the one beyond get their root ports",
         {bridge("S1", kUnset, kMac1, "p0>S2:p0"), bridge("S2", kUnset, kMac2, "p0>S1:p0 p1>S3:p0"),
          bridge("S3", kUnset, kMac3, "p0>S2:p1 p1>S4:p0"), bridge("S4", kUnset, kMac4, "p0>S3:p1")},
         {"S1"},
         {"S1 p0 ROOT", "S2 p0 RP", "S2 p1 DESG", "S3 p0 RP", "S3 p1 DESG", "S4 p0 RP"}},
        {"two-hop switch: root port toward the neighbour of lower priority",
         {bridge("R", 0, kMac4, "a>A:r b>B:r"), bridge("A", 8192, kMac1, "r>R:a c>C:a"),
          bridge("B", 4096, kMac2, "r>R:b c>C:b"), bridge("C", kUnset, kMac3, "a>A:c b>B:c")},
         {"R"},
         {"R a ROOT", "R b ROOT", "A c DESG", "A r RP", "B c DESG", "C b RP", "B r RP"}},
        {"two-hop switch: equal priorities, root port toward the lower MAC",
         {bridge("R", 0, kMac4, "a>A:r b>B:r"), bridge("A", kUnset, kMac2, "r>R:a c>C:a"),
          bridge("B", kUnset, kMac1, "r>R:b c>C:b"), bridge("C", kUnset, kMac3, "a>A:c b>B:c")},
         {"R"},
         {"R a ROOT", "R b ROOT", "A c DESG", "A r RP", "B c DESG", "C b RP", "B r RP"}},
        {"two-hop switch whose preferred candidate has no MAC gets no root port",
         {bridge("R", kUnset, kMac1, "a>A:r"), bridge("A", kUnset, "", "r>R:a c>C:a"),
          bridge("C", kUnset, kMac3, "a>A:c")},
         {"R"},
         {"R a ROOT", "A c DESG", "A r RP"}},
        {"parallel cables next to the root: one root port, the other cable blocked at its far end",
         {bridge("R", kUnset, kMac1, "a>A:x b>A:y"), bridge("A", kUnset, kMac2, "y>R:b x>R:a")},
         {"R"},
         {"R a ROOT", "R b ROOT", "A y RP"}},
        {"parallel cables two hops out: both near ends designated, one root port",
         {bridge("R", kUnset, kMac1, "a>A:r"), bridge("A", kUnset, kMac2, "r>R:a c>C:x d>C:y"),
          bridge("C", kUnset, kMac3, "x>A:c y>A:d")},
         {"R"},
         {"R a ROOT", "A c DESG", "A d DESG", "C x RP", "A r RP"}},
        {"parallel cables three hops out: both near ends designated, one root port",
         {bridge("R", kUnset, kMac1, "a>A:r"), bridge("A", kUnset, kMac2, "r>R:a c>C:a"),
          bridge("C", kUnset, kMac3, "a>A:c d>D:x e>D:y"), bridge("D", kUnset, kMac4, "x>C:d y>C:e")},
         {"R"},
         {"R a ROOT", "A c DESG", "C a RP", "A r RP", "C d DESG", "C e DESG", "D x RP"}},
        {"parallel cables between two root neighbours: the loser's ends both blocked",
         {bridge("R", kUnset, kMac1, "a>A:r b>B:r"), bridge("A", kUnset, kMac2, "r>R:a p>B:p q>B:q"),
          bridge("B", kUnset, kMac3, "r>R:b p>A:p q>A:q")},
         {"R"},
         {"R a ROOT", "R b ROOT", "A r RP", "A p DESG", "A q DESG", "B r RP"}},
        {"a router among the root's neighbours: the two-hop switch faces the switch",
         {bridge("S1", kUnset, kMac1, "a>R1:g b>S2:a"), bridge("R1", kUnset, "", "g>S1:a h>S3:r"),
          bridge("S2", kUnset, kMac2, "a>S1:b c>S3:s"), bridge("S3", kUnset, kMac3, "r>R1:h s>S2:c")},
         {"S1"},
         {"S1 a ROOT", "S1 b ROOT", "R1 g RP", "R1 h DESG", "S2 a RP", "S2 c DESG", "S3 s RP"}},
        {"a switch behind a router alone is reached through a longer switch path",
         {bridge("S1", kUnset, kMac1, "a>R1:g b>S2:a"), bridge("R1", kUnset, "", "g>S1:a h>S3:r"),
          bridge("S2", kUnset, kMac2, "a>S1:b c>S4:a"), bridge("S3", kUnset, kMac3, "r>R1:h s>S4:b"),
          bridge("S4", kUnset, kMac4, "a>S2:c b>S3:s")},
         {"S1"},
         {"S1 a ROOT", "S1 b ROOT", "R1 g RP", "R1 h DESG", "S2 a RP", "S2 c DESG", "S4 a RP",
          "S4 b DESG", "S3 s RP"}},
        {"an island elects its own root",
         {bridge("S1", kUnset, kMac1, "p0>S2:p0"), bridge("S2", kUnset, kMac2, "p0>S1:p0"),
          bridge("S3", kUnset, kMac3, "p0>S4:p0"), bridge("S4", 4096, kMac4, "p0>S3:p0")},
         {"S1", "S4"},
         {"S1 p0 ROOT", "S2 p0 RP", "S4 p0 ROOT", "S3 p0 RP"}},
        {"a device without links or settings row is never root",
         {bridge("S1", kUnset, kMac2, ""), [] { auto b = bridge("S0", 0, kMac1, ""); b.has_row = false; return b; }()},
         {"S1"},
         {}},
    };
    for (const auto& c : cases) {
        const TreeResult r = elect_spanning_tree(c.bridges);
        // Each case compares both the roots and the port rows against its expected values.
        EXPECT_EQ(r.roots, c.roots) << c.what;
        EXPECT_EQ(rows_of(r), c.rows) << c.what;
    }
}

TEST(TreeElection, MarkedRootWinsBeforePriorities) {
    auto bridges = triangle(0, kUnset, kUnset);
    // S3 is marked as root, so it wins even though S1 has priority 0.
    bridges[2].root_mark = true;
    EXPECT_EQ(elect_spanning_tree(bridges).roots, std::vector<std::string>{"S3"});
}

TEST(TreeElection, NonMembersNeitherWinNorCountForTwoHopSwitches) {
    // R root; A (no member, lower MAC) and B both next to C.
    std::vector<TreeBridge> b = {bridge("A", kUnset, kMac1, "r>R:a c>C:a"),
                                 bridge("R", 4096, kMac4, "a>A:r b>B:r"),
                                 bridge("B", kUnset, kMac2, "r>R:b c>C:b"),
                                 bridge("C", kUnset, kMac3, "a>A:c b>B:c")};
    // A is no member. Its lower MAC does not win C's root port, so C takes b toward B. A still
    // gets its own port rows.
    b[0].member = false;
    const TreeResult r = elect_spanning_tree(b);
    EXPECT_EQ(r.roots, std::vector<std::string>{"R"});
    EXPECT_EQ(rows_of(r), (std::vector<std::string>{"R a ROOT", "R b ROOT", "A c DESG", "A r RP",
                                                    "B c DESG", "C b RP", "B r RP"}));
    // part_roots has one entry per bridge. Here all four, the non-member A included, are in R's
    // part.
    EXPECT_EQ(r.part_roots, (std::vector<std::string>{"R", "R", "R", "R"}));
}

TEST(TreeElection, NonMemberCarriesNoVlanFurther) {
    // R - A - N - C, N no member: N still faces A, but C is not reached through N.
    std::vector<TreeBridge> b = {bridge("R", kUnset, kMac1, "a>A:r"), bridge("A", kUnset, kMac2, "r>R:a n>N:a"),
                                 bridge("N", kUnset, kMac3, "a>A:n c>C:n"), bridge("C", kUnset, kMac4, "n>N:c")};
    // N still gets a root port toward A, but nothing passes beyond it: neither C's port nor N's
    // port c gets a row.
    b[2].member = false;
    EXPECT_EQ(rows_of(elect_spanning_tree(b)), (std::vector<std::string>{"R a ROOT", "A n DESG", "N a RP", "A r RP"}));
}

TEST(TreeElection, RingOfSixHasOneBlockedPortFarthestFromTheRoot) {
    std::vector<TreeBridge> ring;
    // S0 gets the highest MAC and S1 the lowest, so S1 is root.
    const std::vector<std::string> macs = {"00A0.c914.a6b6", "00A0.c914.a1b1", "00A0.c914.a2b2",
                                           "00A0.c914.a3b3", "00A0.c914.a4b4", "00A0.c914.a5b5"};
    for (int i = 0; i < 6; ++i) {
        // Port l of each bridge faces its predecessor's r, and port r faces its successor's l. For
        // S0 the predecessor is S5, because (0+5)%6 is 5.
        const std::string prev = "S" + std::to_string((i + 5) % 6), next = "S" + std::to_string((i + 1) % 6);
        ring.push_back(bridge("S" + std::to_string(i), kUnset, macs[i], "l>" + prev + ":r r>" + next + ":l"));
    }
    const TreeResult r = elect_spanning_tree(ring);
    // S4 is three hops from S1 in both directions: through S2 and S3, or through S0 and S5.
    ASSERT_EQ(r.roots, std::vector<std::string>{"S1"});
    // S4 is three hops out both ways: its root port faces S3 (lower MAC than S5).
    const auto rows = rows_of(r);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "S4 l RP"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "S4 r RP"), rows.end());
    EXPECT_EQ(rows.size(), 11u);  // twelve ports, one blocked
}

// ---- invariants over generated networks ---------------------------------

// Device positions joined into parts.
class Parts {
public:
    // Each position starts as its own part.
    explicit Parts(std::size_t n) : up_(n) { std::iota(up_.begin(), up_.end(), std::size_t{0}); }
    std::size_t find(std::size_t x) {
        while (up_[x] != x) x = up_[x] = up_[up_[x]];
        return x;
    }
    // False when the two were joined already.
    bool join(std::size_t a, std::size_t b) {
        a = find(a);
        b = find(b);
        // Links the root of a's part under the root of b's part.
        up_[a] = b;
        return a != b;
    }

private:
    // Parent position of each position. A root points to itself.
    std::vector<std::size_t> up_;
};

struct Cable {
    // Positions of the two ends in the bridges vector, with the port name used at each end.
    std::size_t a, b;
    std::string port_a, port_b;
};

// A network of two to eight switches and up to two routers (no MAC), cabled
// at random, parallel cables and islands included.
struct GeneratedNetwork {
    std::vector<TreeBridge> bridges;
    std::vector<Cable> cables;
};

GeneratedNetwork generate(std::mt19937& gen) {
    // Draws a uniform value in [0, n-1]. n must be at least 1.
    auto pick = [&gen](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen); };
    GeneratedNetwork net;
    // Gives two to eight switches and zero to two routers.
    const std::size_t switches = 2 + pick(7), routers = pick(3);
    const std::optional<std::int64_t> priorities[] = {kUnset, 4096, 8192, 32768};
    for (std::size_t i = 0; i < switches + routers; ++i) {
        TreeBridge b;
        b.name = (i < switches ? "S" : "R") + std::to_string(i);
        b.has_row = true;
        b.priority = priorities[pick(4)];
        // Routers get no MAC. The suffix with the position keeps switch MACs unique even when the
        // random part repeats.
        if (i < switches) b.mac = "00A0.c914." + std::to_string(1000 + pick(9000)) + "." + std::to_string(i);
        net.bridges.push_back(b);
    }
    // The count is drawn below twice the number of devices. A drawn pair can repeat, which gives
    // parallel cables.
    const std::size_t cables = pick(2 * (switches + routers));
    for (std::size_t c = 0; c < cables; ++c) {
        const std::size_t a = pick(net.bridges.size()), b = pick(net.bridges.size());
        // Cables from a device to itself are skipped, so fewer cables than drawn may be made.
        if (a == b) continue;
        // Ports are named after the current number of links, so each device's ports are p0, p1 and
        // so on, with no duplicates.
        Cable cable{a, b, "p" + std::to_string(net.bridges[a].links.size()),
                    "p" + std::to_string(net.bridges[b].links.size())};
        net.bridges[a].links.push_back({cable.port_a, net.bridges[b].name, cable.port_b});
        net.bridges[b].links.push_back({cable.port_b, net.bridges[a].name, cable.port_a});
        net.cables.push_back(cable);
    }
    return net;
}

// The network and its rows, for a failure message.
std::string describe(const GeneratedNetwork& net, const TreeResult& r) {
    std::string text;
    for (const auto& b : net.bridges) {
        // An unset priority is shown as "-".
        text += "\n" + b.name + " " + (b.priority ? std::to_string(*b.priority) : "-") + " " + b.mac + ":";
        for (const auto& l : b.links) text += " " + l.port + ">" + l.far_device + ":" + l.far_port;
    }
    for (const std::string& row : rows_of(r)) text += "\n  " + row;
    return text;
}

TEST(TreeElection, InvariantsOverGeneratedNetworks) {
    // A fixed seed makes every round, and the round number in each failure, reproducible.
    std::mt19937 gen(20240611);
    for (int round = 0; round < 2000; ++round) {
        const GeneratedNetwork net = generate(gen);
        const TreeResult r = elect_spanning_tree(net.bridges);
        const std::size_t n = net.bridges.size();
        std::map<std::string, std::size_t> at;
        // Maps names to positions. The names are unique because each one ends in its position.
        for (std::size_t i = 0; i < n; ++i) at[net.bridges[i].name] = i;
        const std::string where = "round " + std::to_string(round) + describe(net, r);

        // One root for each connected part, a switch of that part.
        Parts parts(n), switch_parts(n);
        for (const Cable& c : net.cables) {
            (void)parts.join(c.a, c.b);
            if (!net.bridges[c.a].mac.empty() && !net.bridges[c.b].mac.empty()) (void)switch_parts.join(c.a, c.b);
        }
        std::set<std::size_t> parts_with_switch, parts_with_root;
        for (std::size_t i = 0; i < n; ++i)
            if (!net.bridges[i].mac.empty()) parts_with_switch.insert(parts.find(i));
        for (const std::string& root : r.roots) {
            // A root without a MAC, meaning a router, stops the round.
            ASSERT_FALSE(net.bridges[at[root]].mac.empty()) << where;
            // A second root found in the same part fails the check.
            EXPECT_TRUE(parts_with_root.insert(parts.find(at[root])).second) << where << ": two roots in a part";
        }
        // Together with the check above, this leaves exactly one root in each part that has a
        // switch, and none in a part made of routers only.
        EXPECT_EQ(parts_with_root, parts_with_switch) << where;

        // One row per port, at most one root port per device.
        std::set<std::pair<std::string, std::string>> ports;
        std::map<std::string, int> root_ports;
        for (const PortRole& row : r.rows) {
            // Each device and port pair may appear at most once among the rows.
            EXPECT_TRUE(ports.emplace(row.device, row.port).second) << where << ": " << row.device << " " << row.port;
            if (row.root_port) ++root_ports[row.device];
        }
        // Only devices with at least one root port are counted, so any device listed must have
        // exactly one.
        for (const auto& [device, count] : root_ports) EXPECT_EQ(count, 1) << where << ": " << device;

        // The cables between switches that forward at both ends form no loop
        // (a router forwards no frames from one port to another).
        Parts forwarding(n);
        for (const Cable& c : net.cables) {
            const bool switches = !net.bridges[c.a].mac.empty() && !net.bridges[c.b].mac.empty();
            if (switches && ports.contains({net.bridges[c.a].name, c.port_a}) &&
                ports.contains({net.bridges[c.b].name, c.port_b})) {
                EXPECT_TRUE(forwarding.join(c.a, c.b)) << where << ": loop through " << c.port_a;
            }
        }

        // Every switch that switches join to its root has a root port.
        for (const std::string& root : r.roots)
            for (std::size_t i = 0; i < n; ++i) {
                // Switches reached from the root only through routers are not required to have a
                // root port here.
                const bool joined = switch_parts.find(i) == switch_parts.find(at[root]);
                if (i != at[root] && !net.bridges[i].mac.empty() && joined) {
                    // operator[] reads 0 for a switch with no root-port row, so a missing root
                    // port fails this check.
                    EXPECT_EQ(root_ports[net.bridges[i].name], 1) << where << ": " << net.bridges[i].name;
                }
            }
    }
}

}  // namespace
}  // namespace trallis
