// Placing devices: host-name proposals and refusals, the refusal square, and
// the interface rows each kind of device gets.
#include "designer_fixture.h"

namespace trallis::test {
namespace {

TEST_F(DesignerTest, ProposalsCountPerKindAndCancelledJSeriesAndPcGiveTheirNumberBack) {
    prompts.inputs = {std::nullopt, std::nullopt, std::nullopt};
    d().drop("J2320", 100, 100);
    d().drop("J2350", 100, 100);
    d().drop("M7i", 100, 100);  // the M-series keeps its number
    place("J2350", 100, 100);
    place("PC", 200, 100);
    place("EX3200-24T", 300, 100);
    EXPECT_EQ(prompts.proposals,
              (std::vector<std::string>{"R1", "R1", "R1", "R2", "PC1", "SW1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), 3);
    EXPECT_FALSE(d().network_saved());
}

TEST_F(DesignerTest, HostNameAnswers) {
    place("J2350", 100, 100, "R1");
    struct Case {
        std::string answer;
        std::string created;  // empty: nothing created
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Edge Router 7", "EdgeRouter", ""},
        {"Core 1", "Core1", ""},
        {"a  b", "a", ""},
        {"r1", "", "This hostname already used, Please choose another name"},
        {"   ", "", ""},
        {"Router-One", "", "A hostname may hold only letters and digits, at most 10 of them"},
        {"Begin", "", "A hostname may hold only letters and digits, at most 10 of them"},
    };
    int x = 100;
    for (const Case& c : cases) {
        prompts.messages.clear();
        x += 50;
        const auto before = count("SELECT COUNT(*) FROM hostnames");
        place("PC", x, 300, c.answer);
        if (c.created.empty()) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), before) << c.answer;
        } else {
            EXPECT_TRUE(db().query_one("SELECT 1 FROM hostnames WHERE hostname = ? COLLATE BINARY",
                                       c.created))
                << c.answer;
        }
        EXPECT_EQ(prompts.messages.empty() ? "" : prompts.messages.back(), c.message) << c.answer;
    }
    EXPECT_TRUE(d().network_designed());
}

TEST_F(DesignerTest, BlankAnswerCreatesNothingButMarksTheNetworkDesigned) {
    prompts.inputs = {std::string("  ")};
    d().drop("PC", 100, 100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), 0);
    EXPECT_TRUE(d().network_designed());
}

TEST_F(DesignerTest, RefusalSquareIsOpenAtItsBorders) {
    place("PC", 100, 100);
    place("PC", 139, 110);  // inside the square: refused without a question
    EXPECT_EQ(prompts.proposals.size(), 1u);
    place("PC", 140, 110);
    EXPECT_EQ(d().canvas().devices.size(), 2u);
    EXPECT_EQ(d().canvas().devices[1].x, 140);
    // A connector next to a device is never refused by the square: it starts
    // nothing here because no icon holds the point.
    d().drop("Ethernet", 131, 110);
    EXPECT_EQ(d().cable_count(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

// A device dropped or moved near an edge stands where its whole icon and its
// name are on the canvas: it is seen, pictured and found by the diagram.
TEST_F(DesignerTest, DevicesNearTheEdgesKeepTheirWholeIconOnTheCanvas) {
    struct Case {
        double x, y;
        int placed_x, placed_y;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0},           {544, 0, 515, 0},     {0, 424, 0, 379},
        {544, 424, 515, 379},   {541, 421, 515, 379}, {514.6, 378.4, 515, 378},
        {300.5, 200, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);  // a new window
        place("PC", c.x, c.y);
        ASSERT_EQ(d().canvas().devices.size(), 1u);
        EXPECT_EQ(d().canvas().devices[0].x, c.placed_x);
        EXPECT_EQ(d().canvas().devices[0].y, c.placed_y);
        EXPECT_EQ(d().canvas().devices.at(0).x, c.placed_x);
        EXPECT_EQ(d().canvas().devices.at(0).y, c.placed_y);
        EXPECT_EQ(count("SELECT xpos * 1000 + ypos FROM hostnames"),
                  c.placed_x * 1000 + c.placed_y);
    }
    // A device moved beyond the edge stops at it, and its cable end comes
    // along inside its icon.
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    place("J2350", 100, 100);
    place("PC", 300, 100);
    prompts.picks = {0, 0};
    d().drop("Ethernet", 110, 110);
    (void)d().press(MouseButton::left, 310, 110);
    ASSERT_EQ(d().cable_count(), 1);
    (void)d().press(MouseButton::left, 105, 105);
    ASSERT_TRUE(d().mouse_move(true, 106, 106));
    d().drop("Ethernet", 543, 423);
    EXPECT_EQ(d().canvas().devices[0].x, 515);
    EXPECT_EQ(d().canvas().devices[0].y, 379);
    EXPECT_EQ(count("SELECT xpos * 1000 + ypos FROM hostnames WHERE hostname = 'R1'"), 515379);
    EXPECT_EQ(d().canvas().lines[0].x1, 525);
    EXPECT_EQ(d().canvas().lines[0].y1, 389);
    // Where the new device would stand is held against the others.
    place("PC", 544, 424);  // at R1's place
    EXPECT_EQ(d().canvas().devices.size(), 2u);
    place("PC", 490, 200);
    place("PC", 544, 210);  // (515, 210) is too near that PC
    EXPECT_EQ(d().canvas().devices.size(), 3u);
    place("PC", 544, 100);
    ASSERT_EQ(d().canvas().devices.size(), 4u);
    EXPECT_EQ(d().canvas().devices[3].x, 515);
}

// Whatever the edge or corner, a device dropped or moved near another is
// refused when its place (after it is pulled onto the canvas) lies nearer
// to the other than the spacing across and down, on any side; no two
// devices ever stand on each other.
TEST_F(DesignerTest, NoDeviceLandsOnAnother) {
    struct Case {
        const char* where;
        std::pair<double, double> first, second;
        std::optional<std::pair<int, int>> placed;  // none: refused
    };
    using P = std::pair<int, int>;
    const std::vector<Case> cases = {
        {"top left", {0, 0}, {39, 39}, std::nullopt},
        {"top left, below", {0, 0}, {0, 45}, P{0, 45}},
        {"top, same point", {544, 1}, {544, 1}, std::nullopt},
        {"top, beside", {82, 1}, {92, 0}, std::nullopt},
        {"top, left of it", {300, 0}, {261, 0}, std::nullopt},
        {"top, at the spacing", {300, 0}, {260, 0}, P{260, 0}},
        {"left, above it", {0, 200}, {0, 161}, std::nullopt},
        {"left, at the spacing", {0, 200}, {0, 160}, P{0, 160}},
        {"right, below it", {544, 200}, {544, 239}, std::nullopt},
        {"right, at the spacing", {544, 200}, {544, 240}, P{515, 240}},
        {"right, left of it", {544, 200}, {480, 200}, std::nullopt},
        {"bottom, above it", {200, 424}, {200, 341}, std::nullopt},
        {"bottom, beside", {200, 424}, {239, 424}, std::nullopt},
        {"bottom, at the spacing", {200, 424}, {240, 424}, P{240, 379}},
        {"bottom right", {544, 424}, {500, 350}, std::nullopt},
        {"bottom right, at the spacing", {544, 424}, {475, 339}, P{475, 339}},
        {"top right", {544, 0}, {530, 30}, std::nullopt},
        {"top right, below", {544, 0}, {544, 40}, P{515, 40}},
        {"bottom left", {0, 424}, {30, 345}, std::nullopt},
        {"bottom left, above", {0, 424}, {0, 339}, P{0, 339}},
    };
    auto apart = [&] {
        const auto& rows = d().canvas().devices;
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(std::abs(rows[i].x - rows[j].x) < 40 &&
                             std::abs(rows[i].y - rows[j].y) < 40)
                    << rows[i].host << " and " << rows[j].host;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Dropped from the palette.
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        place("J2350", c.first.first, c.first.second);
        place("PC", c.second.first, c.second.second);
        ASSERT_EQ(d().canvas().devices.size(), c.placed ? 2u : 1u);
        if (c.placed) {
            EXPECT_EQ(P(d().canvas().devices[1].x, d().canvas().devices[1].y), *c.placed);
        }
        apart();
        // Moved there, with a connector or a model selected in the palette.
        for (const char* selected : {"Ethernet", "EX3200-24T"}) {
            SCOPED_TRACE(selected);
            designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
            place("J2350", c.first.first, c.first.second);
            place("PC", 250, 200);
            (void)d().press(MouseButton::left, 255, 205);
            ASSERT_TRUE(d().mouse_move(true, 256, 206));
            d().drop(selected, c.second.first, c.second.second);
            EXPECT_FALSE(d().moving_device());
            const P at(d().canvas().devices[1].x, d().canvas().devices[1].y);
            EXPECT_EQ(at, c.placed.value_or(P{250, 200}));
            EXPECT_EQ(d().canvas().devices.at(1).x, at.first);
            apart();
        }
    }
}

// The name comes onto the canvas with the icon: a long name at the right
// edge pulls its device further in, and one at the bottom stands above it.
TEST_F(DesignerTest, ANameStaysWholeOnTheCanvas) {
    place("EX3200-24T", 544, 100, "CoreSwitch");
    place("PC", 300, 424, "PC1");
    place("J2350", 544, 424, "EdgeRtr7");
    ASSERT_EQ(d().canvas().devices.size(), 3u);
    for (const CanvasDevice& dev : d().canvas().devices) {
        const LabelBox name = name_box(dev);
        EXPECT_GE(name.x, 0) << dev.host;
        EXPECT_LE(name.x + name.w, kCanvasWidth) << dev.host;
        EXPECT_LE(name.y + name.h, kCanvasHeight) << dev.host;
        EXPECT_GT(name.w, 20) << dev.host;  // the whole name is measured
    }
    EXPECT_EQ(d().canvas().devices[0].x, kCanvasWidth - text_width("CoreSwitch"));
    EXPECT_EQ(d().canvas().devices[1].y, kCanvasHeight - kIconSize - kTextHeight);
    // Moved there as well.
    (void)d().press(MouseButton::left, 305, 385);
    ASSERT_TRUE(d().mouse_move(true, 306, 386));
    d().drop("", 544, 250);
    EXPECT_EQ(d().canvas().devices[1].x, kCanvasWidth - kIconSize);
    EXPECT_EQ(d().canvas().devices[1].y, 250);
    // A long name that would bring its device too near another: told, and
    // nothing placed.
    place("PC", 440, 180);
    place("EX3200-24T", 544, 180, "AccessSw12");
    EXPECT_EQ(prompts.messages.back(), "There is no room for AccessSw12 here");
    EXPECT_EQ(d().canvas().devices.size(), 4u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), 4);
}

// Neighbours' names stay readable: a name that would run into the device
// beside it is printed shortened, and the places stay where they were
// dropped; a moved neighbour gives the name back.
TEST_F(DesignerTest, NamesOfNeighboursDoNotRunIntoEachOther) {
    place("PC", 100, 250, "WWWWWWWWW1");
    place("PC", 150, 250, "MMMMMMMMM1");
    place("PC", 100, 290, "PC3");  // under the first, a spacing below
    const auto& devices = d().canvas().devices;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(d().canvas().devices[1].x, 150);
    EXPECT_EQ(printed_name(devices[0]), "WWW..");
    EXPECT_EQ(printed_name(devices[1]), "MMMMMMMMM1");
    EXPECT_EQ(printed_name(devices[2]), "PC3");
    for (const CanvasDevice& a : devices)
        for (const CanvasDevice& b : devices)
            if (&a != &b) {
                EXPECT_FALSE(boxes_meet(name_box(a), name_box(b))) << a.host << " " << b.host;
                // An icon a spacing below meets the foot of a name only.
                EXPECT_TRUE(!boxes_meet(name_box(a), icon_box(b)) || b.y - a.y == kDeviceSpacing)
                    << a.host << " " << b.host;
            }
    (void)d().press(MouseButton::left, 160, 260);
    ASSERT_TRUE(d().mouse_move(true, 161, 260));
    d().drop("", 300, 250);
    EXPECT_EQ(printed_name(d().canvas().devices[0]), "WWWWWWWWW1");
}

TEST_F(DesignerTest, InterfacesOfEachKind) {
    place("PC", 100, 100);
    place("J2350", 200, 100, "", {"(empty)", "2-port Synchronous Serial PIM"});
    place("M10i", 300, 100, "", {"", "", "", "", "", "", "", "1-port Gigabit Ethernet PIC"});
    place("M7i", 400, 100, "", {"", "", "4-port FE PIC"});
    EXPECT_EQ(interfaces("PC1"), (std::vector<std::string>{"Ethernet0"}));
    EXPECT_EQ(interfaces("R1"), (std::vector<std::string>{"ge-0/0/0", "ge-0/0/1", "ge-0/0/2",
                                                          "ge-0/0/3", "se-2/0/0", "se-2/0/1"}));
    EXPECT_EQ(interfaces("R2"), (std::vector<std::string>{"ge-1/3/0"}));
    EXPECT_EQ(interfaces("R3"), (std::vector<std::string>{"fe-1/3/0", "fe-1/3/1", "fe-0/2/0",
                                                          "fe-0/2/1", "fe-0/2/2", "fe-0/2/3"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Info WHERE hostname = 'R1' AND media_cat = 'Serial'"),
              2);
    EXPECT_EQ(count("SELECT Srno FROM IP_Info WHERE mediatype = 'se-2/0/1'"), 7);
}

TEST_F(DesignerTest, SwitchPortsNumbersAndMacAddresses) {
    place("J2350", 100, 100);  // Srno 1 to 4
    place("EX2200-24P-4G", 200, 100);
    place("EX3200-24T", 300, 100);
    const auto ports = interfaces("SW1");
    ASSERT_EQ(ports.size(), 20u);
    EXPECT_EQ(ports.front(), "ge-0/1/0");
    EXPECT_EQ(ports[4], "ge-0/0/0");
    EXPECT_EQ(count("SELECT MIN(Srno) FROM IP_Info WHERE hostname = 'SW1'"), 5);
    EXPECT_EQ(count("SELECT MAX(Srno) FROM IP_Info WHERE hostname = 'SW1'"), 24);
    EXPECT_EQ(count("SELECT MIN(Srno) FROM IP_Info WHERE hostname = 'SW2'"), 1);
    EXPECT_EQ(count("SELECT MAX(Srno) FROM IP_Info WHERE hostname = 'SW2'"), 16);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Info WHERE hostname LIKE 'SW%' AND "
                    "(ipadd <> 'NA' OR maskadd <> 'NA' OR media_cat <> 'Ethernet')"),
              0);
    const auto macs = db().query("SELECT mac_addr FROM switch_macaddr ORDER BY rowid");
    ASSERT_EQ(macs.size(), 2u);
    EXPECT_NE(macs[0].text(0), macs[1].text(0));
    for (const DbRow& m : macs) {
        const std::string mac = m.text(0);
        ASSERT_EQ(mac.size(), 14u);
        EXPECT_EQ(mac.substr(0, 10), "00A0.c914.");
        EXPECT_TRUE(mac[10] >= 'a' && mac[10] <= 'f' && mac[11] >= '0' && mac[11] <= '9' &&
                    mac[12] >= 'a' && mac[12] <= 'f' && mac[13] >= '0' && mac[13] <= '9')
            << mac;
    }
}

TEST_F(DesignerTest, OpeningEmptiesTheDesignTables) {
    place("EX3200-24P", 100, 100);
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames") + count("SELECT COUNT(*) FROM IP_Info") +
                  count("SELECT COUNT(*) FROM switch_macaddr"),
              0);
    EXPECT_EQ(d().description(), kDescriptionPlaceholder);
    EXPECT_FALSE(d().network_designed());
}

}  // namespace
}  // namespace trallis::test

