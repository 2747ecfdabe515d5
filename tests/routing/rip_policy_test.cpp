/*
 * Tests import_check and export_check, which decide whether RIP routes pass a chain of policies.
 * policies() turns a list of terms into from-condition rows and action rows for device 1. Each
 * case then attaches its chain to an import list keyed by interface name and to an export list
 * keyed by group. import_check looks up its list by device number and interface name. export_check
 * first finds the interface through the committed network, by address and device name, and then
 * uses that interface's group.
 */
#include "routing/rip_policy.h"

#include <gtest/gtest.h>

#include "support/network_fixture.h"

namespace trallis {
namespace {

using Tables = RipPolicyTables;
using test::NetworkFixture;

// Terms of device 1, written as policy, term, from-protocols, then-action
// ("" for none).
struct Term {
    const char* policy;
    const char* term;
    // Each protocol becomes one from-condition row. An entry of "" gives a row with an empty
    // protocol, which the cases treat as a prefix-list term.
    std::vector<const char*> protocols;
    const char* action;
};

// Every row is written for device 1. A term with no protocols gets no from-condition rows at all,
// which is how a policy "without from rows" is built.
Tables policies(const std::vector<Term>& terms) {
    Tables t;
    for (const Term& term : terms) {
        for (const char* protocol : term.protocols) t.from_conditions.push_back({term.policy, term.term, protocol, 1});
        // Only a term with an action word gets an action row.
        if (*term.action) t.actions.push_back({term.policy, term.term, term.action, 1});
    }
    return t;
}

struct ChainCase {
    const char* what;
    std::vector<Term> terms;
    std::vector<const char*> chain;
    bool import_answer;
    bool export_answer;
};

TEST(RipPolicy, ChainsOfPolicies) {
    const ChainCase cases[] = {
        {"no policy at all", {}, {}, true, false},
        {"accepting term", {{"P", "t", {"rip"}, "accept"}}, {"P"}, true, true},
        {"term without action accepts", {{"P", "t", {"rip"}, ""}}, {"P"}, true, true},
        {"rejecting term", {{"P", "t", {"rip"}, "reject"}}, {"P"}, false, false},
        {"other action word refuses", {{"P", "t", {"rip"}, "next"}}, {"P"}, false, false},
        {"action compared exactly", {{"P", "t", {"rip"}, "Accept"}}, {"P"}, false, false},
        {"first qualifying term decides",
         {{"P", "t1", {"rip"}, "reject"}, {"P", "t2", {"rip"}, "accept"}}, {"P"}, false, false},
        {"term of another protocol passed over",
         {{"P", "t1", {"ospf"}, "reject"}, {"P", "t2", {"rip"}, ""}}, {"P"}, true, true},
        {"mixed protocols disqualify", {{"P", "t", {"rip", "ospf"}, "accept"}}, {"P"}, false, false},
        {"protocol in capitals disqualifies", {{"P", "t", {"RIP"}, "accept"}}, {"P"}, false, false},
        {"prefix-list term qualifies", {{"P", "t", {""}, "accept"}}, {"P"}, true, true},
        {"policy without from rows ends the chain",
         {{"Q", "t", {}, "reject"}, {"P", "t", {"rip"}, "reject"}}, {"Q", "P"}, true, false},
        {"nothing qualifies in the first: the next decides",
         {{"Q", "t", {"ospf"}, "accept"}, {"P", "t", {"rip"}, "reject"}}, {"Q", "P"}, false, false},
        {"nothing qualifies anywhere", {{"P", "t", {"bgp"}, "accept"}}, {"P"}, false, false},
    };
    NetworkFixture f;
    f.device("R1").device("R2");
    f.link("R1", "ge-0/0/0", "10.0.0.1", "R2", "ge-0/0/0", "10.0.0.2");
    f.at("R1", "ge-0/0/0").interface_group = "G";
    const CommittedNetwork network = f.build();
    for (const ChainCase& c : cases) {
        Tables t = policies(c.terms);
        for (const char* p : c.chain) {
            // The keys are spelled in a different case from the queries: "GE-0/0/0" against
            // "ge-0/0/0", "g" against group "G", and "r1" against R1. Matches are therefore made
            // without regard to case.
            t.imports.push_back({"GE-0/0/0", p, 1});  // names compare without case
            t.exports.push_back({"g", p, 1});
        }
        EXPECT_EQ(import_check(t, 1, "ge-0/0/0"), c.import_answer) << c.what;
        EXPECT_EQ(export_check(t, network, "10.0.0.1", "r1"), c.export_answer) << c.what;
    }
}

TEST(RipPolicy, RowsOfOtherDevicesAndGroupsDoNotCount) {
    NetworkFixture f;
    f.device("R1").device("R2");
    f.link("R1", "ge-0/0/0", "10.0.0.1", "R2", "ge-0/0/0", "10.0.0.2");
    f.at("R1", "ge-0/0/0").interface_group = "G";
    const CommittedNetwork network = f.build();
    Tables t = policies({{"P", "t", {"rip"}, "reject"}});
    // These lists belong to device 2. Device 1's import falls back to accepting, while every
    // export lookup below refuses.
    t.imports.push_back({"ge-0/0/0", "P", 2});
    t.exports.push_back({"G", "P", 2});
    EXPECT_TRUE(import_check(t, 1, "ge-0/0/0"));                // R2's import list is R2's
    EXPECT_FALSE(export_check(t, network, "10.0.0.1", "R1"));   // G has no export list on R1
    EXPECT_FALSE(export_check(t, network, "10.0.0.2", "R2"));   // R2's interface is in no group
    EXPECT_FALSE(export_check(t, network, "10.0.0.1", "R9"));   // no such device
    EXPECT_FALSE(export_check(t, network, "10.9.9.9", "R1"));   // no such address
}

}  // namespace
}  // namespace trallis
