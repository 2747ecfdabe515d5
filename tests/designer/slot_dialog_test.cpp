// The module dialogs: what they offer per model and the slot entries their
// choices become.
#include "designer_fixture.h"

#include <map>

namespace trallis::test {
namespace {

TEST_F(DesignerTest, SlotDialogContentsPerModel) {
    struct Case {
        std::string model;
        std::string heading;
        std::string note;
        int height;
        std::size_t visible;
        std::size_t enabled;
    };
    const std::vector<Case> cases = {
        {"J2350", "PIM Slot Selection for R1(J2350)", "J2350 has 3 PIM slots", 5200, 3, 3},
        {"J4350", "PIM Slot Selection for R1(J4350)",
         "Note : J4350 has 6 PIM slots \r\nHowever we support only 3 PIM slots", 7230, 6, 3},
        {"M7i", "PIC Slot Selection for R1(M7i). It has 4 PIC slots", "", 5500, 4, 4},
    };
    for (const Case& c : cases) {
        SlotDialog dialog(db(), c.model, "R1");
        EXPECT_EQ(dialog.heading(), c.heading);
        EXPECT_EQ(dialog.note_visible() ? dialog.note() : "", c.note);
        EXPECT_EQ(dialog.height(), c.height);
        std::size_t visible = 0, enabled = 0;
        for (const SlotCombo& combo : dialog.combos()) {
            visible += combo.visible;
            enabled += combo.visible && combo.enabled;
            for (const std::string& item : combo.items) EXPECT_NE(item, "Fixed-Slot");
        }
        EXPECT_EQ(visible, c.visible) << c.model;
        EXPECT_EQ(enabled, c.enabled) << c.model;
    }
    SlotDialog fpc(db(), "M10i", "R9");
    EXPECT_EQ(fpc.form(), SlotDialog::Form::fpc_selection);
    EXPECT_EQ(fpc.combos().size(), 8u);
    EXPECT_EQ(fpc.combos()[7].items.size(), 4u);
}

TEST_F(DesignerTest, ChoicesBecomeSlotEntries) {
    SlotDialog j(db(), "J2350", "R1");
    j.combos()[1].text = "2-port T1 PIM";
    j.combos()[2].text = "2-port Synchronous Serial PIM";
    ASSERT_TRUE(j.accept(prompts));
    EXPECT_EQ(j.choices()[0], "");
    EXPECT_EQ(j.choices()[1], "2/0#2-t1");
    EXPECT_EQ(j.choices()[2], "3/0#2-se");

    SlotDialog m10(db(), "M10i", "R2");
    m10.combos()[7].text = "1-port Gigabit Ethernet PIC";
    m10.combos()[1].text = "2-port Serial PIC";
    m10.combos()[4].text = "4-fe";  // a module typed as its code
    ASSERT_TRUE(m10.accept(prompts));
    EXPECT_EQ(m10.choices()[7], "1/3#1-ge");
    EXPECT_EQ(m10.choices()[1], "0/1#2-se");
    EXPECT_EQ(m10.choices()[4], "1/0#4-fe");

    SlotDialog m7(db(), "M7i", "R3");
    m7.combos()[2].text = " 2-so ";  // a typed code counts, without its blanks
    ASSERT_TRUE(m7.accept(prompts));
    EXPECT_EQ(m7.choices()[2], "0/2#2-so");
    EXPECT_TRUE(prompts.messages.empty());

    // Typed texts that are not the code of a module the combo offers are
    // refused, and the dialog sets no entry: no ports, "-" and a type code,
    // a module of more ports than the model's, a module the model does not
    // take. The FPC dialog knows no PIM.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"M7i", "hello"},  {"M7i", "2-xx"},           {"M7i", "-t1"},
        {"M7i", "0-t1"},   {"M7i", "65-t1"},          {"M7i", "2-t1 x"},
        {"M7i", "2 -t1"},  {"M7i", "2-T1"},           {"M7i", "Begin"},
        {"M7i", "2-\"t1"}, {"M10i", "2-port T1 PIM"}, {"M7i", "3-so"},
        {"M7i", "2-t1"},   {"M10i", "2-fe"},          {"J2350", "3-t1"},
        {"J2350", "2-t3"}, {"J2350", "1-so"},         {"J2350", "2-port Sonet PIC"}};
    const std::map<std::string, std::string> offered = {
        {"M7i",
         "PIC1: choose a module from the list, or type the code of one (2-so, 2-se, 4-fe "
         "or 1-ge)"},
        {"M10i",
         "FPC0 PIC1: choose a module from the list, or type the code of one (2-so, 2-se, "
         "4-fe or 1-ge)"},
        {"J2350",
         "PIM2: choose a module from the list, or type the code of one (2-t1, 2-e1, "
         "2-se, 1-t3 or 2-fe)"}};
    for (const auto& [model, text] : refused) {
        prompts.messages.clear();
        SlotDialog dialog(db(), model, "R5");
        dialog.combos()[0].text = "2-se";
        dialog.combos()[1].text = text;
        EXPECT_FALSE(dialog.accept(prompts)) << text;
        ASSERT_EQ(prompts.messages.size(), 1u) << text;
        EXPECT_EQ(prompts.messages[0], offered.at(model)) << text;
        for (const std::string& e : dialog.choices()) EXPECT_EQ(e, "") << text;
    }
    // The FPC dialog shows PIC0 to PIC3 under each FPC: the refusal names which.
    for (const auto& [combo, name] :
         {std::pair{std::size_t{0}, "FPC0 PIC0"}, {std::size_t{4}, "FPC1 PIC0"},
          {std::size_t{7}, "FPC1 PIC3"}}) {
        prompts.messages.clear();
        SlotDialog fpcs(db(), "M10i", "R6");
        fpcs.combos()[combo].text = "hello";
        EXPECT_FALSE(fpcs.accept(prompts));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].rfind(std::string(name) + ": choose a module", 0), 0u)
            << prompts.messages[0];
    }

    // A slot that the reference rows give no module takes none, typed or not.
    db().run("DELETE FROM PIM_SlotInfo WHERE devmodel_id = 1 AND pim_des <> 'Fixed-Slot'");
    prompts.messages.clear();
    SlotDialog bare(db(), "J2320", "R7");
    bare.combos()[0].text = "2-t1";
    EXPECT_FALSE(bare.accept(prompts));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"PIM1: this slot takes no module"});

    // A dialog closed by its close box leaves every entry empty.
    SlotDialog closed(db(), "J2320", "R4");
    closed.combos()[0].text = "2-port E1 PIM";
    for (const std::string& e : closed.choices()) EXPECT_EQ(e, "");
}

}  // namespace
}  // namespace trallis::test
