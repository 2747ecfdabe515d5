// Cabling, addresses, removal with renumbering, and moves.
#include "designer_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace trallis::test {
namespace {

class CablingTest : public DesignerTest {
protected:
    // Every label on the canvas stands on its own cable and is crossed by
    // no other, nearer its own device's end, on the design area, and meets
    // no icon, no name and no other label; the labels leave in view at
    // least a third of what icons and names leave of each cable. Where
    // devices crowd so that a cable has no room for its label, the label
    // stands clear of every cable instead.
    void expect_readable_labels(bool crowded = false) {
        const Canvas& canvas = d().canvas();
        std::vector<LabelBox> symbols, labels;
        for (const CanvasDevice& dev : canvas.devices) {
            symbols.push_back(icon_box(dev));
            symbols.push_back(name_box(dev));
        }
        for (const CanvasLabel& l : canvas.labels)
            if (!l.hidden) labels.push_back(label_box(l));
        std::vector<LabelBox> all = symbols;
        all.insert(all.end(), labels.begin(), labels.end());
        for (const CableLine& c : canvas.lines) {
            const LabelLine line{double(c.x1), double(c.y1), double(c.x2), double(c.y2)};
            EXPECT_GE(1 - covered_part(line, all), (1 - covered_part(line, symbols)) / 3)
                << "the labels hide most of the cable " << c.x1 << "," << c.y1 << " " << c.x2 << ","
                << c.y2;
        }
        const auto rows = db().query(
            "SELECT hostname, mediatype, lineno, label_x, label_y FROM IP_Info "
            "WHERE connected <> 0 ORDER BY lineno, rowid");
        ASSERT_EQ(canvas.labels.size(), rows.size());
        for (const DbRow& r : rows) {
            const std::string what = r.text(0) + " " + r.text(1);
            const auto label =
                std::find_if(canvas.labels.begin(), canvas.labels.end(), [&](const CanvasLabel& l) {
                    return l.text == r.text(1) && l.x == r.integer(3) && l.y == r.integer(4);
                });
            ASSERT_NE(label, canvas.labels.end()) << what;
            // One that has no place where it reads with its cable is not drawn.
            if (label->hidden) continue;
            const LabelBox box = label_box(*label);
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= kCanvasWidth &&
                        box.y + box.h <= kCanvasHeight)
                << what;
            for (const CanvasDevice& dev : canvas.devices) {
                EXPECT_FALSE(boxes_meet(box, icon_box(dev)))
                    << what << " on the icon of " << dev.host;
                EXPECT_FALSE(boxes_meet(box, name_box(dev))) << what << " on the name " << dev.host;
            }
            for (const CanvasLabel& other : canvas.labels)
                EXPECT_TRUE(&other == &*label || other.hidden ||
                            !boxes_meet(box, label_box(other)))
                    << what << " on the label " << other.text;
            const CableLine& c = canvas.lines.at(static_cast<std::size_t>(r.integer(2)) - 1);
            for (const CableLine& other : canvas.lines)
                EXPECT_TRUE(&other == &c || !line_crosses({double(other.x1), double(other.y1),
                                                           double(other.x2), double(other.y2)},
                                                          box))
                    << what << " lies across the cable " << other.x1 << "," << other.y1 << " "
                    << other.x2 << "," << other.y2;
            // On the cable, or just beside it where the cable has no room.
            const bool on_own = line_crosses(
                {double(c.x1), double(c.y1), double(c.x2), double(c.y2)}, grown(box, 2));
            EXPECT_TRUE(on_own || crowded)
                << what << " is not on its cable " << box.x << "," << box.y << " " << box.w
                << " line " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
            const auto own =
                std::find_if(canvas.devices.begin(), canvas.devices.end(),
                             [&](const CanvasDevice& dev) { return dev.host == r.text(0); });
            ASSERT_NE(own, canvas.devices.end());
            const double cx = box.x + box.w / 2, cy = box.y + box.h / 2;
            const double ox = own->x + 15, oy = own->y + 15;
            const double near_end =
                std::min(std::hypot(c.x1 - ox, c.y1 - oy), std::hypot(c.x2 - ox, c.y2 - oy));
            const bool first_is_own = std::hypot(c.x1 - ox, c.y1 - oy) == near_end;
            if (!on_own) continue;
            EXPECT_LE(
                std::hypot(cx - (first_is_own ? c.x1 : c.x2), cy - (first_is_own ? c.y1 : c.y2)),
                std::hypot(cx - (first_is_own ? c.x2 : c.x1), cy - (first_is_own ? c.y2 : c.y1)))
                << what << " stands nearer the far end of its cable";
        }
    }
};

