// The election rules of the spanning trees, on small networks built in memory.
#include "switching/tree_election.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text_util.h"

namespace trallis {
namespace {

// A bridge with a settings row; links as "port>far:far_port" separated by blanks.
TreeBridge bridge(const std::string& name, std::optional<std::int64_t> priority, const std::string& mac,
                  const std::string& links) {
    TreeBridge b;
    b.name = name;
    b.priority = priority;
    b.mac = mac;
    b.has_row = true;
    for (const auto& l : words_of(links)) {
        const auto arrow = l.find('>');
        const auto colon = l.find(':');
        b.links.push_back({l.substr(0, arrow), l.substr(arrow + 1, colon - arrow - 1), l.substr(colon + 1)});
    }
    return b;
}

std::vector<std::string> rows_of(const TreeResult& r) {
    std::vector<std::string> out;
    for (const auto& row : r.rows)
        out.push_back(row.device + " " + row.port + " " +
                      (row.root_bridge ? "ROOT" : row.root_port ? "RP" : "DESG"));
    return out;
}

const std::string kMac1 = "00A0.c914.a1b1", kMac2 = "00A0.c914.a2b2", kMac3 = "00A0.c914.a3b3",
                  kMac4 = "00A0.c914.a4b4";
constexpr std::optional<std::int64_t> kUnset = std::nullopt;

// S1-S2 on p0, S1-S3 on p1/p0, S2-S3 on p1.
std::vector<TreeBridge> triangle(std::optional<std::int64_t> p1, std::optional<std::int64_t> p2,
                                 std::optional<std::int64_t> p3) {
    return {bridge("S1", p1, kMac1, "p0>S2:p0 p1>S3:p0"), bridge("S2", p2, kMac2, "p0>S1:p0 p1>S3:p1"),
            bridge("S3", p3, kMac3, "p0>S1:p1 p1>S2:p1")};
}

struct Case {
    const char* what;
    std::vector<TreeBridge> bridges;
    std::vector<std::string> roots;
    std::vector<std::string> rows;
};

TEST(TreeElection, RulesOnSmallNetworks) {
    TreeBridge router = bridge("R", 0, "", "g0>S1:p2");
    TreeBridge pc_less = bridge("S1", kUnset, kMac1, "p0>S2:p0 p1>S3:p0 p2>R:g0");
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
        {"a neighbour cabled twice to the root is processed twice",
         {bridge("R", kUnset, kMac1, "a>A:x b>A:y"), bridge("A", kUnset, kMac2, "x>R:a y>R:b")},
         {"R"},
         {"R a ROOT", "R b ROOT", "A x RP", "A y RP", "A x RP", "A y RP"}},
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
        EXPECT_EQ(r.roots, c.roots) << c.what;
        EXPECT_EQ(rows_of(r), c.rows) << c.what;
    }
}

TEST(TreeElection, MarkedRootWinsBeforePriorities) {
    auto bridges = triangle(0, kUnset, kUnset);
    bridges[2].root_mark = true;
    EXPECT_EQ(elect_spanning_tree(bridges).roots, std::vector<std::string>{"S3"});
}

TEST(TreeElection, NonMembersNeitherWinNorCountForTwoHopSwitches) {
    // R root; A (no member, lower MAC) and B both next to C.
    std::vector<TreeBridge> b = {bridge("A", kUnset, kMac1, "r>R:a c>C:a"),
                                 bridge("R", 4096, kMac4, "a>A:r b>B:r"),
                                 bridge("B", kUnset, kMac2, "r>R:b c>C:b"),
                                 bridge("C", kUnset, kMac3, "a>A:c b>B:c")};
    b[0].member = false;
    const TreeResult r = elect_spanning_tree(b);
    EXPECT_EQ(r.roots, std::vector<std::string>{"R"});
    EXPECT_EQ(rows_of(r), (std::vector<std::string>{"R a ROOT", "R b ROOT", "A c DESG", "A r RP",
                                                    "B c DESG", "C b RP", "B r RP"}));
    EXPECT_EQ(r.part_roots, (std::vector<std::string>{"R", "R", "R", "R"}));
}

TEST(TreeElection, RingOfSixHasOneBlockedPortFarthestFromTheRoot) {
    std::vector<TreeBridge> ring;
    const std::vector<std::string> macs = {"00A0.c914.a6b6", "00A0.c914.a1b1", "00A0.c914.a2b2",
                                           "00A0.c914.a3b3", "00A0.c914.a4b4", "00A0.c914.a5b5"};
    for (int i = 0; i < 6; ++i) {
        const std::string prev = "S" + std::to_string((i + 5) % 6), next = "S" + std::to_string((i + 1) % 6);
        ring.push_back(bridge("S" + std::to_string(i), kUnset, macs[i], "l>" + prev + ":r r>" + next + ":l"));
    }
    const TreeResult r = elect_spanning_tree(ring);
    ASSERT_EQ(r.roots, std::vector<std::string>{"S1"});
    // S4 is three hops out both ways: its root port faces S3 (lower MAC than S5).
    const auto rows = rows_of(r);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "S4 l RP"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "S4 r RP"), rows.end());
    EXPECT_EQ(rows.size(), 11u);  // twelve ports, one blocked
}

}  // namespace
}  // namespace trallis
