// The grammar walk against a small fixture grammar: outcomes, matching rules,
// placeholder order, the last level.
#include <gtest/gtest.h>

#include "grammar/grammar_walk.h"
#include "platform/text_util.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using test::kCm;
using test::kOm;

// Each bracketed header gives a device kind and a mode, and indentation makes child rows. The deep
// chain reaches the tenth level, and the two name placeholders carry explicit indexes in the
// opposite order to their text.
const char* kGrammar = R"(
[router om]
show next : Show information
    interface next : One interface
        end_cmd : carriage return
    interfaces next : All interfaces
        terse : Terse output
        endpoint : Not an end marker
        end_cmd : carriage return
    route : Routes
ping next : Ping a host
    <host> : Target
o'clock : Apostrophe keyword
deep next : Ten levels
    l2 next : 2
        l3 next : 3
            l4 next : 4
                l5 next : 5
                    l6 next : 6
                        l7 next : 7
                            l8 next : 8
                                l9 next : 9
                                    l10 : keyword at the last level
                                    <host-name> : placeholder at the last level
[switch om]
vlans-only : Switches only
[router cm]
system next : System
    host-name next leaf same : Host name
        <host-name> vars=hostname : Name
    name next : Two placeholders
        <term-name> index=50 : Term, tried second
        <host-name> index=40 next : Host, tried first
            deep : Below the host
)";

constexpr DeviceKind kRouter = DeviceKind::Router;
constexpr DeviceKind kSwitch = DeviceKind::Switch;

// Each test loads the fixture grammar into the database and opens R1 as a router in operational
// mode.
class GrammarWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::load_fixture_grammar(program.db(), kGrammar);
        test::open_device(program.sim(), "R1", DeviceKind::Router, "M10i", CliMode::Operational);
    }
    WalkResult walk(const std::string& line, CliMode mode = kOm, DeviceKind kind = kRouter,
                    WalkOptions options = {}) {
        // The line is split at blanks, and its first word ("omcmd", "set", "edit") picks the
        // statement. Steps count only the levels matched after it: "omcmd show route" gives 2.
        return grammar_walk(program.sim(), split_at_blanks(line), mode, kind, options);
    }
    Simulation& sim() { return program.sim(); }
    test::TestProgram program;
};

struct OutcomeCase {
    std::string line;
    CliMode mode;
    DeviceKind kind;
    WalkOutcome outcome;
    int steps;
};

// "show interface" is ambiguous because "interfaces" also starts with it and an exact match wins
// no preference. "s" is unambiguous because only show starts with s at the top. "endp" reaches
// endpoint, and "end" also reaches only endpoint because end_cmd cannot be typed.
TEST_F(GrammarWalkTest, OutcomeTable) {
    const std::vector<OutcomeCase> cases = {
        {"omcmd show route", kOm, kRouter, WalkOutcome::walked, 2},
        {"omcmd SH ROUTE", kOm, kRouter, WalkOutcome::walked, 2},
        {"omcmd nothing", kOm, kRouter, WalkOutcome::no_statement, 0},
        {"omcmd show", kCm, kRouter, WalkOutcome::no_statement, 0},  // mode filter
        {"set system", kOm, kRouter, WalkOutcome::no_statement, 0},
        {"omcmd vlans-only", kOm, kRouter, WalkOutcome::no_statement, 0},  // kind filter
        {"omcmd vlans-only", kOm, kSwitch, WalkOutcome::walked, 1},
        {"omcmd show interface", kOm, kRouter, WalkOutcome::ambiguous, 1},  // no exact preference
        {"omcmd s", kOm, kRouter, WalkOutcome::walked, 1},
        {"omcmd show x", kOm, kRouter, WalkOutcome::no_identifier, 1},
        {"omcmd ping 1.2.3", kOm, kRouter, WalkOutcome::no_identifier, 1},
        {"omcmd ping 10.0.0.1", kOm, kRouter, WalkOutcome::walked, 2},
        {"omcmd show route extra", kOm, kRouter, WalkOutcome::no_children, 2},
        {"omcmd ping R2 extra", kOm, kRouter, WalkOutcome::no_children, 2},
        {"edit system host-name R9", kCm, kRouter, WalkOutcome::edit_into_leaf, 2},
        {"set system host-name R9", kCm, kRouter, WalkOutcome::walked, 3},
        {"edit system host-name", kCm, kRouter, WalkOutcome::walked, 2},
        {"omcmd show interfaces endp", kOm, kRouter, WalkOutcome::walked, 3},
        // An end marker is no word one can type: "end" is a value here.
        {"omcmd show interfaces end", kOm, kRouter, WalkOutcome::walked, 3},
    };
    for (const auto& c : cases) {
        WalkOptions o;
        // edit_stop is set for every case; it is what turns "edit" into a leaf row into
        // edit_into_leaf.
        o.edit_stop = true;
        WalkResult r = walk(c.line, c.mode, c.kind, o);
        EXPECT_EQ(r.outcome, c.outcome) << c.line;
        EXPECT_EQ(static_cast<int>(r.steps.size()), c.steps) << c.line;
    }
}