// The labels of a switch cabled in every direction, and of two routers
// with a PC each, stay readable as the design is drawn, when a device is
// moved next to them and when the design is opened again.
TEST_F(CablingTest, LabelsStandClearOfIconsNamesAndEachOther) {
    struct Move {
        std::pair<int, int> from, to;
    };
    struct Design {
        const char* name;
        std::function<void()> draw;
        std::vector<Move> moves;
        bool crowded = false;
    };
    const std::vector<Design> designs = {
        {"star",
         [&] {
             place("EX3200-24T", 250, 200, "CoreSwitch");
             place("J2350", 100, 200);  // left
             place("J2350", 120, 90);   // upper left
             place("PC", 250, 70);      // up
             place("J2350", 420, 210);  // right
             place("PC", 240, 330);     // down
             place("PC", 380, 320);     // lower right
             for (const std::pair<int, int>& far :
                  {std::pair{115, 215}, {135, 105}, {265, 85}, {435, 225}, {255, 345}, {395, 335}})
                 cable("Ethernet", {265, 215}, far);
         },
         {{{395, 335}, {400, 330}}}},
        // Six routers round a switch; one is brought next to the switch,
        // and the switch moves up among the others.
        {"crowded star",
         [&] {
             place("EX3200-24T", 250, 200);
             for (const std::pair<int, int>& at :
                  {std::pair{100, 200}, {130, 90}, {250, 60}, {380, 90}, {420, 220}, {250, 340}})
                 place("J2320", at.first, at.second);
             for (const std::pair<int, int>& far :
                  {std::pair{115, 215}, {145, 105}, {265, 75}, {395, 105}, {435, 235}, {265, 355}})
                 cable("Ethernet", {265, 215}, far);
         },
         {{{115, 215}, {205, 200}}, {{265, 215}, {250, 150}}},
         true},
        {"two routers",
         [&] {
             place("J2350", 100, 100, "", {"(empty)", "2-port Synchronous Serial PIM"});
             place("J2350", 300, 160, "", {"(empty)", "2-port Synchronous Serial PIM"});
             place("PC", 300, 300);
             place("PC", 90, 260);
             cable("Serial", {115, 115}, {315, 175}, 0, 0);
             cable("Ethernet", {315, 175}, {315, 315});
             cable("Ethernet", {115, 115}, {105, 275});
         },
         {{{315, 315}, {200, 200}}}},
    };
    for (const Design& design : designs) {
        SCOPED_TRACE(design.name);
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        design.draw();
        ASSERT_EQ(prompts.messages, std::vector<std::string>{});
        expect_readable_labels(design.crowded);
        for (const Move& move : design.moves) {
            (void)d().press(MouseButton::left, move.from.first, move.from.second);
            ASSERT_TRUE(d().mouse_move(true, move.from.first + 1, move.from.second));
            d().drop("", move.to.first, move.to.second);
            ASSERT_TRUE(std::any_of(d().canvas().devices.begin(), d().canvas().devices.end(),
                                    [&](const CanvasDevice& r) {
                                        return r.x == move.to.first && r.y == move.to.second;
                                    }));
            expect_readable_labels(design.crowded);
        }
        const std::string file = (program.folder() / "user" / "labels.dgm").string();
        prompts.files.push_back(file);
        d().save_design();
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        ASSERT_TRUE(d().open_design_file(file));
        expect_readable_labels(design.crowded);
    }
}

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
    // Labels: on the cable, each beside its own device, as the tables keep them.
    EXPECT_EQ(count("SELECT label_x FROM IP_Info WHERE hostname = 'R1' AND lineno = 1"), 135);
    EXPECT_EQ(count("SELECT label_y FROM IP_Info WHERE hostname = 'R1' AND lineno = 1"), 102);
    EXPECT_EQ(count("SELECT label_x FROM IP_Info WHERE hostname = 'R2' AND lineno = 1"), 245);
    EXPECT_EQ(count("SELECT label_y FROM IP_Info WHERE hostname = 'R2' AND lineno = 1"), 102);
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
    ASSERT_EQ(d().canvas().devices.size(), 3u);
    EXPECT_EQ(d().canvas().devices[0].host, "R2");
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
    EXPECT_EQ(d().canvas().devices[0].x, 100);
    EXPECT_FALSE(d().moving_device());
    // Onto PC1 (whatever the palette holds): refused, no device stands on another.
    for (const char* selected : {"PC", "Ethernet"}) {
        (void)d().press(MouseButton::left, 105, 105);
        EXPECT_TRUE(d().mouse_move(true, 106, 106));
        d().drop(selected, 140, 290);
        EXPECT_EQ(d().canvas().devices[0].x, 100) << selected;
        EXPECT_FALSE(d().moving_device());
    }
    (void)d().press(MouseButton::left, 105, 105);
    EXPECT_TRUE(d().mouse_move(true, 106, 106));
    d().drop("PC", 140, 200);
    EXPECT_EQ(d().canvas().devices[0].x, 140);
    EXPECT_EQ(count("SELECT xpos FROM hostnames WHERE hostname = 'R1'"), 140);
    const CableLine& one = d().canvas().lines[0];
    EXPECT_EQ(one.x1, 150);  // 140 + (110 - 100)
    EXPECT_EQ(one.y1, 210);
    EXPECT_EQ(one.x2, 310);  // the far end stays
    // Moving R1 again leaves PC1's cable alone.
    (void)d().press(MouseButton::left, 145, 205);
    EXPECT_TRUE(d().mouse_move(true, 146, 206));
    d().drop("Ethernet", 400, 250);
    EXPECT_EQ(d().canvas().lines[1].x1, 160);
    EXPECT_EQ(d().canvas().lines[1].y1, 310);
    EXPECT_EQ(d().canvas().lines[0].x1, 410);
    // A press and release without a move moves nothing.
    (void)d().press(MouseButton::left, 405, 255);
    d().release();
    EXPECT_EQ(d().canvas().devices[0].x, 400);
    // Released beyond the canvas, on either side: the device stays.
    for (double x : {565.0, -125.0}) {
        (void)d().press(MouseButton::left, 405, 255);
        EXPECT_TRUE(d().mouse_move(true, 406, 256));
        d().drop("Ethernet", x, 255);
        EXPECT_EQ(prompts.messages.back(), "you are trying to draw beyond design area");
        EXPECT_FALSE(d().moving_device());
        EXPECT_EQ(d().canvas().devices[0].x, 400);
        EXPECT_EQ(count("SELECT xpos FROM hostnames WHERE hostname = 'R1'"), 400);
    }
}

}  // namespace
}  // namespace trallis::test
