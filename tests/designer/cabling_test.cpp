// Cabling, addresses, removal with renumbering, and moves.
#include "designer_fixture.h"

namespace trallis::test {
namespace {

class CablingTest : public DesignerTest {};

TEST_F(CablingTest, CableBetweenTwoRouters) {
    three_routers();
    cable("Gigabit Ethernet", {110, 110}, {310, 110}, 1, 2);
    EXPECT_EQ(row("R1", "ge-0/0/1"), "connected R2 ge-0/0/2 1 UA UA");
    EXPECT_EQ(row("R2", "ge-0/0/2"), "connected R1 ge-0/0/1 1 UA UA");
    ASSERT_EQ(d().cable_count(), 1);
    const CableLine& line = d().canvas().lines[0];
    EXPECT_EQ(line.x1, 110);
    EXPECT_EQ(line.y1, 110);
    EXPECT_EQ(line.x2, 310);
    EXPECT_EQ(line.y2, 110);
    EXPECT_EQ(line.colour, 0u);
    EXPECT_EQ(line.width, 3);
    // Labels: the far end's toward R1, the first end's from R1's position.
    EXPECT_EQ(count("SELECT label_x FROM IP_Info WHERE hostname = 'R2' AND lineno = 1"), 296);
    EXPECT_EQ(count("SELECT label_y FROM IP_Info WHERE hostname = 'R2' AND lineno = 1"), 110);
    EXPECT_EQ(count("SELECT label_x FROM IP_Info WHERE hostname = 'R1' AND lineno = 1"), 144);
    EXPECT_FALSE(d().cable_drawing());
    // Connected interfaces are not offered again.
    cable("Ethernet", {110, 110}, {310, 310});
    EXPECT_EQ(prompts.picker_lists[2],
              (std::vector<std::string>{"ge-0/0/0", "ge-0/0/2", "ge-0/0/3"}));
}

TEST_F(CablingTest, ConnectorColoursAndWidths) {
    struct Case {
        std::string connector;
        std::uint32_t colour;
        int width;
    };
    const std::vector<Case> cases = {{"Fast Ethernet", 0x000000, 1},
                                     {"Gigabit Ethernet", 0x000000, 3},
                                     {"Ethernet", 0x000000, 3}};
    three_routers();
    for (const Case& c : cases) {
        prompts.picks = {0};
        d().drop(c.connector, 110, 110);
        ASSERT_TRUE(d().cable_drawing());
        EXPECT_EQ(d().canvas().lines.back().colour, c.colour);
        EXPECT_EQ(d().canvas().lines.back().width, c.width);
        EXPECT_EQ(d().canvas().lines.back().x2, 135);  // 5 right of the icon
        EXPECT_EQ(d().canvas().lines.back().y2, 120);
        prompts.answers = {Answer::cancel};
        (void)d().press(MouseButton::left, 10, 10);  // nowhere: Improper Selection
        EXPECT_FALSE(d().cable_drawing());
        EXPECT_EQ(d().cable_count(), 0);
    }
    const auto t3 = connector_of("T3");
    EXPECT_EQ(t3->colour, 0xFF0000u);
    EXPECT_EQ(t3->width, 2);
}

TEST_F(CablingTest, ConnectorRules) {
    three_routers();
    place("EX3200-24T", 100, 300);
    place("PC", 200, 300);
    // Serial on a switch: no free interface of the category.
    d().drop("Serial", 110, 310);
    EXPECT_EQ(prompts.messages.back(), "There are no free interfaces for this device");
    EXPECT_EQ(d().cable_count(), 0);
    // The PC offers Ethernet0 to the Ethernet connectors.
    prompts.picks = {-1};
    d().drop("Fast Ethernet", 210, 310);
    EXPECT_EQ(prompts.picker_lists.back(), (std::vector<std::string>{"Ethernet0"}));
    EXPECT_EQ(d().cable_count(), 0);  // cancelled in the first picker
    // On the icon's border nothing starts.
    d().drop("Ethernet", 100, 100);
    EXPECT_EQ(d().cable_count(), 0);
    // The first device again: Improper Selection; OK keeps drawing.
    prompts.picks = {0};
    d().drop("Ethernet", 110, 110);
    prompts.answers = {Answer::ok};
    (void)d().press(MouseButton::left, 111, 111);
    EXPECT_EQ(prompts.questions.back().substr(0, 36), "Please select the appropriate place ");
    EXPECT_TRUE(d().cable_drawing());
    // A second connector while drawing is ignored.
    d().drop("Ethernet", 310, 110);
    EXPECT_EQ(d().cable_count(), 1);
    // Cancel in the far picker keeps drawing; another device then finishes.
    prompts.picks = {-1, 3};
    (void)d().press(MouseButton::left, 310, 110);
    EXPECT_TRUE(d().cable_drawing());
    (void)d().press(MouseButton::left, 310, 310);
    EXPECT_FALSE(d().cable_drawing());
    EXPECT_EQ(row("R3", "ge-0/0/3"), "connected R1 ge-0/0/0 1 UA UA");
}

TEST_F(CablingTest, AddressValidation) {
    place("J2350", 100, 100);
    place("EX3200-24T", 300, 100);
    struct Case {
        int line;
        std::string address, mask, message;
    };
    const std::vector<Case> cases = {
        {-1, "10.0.0.1", "255.255.255.0", ""},
        {-1, "10.0.0.1", "255.255.255.0", ""},  // the same interface again
        {1, "10.0.0.1", "255.255.255.0", "This IP address is already assigned"},
        {1, "10.0.0", "255.255.255.0", "wrong IP address format"},
        {1, "10.0.0.256", "255.255.255.0", "Invalid IP address"},
        {1, "10..0.1", "255.255.255.0", "Invalid IP address"},
        {1, "10.0.0.2", "255.255.0", "wrong subnet mask address format"},
        {1, "10.0.0.2", "255.255.255.300", "Invalid Subnet mask address"},
        {1, "", "255.0.0.0", "Please fill in the IP address field"},
        {1, "10.0.0.2", "", "Please fill in the Mask address field"},
        {1, "010.0.0.2", "255.0.0.0", ""},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        prompts.addresses = {{{c.line, c.address, c.mask}}};
        (void)d().press(MouseButton::right, 110, 110);
        d().configure_device();
        EXPECT_EQ(prompts.messages.empty() ? "" : prompts.messages.back(), c.message)
            << c.address << " " << c.mask;
    }
    EXPECT_EQ(row("R1", "ge-0/0/0"), "free UA UA 0 10.0.0.1 255.255.255.0");
    EXPECT_EQ(row("R1", "ge-0/0/1"), "free UA UA 0 010.0.0.2 255.0.0.0");
    // Properties: switch ports show NA; router interfaces their addresses.
    (void)d().press(MouseButton::left, 310, 110);
    d().double_click();
    ASSERT_EQ(prompts.properties.size(), 1u);
    EXPECT_EQ(prompts.properties[0].heading, "SW1(EX3200-24T) Interface Configuration Details ");
    EXPECT_EQ(prompts.properties[0].lines[0].address, "NA");
    EXPECT_EQ(prompts.properties[0].lines[0].connection, "not connected");
    EXPECT_TRUE(AddressDialog::key_passes('7') && AddressDialog::key_passes('.'));
    EXPECT_FALSE(AddressDialog::key_passes('a') || AddressDialog::key_passes(' '));
}

TEST_F(CablingTest, DeviceWithoutInterfacesRefusesAssign) {
    place("M10i", 100, 100);  // no modules chosen: no interfaces
    prompts.addresses = {{{-1, "10.0.0.1", "255.0.0.0"}}};
    (void)d().press(MouseButton::right, 110, 110);
    d().configure_device();
    EXPECT_EQ(prompts.messages.back(),
              "Please select the Interface Name\r\nfor which IP Address to be assigned");
}

TEST_F(CablingTest, RemovingACableRenumbersTheOnesAbove) {
    three_routers();
    cable("Ethernet", {110, 110}, {310, 110}, 0, 0);  // 1: R1 ge0 - R2 ge0
    cable("Ethernet", {310, 110}, {310, 310}, 0, 0);  // 2: R2 ge1 - R3 ge0
    cable("Serial", {110, 110}, {310, 310});          // none: no serial ports
    cable("Ethernet", {110, 110}, {310, 310}, 0, 0);  // 3: R1 ge1 - R3 ge1
    ASSERT_EQ(d().cable_count(), 3);
    const CableLine third = d().canvas().lines[2];
    (void)d().press(MouseButton::right, 310, 110);  // R2
    prompts.removals = {{1}};                       // ge-0/0/1: cable 2
    d().remove_connection();
    EXPECT_EQ(prompts.messages.back(), "The Connection has been removed successfully");
    EXPECT_EQ(d().cable_count(), 2);
    EXPECT_EQ(d().canvas().lines[1].x1, third.x1);
    EXPECT_EQ(d().canvas().lines[1].y2, third.y2);
    EXPECT_EQ(row("R2", "ge-0/0/1"), "free UA UA 0 UA UA");
    EXPECT_EQ(row("R1", "ge-0/0/1"), "connected R3 ge-0/0/1 2 UA UA");
    EXPECT_EQ(row("R3", "ge-0/0/1"), "connected R1 ge-0/0/1 2 UA UA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Info WHERE lineno = 0 AND label_x <> 0"), 0);
}

TEST_F(CablingTest, RemovingADevice) {
    three_routers();
    place("EX3200-24T", 100, 300);
    cable("Ethernet", {110, 110}, {310, 110});  // 1: R1 - R2
    cable("Ethernet", {310, 110}, {310, 310});  // 2: R2 - R3
    cable("Ethernet", {110, 110}, {310, 310});  // 3: R1 - R3
    cable("Ethernet", {310, 310}, {110, 310});  // 4: R3 - SW1
    (void)d().press(MouseButton::right, 110, 110);
    prompts.answers = {Answer::no};
    d().remove_device();
    EXPECT_EQ(d().cable_count(), 4);
    (void)d().press(MouseButton::right, 110, 110);
    d().remove_device();
    EXPECT_EQ(d().cable_count(), 2);
    EXPECT_EQ(interfaces("R1").size(), 0u);
    EXPECT_EQ(row("R2", "ge-0/0/0"), "free UA UA 0 UA UA");
    EXPECT_EQ(row("R2", "ge-0/0/1"), "connected R3 ge-0/0/0 1 UA UA");
    EXPECT_EQ(row("R3", "ge-0/0/2"), "connected SW1 ge-0/0/0 2 UA UA");
    ASSERT_EQ(d().positions().size(), 3u);
    EXPECT_EQ(d().positions()[0].host, "R2");
    // The switch's MAC row goes with it; the last device resets the counters.
    for (auto [x, y] : {std::pair{110, 310}, {310, 110}, {310, 310}}) {
        (void)d().press(MouseButton::right, x, y);
        d().remove_device();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr"), 0);
    EXPECT_FALSE(d().network_designed());
    EXPECT_EQ(d().counters(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(d().close(false));
    EXPECT_TRUE(prompts.questions.back().find("remove the Device") != std::string::npos);
}

TEST_F(CablingTest, MovesCarryOnlyTheirOwnCableEnds) {
    three_routers();
    place("PC", 150, 300);
    cable("Ethernet", {110, 110}, {310, 310});  // 1: R1 - R3
    cable("Ethernet", {160, 310}, {310, 110});  // 2: PC1 - R2
    // R1 dragged 20 pixels is refused by its own old square.
    (void)d().press(MouseButton::left, 105, 105);
    EXPECT_TRUE(d().mouse_move(true, 106, 106));
    d().drop("PC", 120, 120);  // within 40 of its own old place: refused
    EXPECT_EQ(d().positions()[0].x, 100);
    EXPECT_FALSE(d().moving_device());
    (void)d().press(MouseButton::left, 105, 105);
    EXPECT_TRUE(d().mouse_move(true, 106, 106));
    d().drop("PC", 140, 290);
    EXPECT_EQ(d().positions()[0].x, 140);
    EXPECT_EQ(count("SELECT xpos FROM hostnames WHERE hostname = 'R1'"), 140);
    const CableLine& one = d().canvas().lines[0];
    EXPECT_EQ(one.x1, 150);  // 140 + (110 - 100)
    EXPECT_EQ(one.y1, 300);
    EXPECT_EQ(one.x2, 310);  // the far end stays
    // Now R1's old icon box is empty and PC1's cable starts under R1's new
    // icon: moving R1 again leaves that end alone.
    (void)d().press(MouseButton::left, 145, 295);
    EXPECT_TRUE(d().mouse_move(true, 146, 296));
    d().drop("Ethernet", 400, 250);
    EXPECT_EQ(d().canvas().lines[1].x1, 160);
    EXPECT_EQ(d().canvas().lines[1].y1, 310);
    EXPECT_EQ(d().canvas().lines[0].x1, 410);
    // A press and release without a move moves nothing.
    (void)d().press(MouseButton::left, 405, 255);
    d().release();
    EXPECT_EQ(d().positions()[0].x, 400);
    // Released beyond the canvas, on either side: the device stays.
    for (double x : {565.0, -125.0}) {
        (void)d().press(MouseButton::left, 405, 255);
        EXPECT_TRUE(d().mouse_move(true, 406, 256));
        d().drop("Ethernet", x, 255);
        EXPECT_EQ(prompts.messages.back(), "you are trying to draw beyond design area");
        EXPECT_FALSE(d().moving_device());
        EXPECT_EQ(d().positions()[0].x, 400);
        EXPECT_EQ(count("SELECT xpos FROM hostnames WHERE hostname = 'R1'"), 400);
    }
}

}  // namespace
}  // namespace trallis::test
