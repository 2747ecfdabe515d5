// Value checks against the configuration: interfaces, VLANs, router ids and
// BGP next hops, with their exact messages.
#include <gtest/gtest.h>

#include "grammar/config_checks.h"
#include "grammar/value_checks.h"
#include "grammar/vlan_queries.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

// The text a failed syntax check leaves before the value check runs. The tests look for one of
// three results: kPrior kept as it was, kPrior with a message added after it, or kPrior replaced
// by a message alone.
const std::string kPrior = "syntax error, expecting <identifier>.";

class ConfigChecksTest : public ::testing::Test {
protected:
    // Each test starts on router R1, model M10i. switch_device changes the type and model of this
    // same device in place, so R1's VLAN and interface rows still apply after the switch.
    void SetUp() override { test::open_device(sim(), "R1", DeviceKind::Router, "M10i"); }
    Simulation& sim() { return program.sim(); }
    Database& db() { return program.db(); }
    // The check's result and the text it leaves after kPrior.
    std::pair<bool, std::string> check(const std::string& word, const std::string& value) {
        // Seeding the output with kPrior is what lets every expectation below tell whether the
        // check appended, replaced or left the text.
        sim().statement.cmd_output = kPrior;
        bool ok = identfier_syntax_validate(sim(), word, value);
        return {ok, sim().statement.cmd_output};
    }
    // Adds 24 access ports, ge-0/0/0 to ge-0/0/23, and one uplink, ge-0/1/0, all for device 1. The
    // PoE and VLAN checks below read these ports.
    void switch_device(const std::string& model) {
        sim().device.dev_type = DeviceKind::Switch;
        sim().device.dev_model = model;
        for (int port = 0; port < 24; ++port)
            db().run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES (?, 1)",
                     "ge-0/0/" + std::to_string(port));
        db().run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES ('ge-0/1/0', 1)");
    }
    // Every VLAN added here belongs to device 1, the active one. ExistingVlans inserts a dev_ref 2
    // row by hand to show that the checks ignore other devices.
    void add_vlan(const std::string& name, int id, int unit) {
        db().run("INSERT INTO vlan_details_temp (vlan_id, vlan_name, logical_interface_number, "
                 "dev_ref) VALUES (?, ?, ?, 1)",
                 id, name, unit);
    }
    test::TestProgram program;
};

// Appended straight after kPrior with no separator; see the ge-0/0/9 case.
const std::string kNoInterface = "or particular interface not found for this router/switch";

TEST_F(ConfigChecksTest, InterfacesOfARouter) {
    // Some of these rows exist only to be refused. so-0/0/4 and fxp0 are in the table but fail the
    // router's own port rules and leave kPrior as it was. Only a name the table lacks, such as
    // ge-0/0/9 or the apostrophe case, gets kNoInterface.
    db().run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES "
             "('so-0/0/4', 1), ('fxp0', 1), ('lo0', 1), ('Ethernet0/1', 1), ('ge-0/0/x', 1)");
    const std::vector<std::tuple<std::string, bool, std::string>> cases = {
        {"ge-0/0/0", true, kPrior},
        {"GE-0/0/1", true, kPrior},  // the table compares names without regard to case
        {"so-0/1/0", true, kPrior},
        {"so-0/0/4", false, kPrior},  // port 4 on a router
        {"fxp0", false, kPrior},
        {"lo0", true, kPrior},
        {"Ethernet0/1", true, kPrior},
        {"ge-0/0/x", false, kPrior},
        {"ge-0/0/9", false, kPrior + kNoInterface},
        {"ge-0/0/0'x", false, kPrior + kNoInterface},
    };
    for (const auto& [value, ok, out] : cases) {
        auto r = check("<interface-name>", value);
        EXPECT_EQ(r.first, ok) << value;
        EXPECT_EQ(r.second, out) << value;
        // <neighbor-name> must give exactly the same pair as <interface-name> for every case.
        EXPECT_EQ(check("<neighbor-name>", value), r) << value;
    }
    // On a PC even ge-0/0/0, accepted above, is refused.
    sim().device.dev_type = DeviceKind::Pc;
    EXPECT_FALSE(check("<interface-name>", "ge-0/0/0").first);
}

