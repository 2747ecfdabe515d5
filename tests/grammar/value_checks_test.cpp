// The placeholder words' value checks that look at the typed text only.
#include <gtest/gtest.h>

#include "grammar/value_checks.h"
#include "support/test_program.h"

namespace trallis {
namespace {

struct Case {
    const char* word;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

class ValueChecksTest : public ::testing::Test {
protected:
    test::TestProgram program;
    Simulation& sim() { return program.sim(); }
};

// Each value is checked with the output set to "kept", so every one of these checks must leave the
// output alone whether it accepts or refuses.
TEST_F(ValueChecksTest, TextOnlyWords) {
    const std::string fifty(50, 'x');
    const std::vector<Case> cases = {
        {"<host-name>", {"R1", "abcdefghij", "007"}, {"abcdefghijk", "R-1", "", "a.b"}},
        {"<domain-name>", {"lab.local", "a"}, {"a-b", "abcdefghijklmnop"}},
        {"<policy-name>", {"to-R2", std::string(255, 'p')}, {std::string(256, 'p'), "a.b", ""}},
        {"<term-name>", {"t1"}, {"t-1", "abcdefghijk"}},
        {"<group-name>", {"grp-1", "abcdefghijklmnop"}, {"abcdefghijklmnopq", "g_1"}},
        {"<prefixlist-name>", {"pl1"}, {"p-l"}},
        {"<protocol-family>", {"inet", "INET"}, {"inet6"}},
        {"<type-name>", {"external", "Internal"}, {"ext"}},
        {"<Aut_Sysnum>", {"0", "65546", "65534"}, {"65547", "-1", "+5", "5.0", " 5"}},
        {"<preference>", {"4294967295", "0"}, {"4294967296", "99999999999999999999999999"}},
        {"<bgp-holdtime>", {"20", "65535"}, {"19", "65536"}},
        {"<text>", {"", "any text at all", fifty}, {fifty + "x"}},
        {"<address>", {"10.0.0.1/24", "10.0.0.0/0"},
         {"10.0.0.1/25", "10.0.0.1/32", "10.0.0.1", "10.0.0.256/24", "1..3.4/24", "1.2.3./24",
          "10.0.0.1/24/1", "a.b.c.d/8"}},
        {"<destination-prefix>", {"192.168.0.0/16"}, {"192.168.0.0"}},
        {"<nexthop_address>", {"10.0.0.2"}, {"10.0.0.2/24", "10.0.0"}},
        {"<name-server-address>", {"8.8.8.8"}, {"8.8.8.8/8"}},
        {"<neighbor_addr>", {"10.1.1.1"}, {"10.1.1.300"}},
        {"<area-id>", {"0.0.0.0", "0.0.0.5", "5", "0", "007"}, {"0.0.1.0", "1.0.0.0", "256", "...5", ""}},
        {"<encrypted-password>", {"x", "$1$ab'c", "abcdefghij"}, {"", "abcdefghijk"}},
        {"<type>", {"ppp"}, {"PPP", "pp"}},
        {"<rate>", {"64k", "2m", "1g", "2048", "128k"}, {"k", "2K", "2mb", ""}},
        {"<holdtime_milliseconds>", {"0", "65534"}, {"65535"}},
        {"<interval>", {"1", "32767"}, {"0", "32768"}},
        {"<logical_unit_number>", {"0", "16384"}, {"16385"}},
        {"<cost>", {"1", "65535"}, {"0", "65536"}},
        {"<port_mode>", {"trunk", "access", "ACCESS"}, {"Trunk", "TRUNK"}},
        {"<link_mode>", {"full-duplex", "Automatic", "half-duplex"}, {"duplex"}},
        {"<family_name>", {"ethernet-switching"}, {"inet"}},
        {"<management>", {"static", "STATIC"}, {"dynamic"}},
        {"<poe_priority>", {"high", "Low"}, {"medium"}},
        {"<stp-mode>", {"shared", "point-to-point"}, {"p2p"}},
        {"<vlan-name>", {"sales", "v-1.2", std::string(255, 'v')}, {"", "v_1", std::string(256, 'v')}},
        {"<vlan-id-low-vlan-id-high>", {"1-4096", "7-7", "5-10", "0-0-junk"},
         {"10-5", "5", "1-4097", "a-5", "-5"}},
        {"<watts>", {"0", "19"}, {"20"}},
        {"<aging_time_seconds>", {"60", "1000000"}, {"59", "1000001"}},
        {"<hello_time>", {"1", "10"}, {"0", "11"}},
        {"<max_age>", {"6", "40"}, {"5", "41"}},
        {"<forward_delay>", {"4", "30"}, {"3", "31"}},
        {"<bridge_priority>", {"0", "4096", "61440"}, {"4095", "100", "65536"}},
        {"<stpinterface_priority>", {"0", "16", "240"}, {"8", "256"}},
        {"<down-count>", {"1", "255"}, {"0", "256"}},
        {"<up-count>", {"1", "255"}, {"0", "256"}},
        {"<seconds>", {"1", "255"}, {"0", "256"}},
        {"<deadinterval_sec>", {"1", "65535"}, {"0", "65536"}},
        {"<clock-rate>", {"2.048mhz", "16.384MHZ"}, {"2.048"}},
        {"<protocol>", {"ospf", "RIP", "bgp"}, {"isis"}},
        // A word typed without brackets is one name, whatever its letters.
        {"<policy-names>", {"p1", "AEROSPACE", "SPACE"}, {"p_2", "", "p1SPACEp_2"}},
        {"<vlan-name>", {"AEROSPACE"}, {}},
        {"<host-name>", {"SPACEX"}, {}},
        // Names that hold "Begin" or "End" are names like any other; the
        // statement refuses them only where it writes them into the text.
        {"<text>", {"Begin x", "the End"}, {}},
        {"<host>", {"Beginner"}, {}},
        {"<policy-name>", {"EndPolicy"}, {}},
        // Unknown words, and a known word in other letters.
        {"<nonsense>", {}, {"x", ""}},
        {"<HOST-NAME>", {}, {"R1"}},
    };
    // Accepted and refused values of a word share the same reset of the output before each call.
    for (const Case& c : cases) {
        for (const std::string& v : c.accepted) {
            sim().statement.cmd_output = "kept";
            EXPECT_TRUE(identfier_syntax_validate(sim(), c.word, v)) << c.word << " " << v;
            EXPECT_EQ(sim().statement.cmd_output, "kept") << c.word << " " << v;
        }
        for (const std::string& v : c.refused) {
            sim().statement.cmd_output = "kept";
            EXPECT_FALSE(identfier_syntax_validate(sim(), c.word, v)) << c.word << " " << v;
            EXPECT_EQ(sim().statement.cmd_output, "kept") << c.word << " " << v;
        }
    }
}

// A bracket group stands for its text: a list takes its items from it, a
// name holds no blank, and any other check gets the joined word.
TEST_F(ValueChecksTest, BracketGroupWords) {
    struct GroupCase {
        const char* word;
        const char* group;  // the text between the brackets
        bool accepted;
    };
    // Case by case: a list splits its group at blanks and checks each item, so one bad item or a
    // blank-only group refuses it. A name check refuses any blank, and <text> takes the group as
    // it stands.
    const std::vector<GroupCase> cases = {
        {"<policy-names>", " p1 p2 ", true},
        {"<policy-names>", "p1 p2", true},
        {"<policy-names>", "AEROSPACE x", true},
        {"<policy-names>", "p1 p_2", false},
        {"<policy-names>", " ", false},
        {"<vlan-name>", "a b", false},
        {"<vlan-name>", "sales", true},
        {"<host-name>", "a b", false},
        {"<host-name>", " R1", false},
        {"<group-name>", "g 1", false},
        {"<text>", "front office", true},
    };
    // The value is treated as a bracket group only when the level passed to the check equals
    // bracket_word_level.
    constexpr int kLevel = 3;
    for (const GroupCase& c : cases) {
        std::string joined = c.group;
        // Each blank becomes "SPACE", the form the check receives here: " p1 p2 " gives
        // "SPACEp1SPACEp2SPACE".
        for (std::size_t at; (at = joined.find(' ')) != std::string::npos;) joined.replace(at, 1, "SPACE");
        sim().statement.bracket_word_level = kLevel;
        sim().statement.bracket_word_text = c.group;
        EXPECT_EQ(identfier_syntax_validate(sim(), c.word, joined, kLevel), c.accepted)
            << c.word << " [" << c.group << "]";
    }
    // The same letters as a word of another level are a name as typed.
    EXPECT_TRUE(identfier_syntax_validate(sim(), "<vlan-name>", "aSPACEb", kLevel - 1));
}

TEST_F(ValueChecksTest, SpeedFollowsTheInterfaceType) {
    struct SpeedCase {
        const char* intf;
        std::vector<std::string> accepted, refused;
    };
    const std::vector<SpeedCase> cases = {
        {"so-0/1/0", {"oc48", "OC3", "oc12"}, {"100m", "OC192"}},
        {"fe-0/0/1", {"100m", "10m", "010m"}, {"100M", "1000m", "10", "m"}},
        {"ge-0/0/0", {"10m"}, {"1g"}},
        {"fxp0", {"100m"}, {"oc3"}},
        {"t1-0/0/0", {}, {"10m", "oc3"}},
        {"", {}, {"10m"}},
    };
    for (const auto& c : cases) {
        // The speed check reads the interface from the second word. so- takes the OC rates, fe-
        // takes lowercase 10m and 100m, ge- took 10m but not 1g, and fxp0 took 100m. t1- and an
        // empty interface refuse everything tried.
        sim().statement.cmd_words[1] = c.intf;
        for (const auto& v : c.accepted)
            EXPECT_TRUE(identfier_syntax_validate(sim(), "<speed>", v)) << c.intf << " " << v;
        for (const auto& v : c.refused)
            EXPECT_FALSE(identfier_syntax_validate(sim(), "<speed>", v)) << c.intf << " " << v;
    }
}

TEST_F(ValueChecksTest, HostTellsAddressFromName) {
    // The flag is set for a name, cleared for an address, and stays cleared after any refused
    // value, even a malformed address.
    EXPECT_TRUE(identfier_syntax_validate(sim(), "<host>", "192.168.1.1"));
    EXPECT_FALSE(sim().progress.dest_is_hostname);
    EXPECT_TRUE(identfier_syntax_validate(sim(), "<host>", "PC1"));
    EXPECT_TRUE(sim().progress.dest_is_hostname);
    for (const char* v : {"1.2.3.999", "10.1.1", "1..2.3", "abcdefghijk", "R-1"}) {
        EXPECT_FALSE(identfier_syntax_validate(sim(), "<host>", v)) << v;
        EXPECT_FALSE(sim().progress.dest_is_hostname) << v;
    }
}

TEST(NumberCheck, DigitsOnly) {
    for (const char* v : {"0", "00042", "123456789012345678901234567890"})
        EXPECT_TRUE(number_check(v)) << v;
    for (const char* v : {"", "-1", "1.5", "1 2", "+1", "½"}) EXPECT_FALSE(number_check(v)) << v;
    // Leading zeros are allowed, and a value too large for 64 bits saturates to UINT64_MAX rather
    // than failing.
    EXPECT_EQ(digits_value("007"), std::uint64_t{7});
    EXPECT_EQ(digits_value("99999999999999999999999"), UINT64_MAX);
    EXPECT_FALSE(digits_value("x").has_value());
}

TEST(AreaId, DottedAndPlainFormsGiveTheSameNumber) {
    // The dotted form is accepted only when its first three parts are zero, and it needs all four
    // parts. The plain form can exceed 255 here, although the <area-id> check refused "256".
    EXPECT_EQ(area_id_number("0.0.0.5"), 5);
    EXPECT_EQ(area_id_number("5"), 5);
    EXPECT_EQ(area_id_number("70000"), 70000);
    EXPECT_FALSE(area_id_number("0.0.1.5").has_value());
    EXPECT_FALSE(area_id_number("0.0.5").has_value());
    EXPECT_FALSE(area_id_number("").has_value());
}

TEST(PlaceholderWords, SixtyKnownWords) {
    const char* words[] = {
        "<host-name>", "<domain-name>", "<policy-name>", "<term-name>", "<group-name>",
        "<prefixlist-name>", "<interface-name>", "<neighbor-name>", "<protocol-family>",
        "<type-name>", "<Aut_Sysnum>", "<preference>", "<bgp-holdtime>", "<text>", "<address>",
        "<destination-prefix>", "<nexthop_address>", "<name-server-address>", "<area-id>",
        "<neighbor_addr>", "<encrypted-password>", "<type>", "<speed>", "<rate>",
        "<holdtime_milliseconds>", "<interval>", "<logical_unit_number>", "<vlan_id>",
        "<vlan_id_number>", "<cost>", "<vlanid-name-all>", "<port_mode>", "<link_mode>",
        "<family_name>", "<management>", "<poe_priority>", "<stp-mode>", "<vlan-name>",
        "<vlan.logical-interface-number>", "<logical_unit_vlanid>", "<vlan-id-low-vlan-id-high>",
        "<vlan_members>", "<watts>", "<maxpower_watts>", "<aging_time_seconds>", "<hello_time>",
        "<max_age>", "<forward_delay>", "<bridge_priority>", "<stpinterface_priority>",
        "<down-count>", "<up-count>", "<seconds>", "<deadinterval_sec>", "<clock-rate>", "<host>",
        "<protocol>", "<policy-names>", "<router-id>", "<local_router-id>"};
    // The count of 60 guards the list against a word dropped or added unnoticed. The lookup is
    // case-sensitive, so "<Host-Name>" is refused.
    EXPECT_EQ(std::size(words), 60u);
    for (const char* w : words) EXPECT_TRUE(is_placeholder_word(w)) << w;
    EXPECT_FALSE(is_placeholder_word("<Host-Name>"));
    EXPECT_FALSE(is_placeholder_word("end_cmd"));
}

}  // namespace
}  // namespace trallis
