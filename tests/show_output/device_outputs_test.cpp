// Device information, chassis and interface outputs.
#include <gtest/gtest.h>

#include "platform/text_util.h"
#include "show_output/chassis_outputs.h"
#include "show_output/device_info_outputs.h"
#include "show_output/interface_outputs.h"
#include "show_output/show_dispatch.h"
#include "show_output/show_text.h"
#include "show_fixture.h"

namespace trallis {
namespace {

class DeviceOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    // Sets the address, link state and far address of device 1's interface; up is stored as 1 or
    // 0, and far defaults to UA.
    void interface(const std::string& name, const std::string& ip, bool up,
                   const std::string& far = "UA") {
        db().run("UPDATE interface_details_pmt SET interface_ip = ?, int_status = ?, "
                 "next_interface_ip = ? WHERE dev_num = 1 AND interface_name = ?",
                 ip, up ? 1 : 0, far, name);
    }
};

TEST_F(DeviceOutputs, UsersListsTheLoginsIntoTheActiveDevice) {
    clock().set({2026, 1, 2, 9, 5, 7});
    db().run("INSERT INTO userlogin_info VALUES ('R2', '09:01:02 AM', '10.0.0.1', 1)");
    db().run("INSERT INTO userlogin_info VALUES ('R3', 'x', '10.0.0.9', 2)");
    // Only the login whose last value is 1 is listed, and the header's user count agrees; the
    // login time is shown as stored.
    const auto out = test::lines(system_users(sim()));
    ASSERT_EQ(out.size(), 3u);
    // The header starts with the set clock time as time_text formats it.
    EXPECT_EQ(out[0], time_text(clock().now()) + " up, 1 users, load averages: 0.07, 0.02, 0.01 ");
    EXPECT_EQ(out[1], "USER      TTY FROM          LOGIN@         IDLE    WHAT");
    EXPECT_EQ(out[2], "R2        10.0.0.1          09:01:02 AM     -      cli");
}

TEST_F(DeviceOutputs, HistoryPairsEachLineWithItsTime) {
    sim().history.hist_cmds = {"sh cli hi", "show cli history"};
    sim().history.hist_times = {"10:00:00", "10:00:05"};
    // Each command is paired with the time at the same index, as time -- command, and the pairs
    // are joined by CRLF with none after the last.
    EXPECT_EQ(cli_history(sim()), "10:00:00 -- sh cli hi\r\n10:00:05 -- show cli history");
}

TEST_F(DeviceOutputs, ChassisTextsFollowTheModel) {
    const auto env = test::lines(chassis_environment("J2320"));
    ASSERT_EQ(env.size(), 4u);
    EXPECT_EQ(env[0], "");
    // J2320's environment is four lines with the first empty; M10i's is 31.
    EXPECT_EQ(env[3], "Fan" + std::string(6, ' ') + "Fan" + std::string(15, ' ') + "OK      ");
    EXPECT_EQ(test::lines(chassis_environment("M10i")).size(), 31u);
    EXPECT_EQ(test::lines(chassis_environment("M10i"))[4],
              std::string(9, ' ') + "Power Supply 2" + std::string(9, ' ') + "Absent   ");
    // J2350 and a lowercase m10i both give no hardware text while M10i does, so the model is
    // matched with its case.
    EXPECT_EQ(chassis_hardware("J2350"), "");
    EXPECT_EQ(chassis_hardware("m10i"), "");
    // This PIC row's item cell is one blank wider than the column.
    EXPECT_EQ(test::lines(chassis_hardware("J6350"))[13], "   PIC 0" + std::string(18 + 44, ' ') + " 2x T1");
    EXPECT_EQ(test::lines(chassis_hardware("M10i"))[7], "HCM slot 0        REV 02   710-008661     CA0374");
    // chassis_pic has no text for M10i but has one for M7i.
    EXPECT_EQ(chassis_pic("M10i"), "");
    EXPECT_EQ(test::lines(chassis_pic("M7i"))[2], "Type" + std::string(16, ' ') + "2x FE, 1000 BASE");
}

// The test expects the fixture's device to answer as an M10i: chassis hardware and ge-0/0/0 detail
// are filled, and the pic query is empty, just as chassis_pic("M10i") is.
TEST_F(DeviceOutputs, TheDefaultLabIsAnM10iForTheChassisAndInterfaceOutputs) {
    show_cmd(sim(), "show chassis hardware");
    EXPECT_EQ(test::lines(sim().statement.cmd_output)[1], "Hardware inventory:");
    show_cmd(sim(), "show interfaces ge-0/0/0");
    EXPECT_EQ(test::lines(sim().statement.cmd_output)[0], "Physical interface:ge-0/0/0, Enabled, Physical link is up");
    show_cmd(sim(), "show chassis pic pic-slot 3 fpc-slot 1");
    EXPECT_EQ(sim().statement.cmd_output, "");
}

// A device without a model row is a router of the opening network's model.
TEST_F(DeviceOutputs, ADeviceWithoutAModelRowHasTheOpeningNetworksRouterModel) {
    db().run("DELETE FROM devmodel_info WHERE dev_name = 'R1'");
    db().run("UPDATE Device_def SET Dev_Cat = 'M7i' WHERE Dev_Index = 1");
    EXPECT_EQ(hardware_model(sim()), "M7i");
}

TEST_F(DeviceOutputs, TerseTable) {
    interface("ge-0/0/0", "10.0.0.1", true);
    interface("ge-0/0/1", "UA", false);
    const auto out = test::lines(interfaces_terse(sim()));
    // Admin and Link both follow the stored status, and Local shows the stored address even when
    // it is UA. Remote is 0/0 in both rows.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "interface    Admin   Link   Proto   Local             Remote");
    EXPECT_EQ(out[1], "ge-0/0/0     up      up     inet    10.0.0.1          0/0");
    EXPECT_EQ(out[2], "ge-0/0/1     down    down   inet    UA                0/0");
}

TEST_F(DeviceOutputs, BriefListingTypeWordsAndSpeeds) {
    texts({"Begin R1", "     Begin interfaces", "          Begin ge-0/0/0",
           "               description = highspeed", "               speed = 100m",
           "          End", "          Begin so-0/1/0", "               speed = OC3", "          End",
           "          Begin fe-0/2/0", "               Begin x", "                    speed=10m",
           "               End", "          End", "     End", "End"});
    const auto out = test::lines(interfaces_brief(sim()));
    // Each interface takes three lines, its physical and link-level lines falling at 2 and 3, 5
    // and 6, 8 and 9, and 11 and 12.
    ASSERT_EQ(out.size(), 13u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[2], "Physical interface: ge-0/0/0, Enabled, Physical link is up");
    // The mode follows the name's prefix: ge gives GIGABIT ETHERNET, so gives SONET and fe gives
    // FAST ETHERNET. A speed ending in m becomes mbps and OC3 stays as written. A speed inside a
    // nested block or without blanks around = is still found, and a ge interface with no speed in
    // the text shows unassigned.
    EXPECT_EQ(out[3], "Link-level type: PPP, MTU: 4474, Clocking: Internal, GIGABIT ETHERNET mode, "
                      "Speed: 100mbps");
    EXPECT_EQ(out[6], "Link-level type: PPP, MTU: 4474, Clocking: Internal, GIGABIT ETHERNET mode, "
                      "Speed: unassigned");
    EXPECT_EQ(out[9], "Link-level type: PPP, MTU: 4474, Clocking: Internal, SONET mode, Speed: OC3");
    EXPECT_EQ(out[12], "Link-level type: PPP, MTU: 4474, Clocking: Internal, FAST ETHERNET mode, "
                       "Speed: 10mbps");
}

TEST_F(DeviceOutputs, RouterDetailByType) {
    interface("so-0/1/0", "10.0.12.1", true, "10.0.12.2");
    struct Case {
        const char* name;
        const char* model;
        std::size_t line;
        const char* expected;
    } cases[] = {
        {"so-0/1/0", "M10i", 8, "      Destination: 10.0.12.2, Local: 10.0.12.1, Broadcast: 10.0.12.3"},
        {"fe-0/2/0", "J2350", 0, "Physical interface: fe-0/2/0, Enabled, Physical link is up"},
        {"fe-9/9/9", "J2350", 0, "Physical interface: fe-9/9/9, , Physical link is "},
        {"t1-0/0/1", "J2350", 2, "  Link-level type: PPP, MTU: 1504, Clocking: Internal, Speed: T1,"},
    };
    // Each case makes its model the only devmodel_info row, so device 1's detail follows that
    // model. An interface with no row, like fe-9/9/9, leaves the status words blank. The last case
    // leaves J2350 in place for the checks after the loop.
    for (const Case& c : cases) {
        db().run("DELETE FROM devmodel_info");
        db().run("INSERT INTO devmodel_info VALUES (1, 'R1', ?)", c.model);
        EXPECT_EQ(test::lines(router_interface_detail(sim(), c.name))[c.line], c.expected) << c.name;
    }
    EXPECT_EQ(router_interface_detail(sim(), "ge-0/0/0"), "");  // a J2350's ge port
    // t3 ports and lo0 get no detail either.
    EXPECT_EQ(router_interface_detail(sim(), "t3-0/0/0"), "");
    EXPECT_EQ(router_interface_detail(sim(), "lo0"), "");
}

TEST_F(DeviceOutputs, SwitchPortDetail) {
    // add_device returns the new device's number, used to give SW1 an interface with the address
    // NA; the MAC row names SW1.
    const std::int64_t n = add_device("SW1");
    db().run("INSERT INTO interface_details_pmt (interface_name, interface_ip, dev_num) "
             "VALUES ('ge-0/0/7', 'NA', ?)", n);
    db().run("INSERT INTO switch_macaddr VALUES ('00:1f:12:00:00:01', 'SW1')");
    // As a switch, SW1's show interfaces gives 23 lines, with the address from its interface row
    // and the hardware address from switch_macaddr.
    become("SW1", DeviceKind::Switch, "EX3200-24P");
    show_cmd(sim(), "show interfaces ge-0/0/7");
    const auto out = test::lines(sim().statement.cmd_output);
    ASSERT_EQ(out.size(), 23u);
    EXPECT_EQ(out[0], "Physical interface: ge-0/0/7,Enabled, Physical link is Down");
    EXPECT_EQ(out[7], "  Current address: NA, Hardware address: 00:1f:12:00:00:01");
    EXPECT_EQ(out[22], "  Flags: None ");
    // SW2 has neither an interface row nor a MAC row, so both addresses are empty.
    become("SW2", DeviceKind::Switch, "EX3200-24P");
    EXPECT_EQ(test::lines(switch_interface_detail(sim(), "ge-0/0/1"))[7],
              "  Current address: , Hardware address: ");
}

}  // namespace
}  // namespace trallis