TEST_F(GrammarWalkTest, KeywordsFillCmdWordsWithTheRowsTextValuesAsTyped) {
    // Keyword slots hold the row's full text, not the typed abbreviation, and unused slots stay
    // empty. A placeholder slot holds the value as typed, and the <host> check marks PC1 as a host
    // name.
    WalkResult r = walk("omcmd SH INTERFACES T");
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[0], "show");
    EXPECT_EQ(r.words[1], "interfaces");
    EXPECT_EQ(r.words[2], "terse");
    EXPECT_EQ(r.words[3], "");

    r = walk("omcmd p PC1");
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[1], "PC1");
    EXPECT_EQ(r.steps[1].kind, StepKind::placeholder);
    EXPECT_TRUE(sim().progress.dest_is_hostname);
}

TEST_F(GrammarWalkTest, RefusalKeepsTheSlotsMatchedSoFar) {
    // The two matched levels keep their words, and every slot after them stays empty.
    WalkResult r = walk("omcmd show route extra");
    EXPECT_EQ(r.outcome, WalkOutcome::no_children);
    EXPECT_EQ(r.words[0], "show");
    EXPECT_EQ(r.words[1], "route");
    EXPECT_EQ(r.words[2], "");
    EXPECT_EQ(r.words[5], "");
}

TEST_F(GrammarWalkTest, TheWalkReturnsItsWordsAndTextAndWritesNeitherSlotsNorOutput) {
    // The stale slot and the kept output prove that the walk returns words and message in its
    // result and writes neither into the statement. The message for a refused placeholder comes
    // from placeholder_message.
    sim().statement.cmd_words[1] = "stale";
    sim().statement.cmd_output = "kept";
    WalkOptions o;
    o.placeholder_message = "no value";
    WalkResult r = walk("omcmd ping 1.2.3", kOm, kRouter, o);
    EXPECT_EQ(r.outcome, WalkOutcome::no_identifier);
    EXPECT_EQ(r.words[0], "ping");
    EXPECT_EQ(r.message, "no value");
    EXPECT_EQ(sim().statement.cmd_words[1], "stale");
    EXPECT_EQ(sim().statement.cmd_output, "kept");
}

TEST_F(GrammarWalkTest, PercentAndUnderscoreAreWildcards) {
    // "%" stands for any run of characters and "_" for any one. Only route under show contains
    // "ou", and "%" alone matches all four top rows.
    WalkResult r = walk("omcmd show %ou");
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[1], "route");
    r = walk("omcmd show _oute");
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[1], "route");
    r = walk("omcmd %");
    EXPECT_EQ(r.outcome, WalkOutcome::ambiguous);
}

TEST_F(GrammarWalkTest, EmptyWordMatchesEveryChild) {
    // An empty word matches every child, so under show it is ambiguous.
    EXPECT_EQ(walk("omcmd show ").outcome, WalkOutcome::ambiguous);
    // The only child of ping is its placeholder, selected as a keyword.
    WalkResult r = walk("omcmd ping ");
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[1], "<host>");
    EXPECT_EQ(r.steps[1].kind, StepKind::keyword);
}

