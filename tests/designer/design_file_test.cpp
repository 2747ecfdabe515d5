// Design files: the layout, a design saved and opened back byte-identical,
// malformed files refused with the tables unchanged, and the unsaved-change
// question on closing.
#include "designer_fixture.h"

#include "platform/text_file.h"

namespace trallis::test {
namespace {

class DesignFileTest : public DesignerTest {
protected:
    std::string path(const std::string& name) { return (program.folder() / "user" / name).string(); }
    void small_design() {
        place("J2350", 100, 100);
        place("EX3200-24P", 300, 100);
        place("M10i", 200, 250);  // no modules: no interfaces
        prompts.addresses = {{{-1, "10.0.0.1", "255.255.255.0"}}};
        (void)d().press(MouseButton::right, 110, 110);
        d().configure_device();
        cable("Fast Ethernet", {110, 110}, {310, 110});
        d().click_description();
        d().set_description("Two lines\r\n<connectors>");
    }
    std::string save_as(const std::string& name) {
        prompts.files.push_back(path(name));
        d().save_design();
        return read_text(path(name.find('.') == std::string::npos ? name + ".dgm" : name));
    }
};

TEST_F(DesignFileTest, LayoutOfASavedDesign) {
    place("PC", 100, 100);
    cable("Ethernet", {110, 110}, {110, 110});  // nowhere to go: given up by saving
    const std::string text = save_as("one");
    const std::string expected =
        "<PC>\r\n[PC1]\r\n 100\r\n 100\r\n"
        "Ethernet0\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet\r\n0\r\n0\r\n1\r\n"
        "<deviceindex>\r\n 0\r\n 0\r\n 1\r\n"
        "<description>\r\nPlease enter the description of the network here\r\n"
        "<connectors>\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(d().cable_count(), 0);
}

TEST_F(DesignFileTest, SavedDesignOpensBackByteIdentical) {
    small_design();
    const std::string first = save_as("net.dgm");
    EXPECT_NE(first.find("[R2]\r\n 200\r\n 250\r\n<deviceindex>"), std::string::npos);
    EXPECT_NE(first.find("Two lines\r\n <connectors>\r\n<connectors>\r\n 110\r\n 310\r\n"),
              std::string::npos);
    designer = std::make_unique<Designer>(program.sim(), prompts);
    prompts.files.push_back(path("net.dgm"));
    d().open_design();
    EXPECT_TRUE(d().network_designed());
    EXPECT_EQ(d().positions().size(), 3u);
    EXPECT_EQ(d().cable_count(), 1);
    EXPECT_EQ(d().canvas().lines[0].width, 1);  // files keep no widths
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr WHERE dev_name = 'SW1'"), 1);
    EXPECT_TRUE(d().close(false));  // just opened: nothing to save
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(save_as("again.dgm"), first);

    // Both forms of the placeholder, and none at all, read as no description.
    for (const std::string& description : std::vector<std::string>
         {"\r\nPlease enter the Description of the Network here\r\n",
          "Please enter the description of the network here\r\n", std::string()}) {
        ASSERT_TRUE(write_text(path("p.dgm"), "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n<description>\r\n" +
                                                  description + "<connectors>\r\n"));
        prompts.files.push_back(path("p.dgm"));
        d().open_design();
        EXPECT_EQ(d().description(), kDescriptionPlaceholder) << description;
        EXPECT_FALSE(d().description_edited()) << description;
    }
}

TEST_F(DesignFileTest, MalformedFilesChangeNothing) {
    small_design();
    const std::string good = save_as("good.dgm");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"unknown model", "<J9999>\r\n[R1]\r\n 1\r\n 1\r\n<deviceindex>\r\n 0\r\n 0\r\n 0\r\n"},
        {"position not a number", "<PC>\r\n[PC1]\r\n x\r\n 1\r\n"},
        {"short interface record", "<PC>\r\n[PC1]\r\n 1\r\n 1\r\nEthernet0\r\nUA\r\n"},
        {"bad connected", "<PC>\r\n[PC1]\r\n 1\r\n 1\r\nEthernet0\r\nUA\r\nUA\r\nYes\r\nUA\r\nUA\r\n"
                          "0\r\nEthernet\r\n0\r\n0\r\n1\r\n"},
        {"interface before device", "Ethernet0\r\n"},
        {"duplicate host", "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n[pc1]\r\n 2\r\n 2\r\n"},
        {"bad host name", "<PC>\r\n[P-C]\r\n 1\r\n 1\r\n"},
        {"cable without rows", "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n<deviceindex>\r\n 0\r\n 0\r\n 1\r\n"
                               "<description>\r\n\r\n<connectors>\r\n 1\r\n 2\r\n 3\r\n 4\r\n 0\r\n"},
        {"incomplete cable", "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n<connectors>\r\n 1\r\n 2\r\n"},
        {"half a cable", good.substr(0, good.find("<connectors>"))},
        {"counter not a number", "<deviceindex>\r\n 0\r\n a\r\n 0\r\n"},
    };
    const auto before = d().current_design();
    const auto macs = db().query("SELECT mac_addr, dev_name FROM switch_macaddr");
    for (const auto& [name, content] : cases) {
        prompts.messages.clear();
        ASSERT_TRUE(write_text(path("bad.dgm"), content));
        prompts.files.push_back(path("bad.dgm"));
        d().open_design();
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        EXPECT_EQ(prompts.messages[0].rfind("The design file bad.dgm cannot be opened: ", 0), 0u)
            << name << ": " << prompts.messages[0];
        EXPECT_EQ(design_file_lines(d().current_design()), design_file_lines(before)) << name;
        EXPECT_EQ(db().query("SELECT mac_addr, dev_name FROM switch_macaddr").size(), macs.size());
    }
    EXPECT_EQ(d().design_path(), path("good.dgm"));
}

TEST_F(DesignFileTest, ClosingAsksOnlyAfterChanges) {
    small_design();
    prompts.answers = {Answer::cancel};
    EXPECT_FALSE(d().close(false));
    EXPECT_EQ(prompts.questions.back(), "Do you want to save the network");
    (void)save_as("s.dgm");
    prompts.questions.clear();
    EXPECT_TRUE(d().close(false));
    EXPECT_TRUE(prompts.questions.empty());
    // An address, a move and the description each count as a change.
    prompts.addresses = {{{1, "10.0.0.9", "255.0.0.0"}}};
    (void)d().press(MouseButton::right, 110, 110);
    d().configure_device();
    prompts.answers = {Answer::yes};  // then the file dialog is cancelled
    EXPECT_FALSE(d().close(false));
    (void)save_as("s.dgm");
    d().set_description("changed");
    prompts.answers = {Answer::no};
    EXPECT_TRUE(d().close(false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), 0);  // No empties the design
}

TEST_F(DesignFileTest, SaveRefusalsAndCancelExit) {
    d().save_design();
    EXPECT_EQ(prompts.messages.back(), "No Network has been designed to save");
    small_design();
    d().save_design();  // dialog cancelled: not a save
    prompts.answers = {Answer::cancel};
    EXPECT_FALSE(d().close(false));
    prompts.files.push_back((program.folder() / "missing" / "x.dgm").string());
    d().save_design();
    EXPECT_EQ(prompts.messages.back().rfind("The design could not be saved", 0), 0u);
    prompts.questions.clear();
    EXPECT_TRUE(d().close(true));  // Cancel & Exit never asks
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Info"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr"), 1);
}

}  // namespace
}  // namespace trallis::test
