// A database failure during a designer action is a message: the tables and
// the canvas stay as they were, and the designer goes on.
#include "designer_fixture.h"

#include <algorithm>

namespace trallis::test {
namespace {

class FailureTest : public DesignerTest {
protected:
    // R1 joined to R2 by cable 1 and to R3 by cable 2.
    void three_routers_two_cables() {
        three_routers();
        cable("Ethernet", {110, 110}, {310, 110});
        cable("Ethernet", {110, 110}, {310, 310});
        ASSERT_EQ(d().cable_count(), 2);
    }
    // Every change of `table` fails from now on, as with a full disk.
    void fail_writes(const std::string& table) {
        for (const char* what : {"UPDATE", "DELETE", "INSERT"})
            db().exec_script(std::string("CREATE TEMP TRIGGER fail_") + what + "_" + table +
                             " BEFORE " + what + " ON " + table +
                             " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    void writes_work_again(const std::string& table) {
        for (const char* what : {"UPDATE", "DELETE", "INSERT"})
            db().exec_script(std::string("DROP TRIGGER fail_") + what + "_" + table);
    }
    std::vector<std::string> state() {
        std::vector<std::string> s = design_file_lines(d().current_design());
        for (const CableLine& l : d().canvas().lines)
            s.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1) + "-" +
                        std::to_string(l.x2) + "," + std::to_string(l.y2));
        // Labels in any order: a redraw takes them in table order.
        std::vector<std::string> labels;
        for (const CanvasLabel& l : d().canvas().labels)
            labels.push_back(l.text + "@" + std::to_string(l.x) + "," + std::to_string(l.y));
        std::sort(labels.begin(), labels.end());
        s.insert(s.end(), labels.begin(), labels.end());
        for (const CanvasDevice& p : d().canvas().devices)
            s.push_back(p.host + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
        return s;
    }
};

TEST_F(FailureTest, EachActionFailsWhole) {
    three_routers_two_cables();
    struct Case {
        std::string name;
        std::string table;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"assign", "IP_Info",
         [&] {
             prompts.addresses = {{{0, "10.0.0.1", "255.0.0.0"}}};
             (void)d().press(MouseButton::right, 110, 110);
             d().configure_device();
         }},
        {"remove connection", "IP_Info",
         [&] {
             prompts.removals = {{0}};
             (void)d().press(MouseButton::right, 310, 110);
             d().remove_connection();
         }},
        {"remove device", "hostnames",
         [&] {
             (void)d().press(MouseButton::right, 110, 110);
             d().remove_device();
         }},
        {"finish a cable", "IP_Info",
         [&] { cable("Ethernet", {310, 110}, {310, 310}); }},
        {"place a device", "hostnames", [&] { place("PC", 400, 300); }},
        {"move", "IP_Info",
         [&] {
             (void)d().press(MouseButton::left, 105, 105);
             (void)d().mouse_move(true, 106, 106);
             d().drop("", 150, 300);
         }},
    };
    for (const Case& c : cases) {
        const auto before = state();
        prompts.messages.clear();
        fail_writes(c.table);
        c.act();
        writes_work_again(c.table);
        ASSERT_FALSE(prompts.messages.empty()) << c.name;
        const std::string& shown = prompts.messages.front();
        EXPECT_EQ(shown.rfind("The designer could not complete this action: ", 0), 0u) << shown;
        EXPECT_NE(shown.find("database or disk is full"), std::string::npos) << shown;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_FALSE(d().moving_device()) << c.name;
        EXPECT_FALSE(d().cable_drawing()) << c.name;
    }
    // The designer goes on: the same removal now succeeds.
    prompts.removals = {{0}};
    (void)d().press(MouseButton::right, 310, 110);
    d().remove_connection();
    EXPECT_EQ(d().cable_count(), 1);
    EXPECT_EQ(row("R1", "ge-0/0/1"), "connected R3 ge-0/0/0 1 UA UA");
    // The failed placement used up no number: the next PC is proposed PC1
    // again, and a failed router leaves R4 to the next one.
    prompts.proposals.clear();
    place("PC", 400, 300);
    fail_writes("hostnames");
    place("M7i", 450, 200);
    writes_work_again("hostnames");
    place("M7i", 450, 200);
    EXPECT_EQ(prompts.proposals, (std::vector<std::string>{"PC1", "R4", "R4"}));
}

}  // namespace
}  // namespace trallis::test