TEST_F(GrammarWalkTest, AnAngleWordCanSelectAPlaceholderRowAsKeyword) {
    // A typed "<h" matches the placeholder row's own text, so the slot holds "<host>", not the
    // typed word.
    WalkResult r = walk("omcmd ping <h");
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[1], "<host>");
}

TEST_F(GrammarWalkTest, AnApostropheMatchesAsTyped) {
    // The apostrophe is matched as an ordinary character of the keyword.
    WalkResult r = walk("omcmd o'c");
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[0], "o'clock");
}

TEST_F(GrammarWalkTest, PlaceholdersAreTriedInIndexOrderAndTheChoiceIsFinal) {
    // Both placeholders accept "abc"; the lower Index wins although the other
    // stands first in the grammar text.
    WalkResult r = walk("set system name abc", kCm);
    ASSERT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.steps[2].row.command, "<host-name>");
    // host-name was chosen first and its child deep is found. Once a placeholder accepts the word,
    // the walk stays on it.
    EXPECT_EQ(walk("set system name abc deep", kCm).outcome, WalkOutcome::walked);
    // "abcdefghijk" is too long for both: no placeholder takes it.
    EXPECT_EQ(walk("set system name abcdefghijk", kCm).outcome, WalkOutcome::no_identifier);
}

TEST_F(GrammarWalkTest, TheTenthLevelEndsTheWalk) {
    const std::string ten = "omcmd deep l2 l3 l4 l5 l6 l7 l8 l9 ";
    // A keyword at the tenth level ends the walk and the extra words are ignored. After a
    // placeholder there, one more word gives no_children with the same ten steps.
    WalkResult r = walk(ten + "l10 more words");
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.steps.size(), 10u);
    EXPECT_EQ(r.words[9], "l10");

    r = walk(ten + "name1");
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.words[9], "name1");

    r = walk(ten + "name1 more");
    EXPECT_EQ(r.outcome, WalkOutcome::no_children);
    EXPECT_EQ(r.steps.size(), 10u);
}

TEST_F(GrammarWalkTest, CountWalksOnlyTheFirstWords) {
    WalkOptions o;
    // count limits how many words after the first are walked. Zero walks none yet still reports
    // walked.
    o.count = 1;
    WalkResult r = walk("omcmd show interf", kOm, kRouter, o);
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_EQ(r.steps.size(), 1u);
    o.count = 0;
    r = walk("omcmd show", kOm, kRouter, o);
    EXPECT_EQ(r.outcome, WalkOutcome::walked);
    EXPECT_TRUE(r.steps.empty());
}

TEST_F(GrammarWalkTest, StepActionSeesEachLevelAndMayEndTheWalk) {
    std::vector<int> seen;
    WalkOptions o;
    // The action runs after each step is appended. Returning false at level 2 ends the walk as
    // ended_by_step, and that level's word is kept.
    o.step_action = [&](const GrammarStep& s, WalkResult& r) {
        seen.push_back(s.level);
        EXPECT_EQ(&r.steps.back(), &s);
        return s.level < 2;
    };
    WalkResult r = walk("omcmd show interfaces terse", kOm, kRouter, o);
    EXPECT_EQ(r.outcome, WalkOutcome::ended_by_step);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.words[1], "interfaces");
}

TEST_F(GrammarWalkTest, LookupsAndEndMarker) {
    // Rows come back in Index order. Under show, "inter%" gives interface then interfaces, so
    // kids[1] is interfaces, whose end_cmd child is found. route has no end marker.
    auto top = grammar_lookup(sim(), 1, "%", {}, kOm, kRouter);
    ASSERT_EQ(top.size(), 4u);  // show, ping, o'clock, deep in Index order
    EXPECT_EQ(top[0].command, "show");
    auto show = top[0].index;
    auto kids = grammar_lookup(sim(), 2, "inter%", {show});
    ASSERT_EQ(kids.size(), 2u);
    auto end = end_cmd_child(sim(), 3, {show, kids[1].index});
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->is_end_marker());
    auto route = grammar_lookup(sim(), 2, "route", {show});
    ASSERT_EQ(route.size(), 1u);
    EXPECT_FALSE(end_cmd_child(sim(), 3, {show, route[0].index}).has_value());
}

}  // namespace
}  // namespace trallis