namespace trallis::test {
namespace {

// The palette as the model tables give it: seven groups in order, the
// connectors fourth, each leaf's kind that of its group.
TEST_F(DesignerTest, ThePaletteShowsTheModelTablesGroupedBySeries) {
    using designer::PaletteKind;
    struct Group {
        std::string text;
        std::vector<std::string> leaves;
        PaletteKind kind;
    };
    const std::vector<Group> expected = {
        {"J-Series Routers", {"J2320", "J2350", "J4350", "J6350"}, PaletteKind::router},
        {"M-Series Routers", {"M7i", "M10i"}, PaletteKind::router},
        {"Other devices", {"PC"}, PaletteKind::pc},
        {"Connectors",
         {"Serial", "Sonet", "Ethernet", "Gigabit Ethernet", "Fast Ethernet", "E1", "T1", "T3"},
         PaletteKind::connector},
        {"EX2200-Series Switches", {"EX2200-24T-4G", "EX2200-24P-4G"}, PaletteKind::sw},
        {"EX3200-Series Switches", {"EX3200-24T", "EX3200-24P"}, PaletteKind::sw},
        {"EX8200-Series Switches",
         {"EX8200-48T", "EX8200-48T-ES", "EX8200-48F", "EX8200-48F-ES", "EX8200-48PL",
          "EX8200-48TL"},
         PaletteKind::sw},
    };
    const auto groups = designer::palette_groups(db());
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].text, expected[i].text);
        EXPECT_EQ(groups[i].leaves, expected[i].leaves) << expected[i].text;
        EXPECT_EQ(groups[i].kind, expected[i].kind) << expected[i].text;
        for (const std::string& leaf : groups[i].leaves)
            EXPECT_EQ(designer::kind_of_model(db(), leaf), expected[i].kind) << leaf;
    }
    // Model names are compared exactly; a group is no item.
    EXPECT_EQ(designer::kind_of_model(db(), "j2350"), PaletteKind::none);
    EXPECT_EQ(designer::kind_of_model(db(), "J-Series Routers"), PaletteKind::none);
}

}  // namespace
}  // namespace trallis::test
