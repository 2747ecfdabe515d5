// The readers of the committed network against rows written into the tables:
// which rows each returns, in which order, with which device name.
#include <gtest/gtest.h>

#include "store/committed_network.h"
#include "support/network_fixture.h"
#include "support/test_program.h"

namespace trallis {
namespace {

// Renders each row as dev_name:interface_name. A row whose device number matches no device carries
// an empty dev_name and prints as :fe-0/2/0.
std::vector<std::string> names_of(const std::vector<InterfaceRow>& rows) {
    std::vector<std::string> out;
    for (const InterfaceRow& r : rows) out.push_back(r.dev_name + ":" + r.interface_name);
    return out;
}

class CommittedNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::NetworkFixture net;
        // Two devices are linked on their ge-0/0/0 ports, and R1 gets a spare port marked UA. R1's
        // end of the link is given protocol O in upper case, so the has_protocol check with o also
        // covers case.
        net.device("R1").device("R2");
        net.link("R1", "ge-0/0/0", "10.0.0.1", "R2", "ge-0/0/0", "10.0.0.2");
        net.port("R1", "so-0/1/0", "UA");
        net.at("R1", "ge-0/0/0").interface_protocol = "O";
        net.write(db());
        // A row whose device dev_names does not hold.
        db().run(
            "INSERT INTO interface_details_pmt (interface_name, dev_num) VALUES ('fe-0/2/0', 9)");
    }
    Database& db() { return program_.db(); }

private:
    test::TestProgram program_;
};

TEST_F(CommittedNetworkTest, EachReaderReturnsItsRowsInStoredOrder) {
    // Lookup by name ignores case, so r1 finds R1. Lookup by number reaches the orphan row at 9,
    // network_interfaces keeps it, and CommittedNetwork::load leaves it out.
    EXPECT_EQ(names_of(device_interfaces(db(), "r1")),
              (std::vector<std::string>{"R1:ge-0/0/0", "R1:so-0/1/0"}));
    EXPECT_EQ(names_of(device_number_interfaces(db(), 2)),
              (std::vector<std::string>{"R2:ge-0/0/0"}));
    EXPECT_EQ(names_of(device_number_interfaces(db(), 9)), (std::vector<std::string>{":fe-0/2/0"}));
    EXPECT_EQ(names_of(network_interfaces(db())),
              (std::vector<std::string>{"R1:ge-0/0/0", "R2:ge-0/0/0", "R1:so-0/1/0", ":fe-0/2/0"}));
    EXPECT_EQ(names_of(CommittedNetwork::load(db()).rows()),
              (std::vector<std::string>{"R1:ge-0/0/0", "R2:ge-0/0/0", "R1:so-0/1/0"}));
    EXPECT_TRUE(device_interfaces(db(), "R9").empty());
}

TEST_F(CommittedNetworkTest, RowsCarryEveryColumnAndTheLookupsIgnoreCase) {
    const std::vector<InterfaceRow> rows = device_interfaces(db(), "R1");
    // find_interface ignores case too: GE-0/0/0 finds ge-0/0/0.
    const InterfaceRow* link = find_interface(rows, "GE-0/0/0");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->dev_num, 1);
    EXPECT_EQ(link->interface_ip, "10.0.0.1");
    EXPECT_TRUE(link->int_status);
    EXPECT_EQ(link->interface_mask, "24");
    EXPECT_EQ(link->next_dev, "R2");
    EXPECT_EQ(link->next_interface_ip, "10.0.0.2");
    // A row whose next_dev names a device counts as cabled; the spare's UA marker does not, in
    // either letter case.
    EXPECT_TRUE(is_cabled(*link));
    EXPECT_TRUE(has_protocol(*link, "o"));

    const InterfaceRow* spare = find_interface(rows, "so-0/1/0");
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(is_cabled(*spare));
    EXPECT_FALSE(has_protocol(*spare, "o"));
    EXPECT_EQ(find_interface(rows, "ge-0/0/1"), nullptr);

    InterfaceRow lower_case_mark = *spare;
    lower_case_mark.next_dev = "ua";  // the tables compare the marker without regard to case
    EXPECT_FALSE(is_cabled(lower_case_mark));
}

}  // namespace
}  // namespace trallis
