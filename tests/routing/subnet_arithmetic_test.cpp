/*
 * Checks the subnet helpers: turning a prefix length into a dotted mask and back, strict
 * four-octet address parsing, telling placeholder markers from addresses, and the same-subnet
 * test. Most tests are tables of cases run in a loop, with each input streamed into the failure
 * message so that a failing row names itself.
 */
#include "routing/subnet_arithmetic.h"

#include <gtest/gtest.h>

namespace trallis {
namespace {

TEST(SubnetArithmetic, MaskOfEveryPrefixLength) {
    // The fixed pairs cover the edges: 0 gives all zeros, 32 all ones, and 20 a mask whose third
    // octet is only partly set.
    const std::pair<int, const char*> known[] = {
        {0, "0.0.0.0"},        {1, "128.0.0.0"},       {8, "255.0.0.0"},
        {20, "255.255.240.0"}, {24, "255.255.255.0"},  {30, "255.255.255.252"},
        {31, "255.255.255.254"}, {32, "255.255.255.255"}};
    for (const auto& [length, mask] : known) EXPECT_EQ(con_bits_toipadd_format(length), mask) << length;
    // Every length: the dotted mask reads back as its length, digits or dots.
    for (int length = 0; length <= 32; ++length) {
        EXPECT_EQ(prefix_length(con_bits_toipadd_format(length)), length);
        EXPECT_EQ(prefix_length(std::to_string(length)), length);
    }
}

TEST(SubnetArithmetic, MalformedMasksHaveNoLength) {
    for (const char* mask : {"33", "100", "-1", "", "UA", "NA", "2 4", "24a", "255.0.255.0",
                             "255.255.255.1", "255.255.255", "255.255.255.0.0", "256.0.0.0", "1.2.3.x"})
        EXPECT_FALSE(prefix_length(mask).has_value()) << mask;
}

TEST(SubnetArithmetic, AddressesAreFourOctets) {
    EXPECT_EQ(parse_address("10.0.12.255"), (Octets{10, 0, 12, 255}));
    // Only exactly four dot-separated decimal numbers, each 0 to 255, parse; empty parts, a
    // trailing dot, a "/24" suffix, a leading blank and a four-digit octet all yield no value.
    for (const char* text : {"10.0.0", "10.0.0.1.1", "10.0.0.256", "10..0.1", "10.0.0.", "a.b.c.d",
                             "", "UA", "NA", "10.0.0.1/24", " 10.0.0.1", "1000.0.0.1"})
        EXPECT_FALSE(parse_address(text).has_value()) << text;
}

TEST(SubnetArithmetic, MarkersAreNoAddresses) {
    // is_address_value checks for markers, not for valid addresses: upper-case "UA" and "NA" and
    // both spellings of "Unassigned" are refused, while lower-case "ua" and "na" count as
    // addresses.
    for (const char* text : {"UA", "NA", "", "Unassigned", "unassigned"})
        EXPECT_FALSE(is_address_value(text)) << text;
    for (const char* text : {"10.0.0.1", "ua", "na"}) EXPECT_TRUE(is_address_value(text)) << text;
}

TEST(SubnetArithmetic, EachEndMaskedWithItsOwnLength) {
    struct Case {
        const char *a, *ma, *b, *mb;
        bool same;
    };
    // Both ends are masked before they are compared, so differing lengths can still match, and
    // length 0 turns any two addresses into 0.0.0.0. A bad address or mask on either side gives
    // false rather than an error.
    const Case cases[] = {
        {"10.0.0.1", "30", "10.0.0.2", "30", true},
        {"10.0.0.1", "30", "10.0.0.5", "30", false},
        {"10.0.0.1", "24", "10.0.0.2", "16", true},  // both mask to 10.0.0.0
        {"10.0.1.1", "24", "10.0.2.2", "16", false},  // 10.0.1.0 against 10.0.0.0
        {"10.0.0.1", "24", "10.0.0.200", "24", true},
        {"10.0.0.1", "255.255.255.0", "10.0.0.2", "24", true},  // a dotted mask from an export
        {"10.0.0.1", "0", "192.168.1.1", "0", true},
        {"10.0.0.1", "32", "10.0.0.1", "32", true},
        {"10.0.0.1", "33", "10.0.0.2", "24", false},
        {"10.0.0", "24", "10.0.0.2", "24", false},
        {"10.0.0.1", "24", "NA", "24", false},
        {"10.0.0.1", "UA", "10.0.0.2", "24", false},
        {"10.0.0.1", "255.0.255.0", "10.0.0.2", "24", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same_subnet(c.a, c.ma, c.b, c.mb), c.same) << c.a << "/" << c.ma << " " << c.b << "/" << c.mb;
}

}  // namespace
}  // namespace trallis