// The port limits apply only when the statement's first word is "poe". Outside it, port 23 is
// accepted. Inside it, ge-0/0/8 is refused with a message that replaces kPrior rather than
// following it.
TEST_F(ConfigChecksTest, PoePortLimits) {
    switch_device("EX3200-24T");
    EXPECT_EQ(check("<interface-name>", "ge-0/0/23"), std::make_pair(true, kPrior));
    sim().statement.cmd_words[0] = "poe";
    EXPECT_EQ(check("<interface-name>", "ge-0/0/7"), std::make_pair(true, kPrior));
    const std::string first8 = "This command is supported only for first 8 ports";
    EXPECT_EQ(check("<interface-name>", "ge-0/0/8"), std::make_pair(false, first8));
    // On the EX2200-24P-4G, ge-0/1/0 is the uplink that switch_device added, and PoE refuses it by
    // name.
    sim().device.dev_model = "EX2200-24P-4G";
    EXPECT_EQ(check("<interface-name>", "ge-0/0/5"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<interface-name>", "ge-0/1/0"),
              std::make_pair(false, std::string("This command is not supported for uplink ports")));
}

TEST_F(ConfigChecksTest, VlanIdsOfConfigurationStatements) {
    switch_device("EX2200-24P-4G");
    add_vlan("sales", 10, 5);
    // 1024 is the EX2200's top VLAN id: 1025 is refused silently, with kPrior left as it was.
    EXPECT_EQ(check("<vlan_id>", "1024"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<vlan_id>", "1025"), std::make_pair(false, kPrior));
    EXPECT_EQ(check("<vlan_id>", "1"),
              std::make_pair(false, std::string("VLAN 1is the default vlan give a different number")));
    // The message repeats the value exactly as typed, leading zero included, with no space before
    // "is".
    EXPECT_EQ(check("<vlan_id>", "01"),
              std::make_pair(false, std::string("VLAN 01is the default vlan give a different number")));
    EXPECT_EQ(check("<vlan_id>", "10"),
              std::make_pair(false, std::string("This Vlan number already exists,give a different number")));
    // An EX8200 accepts 4096, above the EX2200's bound, and the router model M10i refuses any VLAN
    // id.
    sim().device.dev_model = "EX8200-48T";
    EXPECT_TRUE(check("<vlan_id>", "4096").first);
    sim().device.dev_model = "M10i";
    EXPECT_EQ(check("<vlan_id>", "20"), std::make_pair(false, kPrior));
}

TEST_F(ConfigChecksTest, VlanIdsOfShowLines) {
    switch_device("EX3200-24P");
    // With "show" as the first word, the value must name an existing VLAN rather than a new one.
    // VLAN 1 passes without being in the table, and 10 passes only once added.
    sim().statement.cmd_words[0] = "show";
    EXPECT_TRUE(check("<vlan_id>", "1").first);
    EXPECT_EQ(check("<vlan_id>", "4097"), std::make_pair(false, kPrior));
    EXPECT_EQ(check("<vlan_id>", "10"),
              std::make_pair(false, std::string("This vlan number doesn't exist in vlan database")));
    add_vlan("sales", 10, 5);
    EXPECT_TRUE(check("<vlan_id>", "10").first);
    // The model's bound: a VLAN 4096 that an EX3200 accepts can be shown.
    add_vlan("top", 4096, 6);
    EXPECT_TRUE(check("<vlan_id>", "4096").first);
    // Calling switch_device again changes the model, and the EX2200's bound of 1024 holds for show
    // lines too.
    switch_device("EX2200-24P-4G");
    EXPECT_EQ(check("<vlan_id>", "1025"), std::make_pair(false, kPrior));
}

TEST_F(ConfigChecksTest, ExistingVlans) {
    switch_device("EX3200-24P");
    // "ALL" is refused while the device has no VLANs at all.
    EXPECT_FALSE(check("<vlanid-name-all>", "ALL").first);
    add_vlan("sales", 10, 5);
    // Another switch's VLAN is none of this device's.
    db().run("INSERT INTO vlan_details_temp (vlan_id, vlan_name, logical_interface_number, dev_ref) "
             "VALUES (7, 'eng', 9, 2)");
    EXPECT_EQ(check("<vlanid-name-all>", "ALL"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<vlanid-name-all>", "10"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<vlanid-name-all>", "7"), std::make_pair(false, kPrior));
    // Names are compared without regard to case. VLAN 7 and "eng" belong to device 2, so they are
    // refused here.
    EXPECT_EQ(check("<vlanid-name-all>", "SALES"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<vlanid-name-all>", "eng"),
              std::make_pair(false, std::string("vlan name or vlan id doesn't exist or there is no "
                                                "entry in the vlan database")));
    EXPECT_TRUE(check("<vlan_id_number>", "10").first);
    EXPECT_EQ(check("<vlan_id_number>", "7"),
              std::make_pair(false, std::string("Vlan number doesn't exist")));
    EXPECT_EQ(check("<vlan_id_number>", "x"), std::make_pair(false, kPrior));
    EXPECT_TRUE(check("<logical_unit_vlanid>", "10").first);
    EXPECT_EQ(check("<logical_unit_vlanid>", "x"),
              std::make_pair(false, std::string("This vlan number doesn't exist")));
    EXPECT_TRUE(check("<vlan_members>", "Sales").first);
    EXPECT_EQ(check("<vlan_members>", "it''s"),
              std::make_pair(false, std::string("This vlan member doesn't exist")));
    const std::string no_unit = "This logical interface number doesnt exist, first configure it";
    // The unit after the dot is looked up first. vl.9 fails on the unit (unit 9 is device 2's) and
    // gets the message, while vl.5, whose unit exists, fails on its prefix and leaves kPrior.
    // vlan5 without a dot is also refused silently.
    EXPECT_EQ(check("<vlan.logical-interface-number>", "vlan.5"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<vlan.logical-interface-number>", "vlan5"), std::make_pair(false, kPrior));
    EXPECT_EQ(check("<vlan.logical-interface-number>", "vlan.x"), std::make_pair(false, no_unit));
    EXPECT_EQ(check("<vlan.logical-interface-number>", "vl.9"), std::make_pair(false, no_unit));
    EXPECT_EQ(check("<vlan.logical-interface-number>", "vl.5"), std::make_pair(false, kPrior));
}

TEST_F(ConfigChecksTest, VlanQueriesLookAtTheActiveDeviceOnly) {
    add_vlan("sales", 10, 5);
    // Ids are compared as numbers, so "010" finds 10. Trailing letters or a value beyond 64 bits
    // find nothing.
    EXPECT_TRUE(vlan_id_exists(sim(), "010"));
    EXPECT_FALSE(vlan_id_exists(sim(), "10x"));
    EXPECT_FALSE(vlan_id_exists(sim(), "99999999999999999999999"));
    EXPECT_TRUE(vlan_unit_exists(sim(), "5"));
    EXPECT_FALSE(vlan_unit_exists(sim(), "0"));
    EXPECT_TRUE(vlan_name_exists(sim(), "SALES"));
    EXPECT_TRUE(device_has_vlans(sim()));
    // The queries pick the device by cur_devname, so naming R2 hides R1's VLANs.
    sim().device.cur_devname = "R2";
    EXPECT_FALSE(vlan_id_exists(sim(), "10"));
    EXPECT_FALSE(device_has_vlans(sim()));
}

TEST_F(ConfigChecksTest, MaximumPowerByModel) {
    // The EX3200-24P's limit is 18.6 watts. "+5" and "1e1" (10) are read as numbers and pass,
    // while "1e2" (100) is over the limit. The EX2200-24T-4G allows 30, and the EX8200 refuses
    // even 1.
    sim().device.dev_model = "EX3200-24P";
    for (const char* v : {"18.6", "0", "15.4", "18", "+5", "1e1"})
        EXPECT_TRUE(check("<maxpower_watts>", v).first) << v;
    for (const char* v : {"18.7", "abc", "-1", "1e2", "", ".", "inf", "0x5", "+", "5+"})
        EXPECT_FALSE(check("<maxpower_watts>", v).first) << v;
    sim().device.dev_model = "EX2200-24T-4G";
    EXPECT_TRUE(check("<maxpower_watts>", "30").first);
    sim().device.dev_model = "EX8200-48T";
    EXPECT_FALSE(check("<maxpower_watts>", "1").first);
}

TEST_F(ConfigChecksTest, RouterIds) {
    db().run("UPDATE interface_details_temp SET interface_ip = '10.0.0.2' WHERE dev_num = 2 AND "
             "interface_name = 'ge-0/0/0'");
    db().run("UPDATE interface_details_temp SET interface_ip = '9.0.0.2' WHERE dev_num = 2 AND "
             "interface_name = 'so-0/1/0'");
    db().run("UPDATE interface_details_temp SET interface_ip = '10.0.0.1' WHERE dev_num = 1 AND "
             "interface_name = 'ge-0/0/0'");
    const std::string missing = kPrior + "/router-id is not found";
    EXPECT_EQ(check("<router-id>", "9.0.0.2"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<router-id>", "10.0.0.2"), std::make_pair(false, missing));
    EXPECT_EQ(check("<router-id>", "10.0.0.1"), std::make_pair(false, missing));  // R1's own
    EXPECT_EQ(check("<router-id>", "UA"), std::make_pair(false, missing));
    EXPECT_EQ(check("<local_router-id>", "10.0.0.1"), std::make_pair(true, kPrior));
    sim().device.cur_devname = "R2";
    EXPECT_TRUE(check("<local_router-id>", "9.0.0.2").first);
    EXPECT_EQ(greatest_address({"10.0.0.1", "9.0.0.1"}), "9.0.0.1");
    EXPECT_EQ(greatest_address({"10.0.0.1", "10.0.0.2", "bad"}), "10.0.0.2");
    EXPECT_EQ(greatest_address({}), "");
}

TEST_F(ConfigChecksTest, BgpNextHop) {
    // The check compares the value with next_interface_ip of R1's interfaces.
    db().run("UPDATE interface_details_temp SET next_interface_ip = '10.0.0.2' WHERE dev_num = 1 "
             "AND interface_name = 'ge-0/0/0'");
    // Outside a BGP statement no lookup is made.
    EXPECT_EQ(check("<nexthop_address>", "10.9.9.9"), std::make_pair(true, kPrior));
    // With "bgp" as the second word the value must be a configured neighbour address. An unknown
    // one appends the message, while a prefix or a non-address leaves kPrior.
    sim().statement.cmd_words[1] = "bgp";
    EXPECT_EQ(check("<nexthop_address>", "10.0.0.2"), std::make_pair(true, kPrior));
    EXPECT_EQ(check("<nexthop_address>", "10.9.9.9"),
              std::make_pair(false, kPrior + " or neighbor ip address is not configured"));
    EXPECT_EQ(check("<nexthop_address>", "10.0.0.2/24"), std::make_pair(false, kPrior));
    EXPECT_EQ(check("<nexthop_address>", "UA"), std::make_pair(false, kPrior));
}

}  // namespace
}  // namespace trallis
