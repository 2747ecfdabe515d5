/*
 * Checks the table families of the store against a test program's database: each family's _temp,
 * _pmt and _roll members share one column list, so copies between them by position keep every
 * value in place. It also checks next_index, device_number, a default of area_temp, and which
 * tables the two clearing calls empty and which they keep. Each test builds its own TestProgram,
 * so no rows carry over from one test to the next; fill_everything and rows serve the clearing
 * tests.
 */
#include <gtest/gtest.h>

#include "store/table_families.h"
#include "support/test_program.h"

namespace trallis {
namespace {

TEST(TableFamilies, EveryMemberOfAFamilyHasTheSameColumnsInOrder) {
    test::TestProgram p;
    for (auto family : kFamilies) {
        const auto temp = p.db().table_columns(member(family, "_temp"));
        // An empty list would let the next two comparisons pass for a table that has no columns at
        // all.
        ASSERT_FALSE(temp.empty()) << family;
        EXPECT_EQ(p.db().table_columns(member(family, "_pmt")), temp) << family;
        EXPECT_EQ(p.db().table_columns(member(family, "_roll")), temp) << family;
    }
    // interface_details also has a _def table, which must match too because copy_table reads it
    // into the family by position.
    EXPECT_EQ(p.db().table_columns("interface_details_def"),
              p.db().table_columns("interface_details_temp"));
}

TEST(TableFamilies, PositionalCopyKeepsEveryValueInItsColumn) {
    test::TestProgram p;
    copy_table(p.db(), "interface_details_def", "interface_details_temp");
    // Two positional copies in a row, def to temp and then temp to roll, so a column order that
    // differed at either step would move a value and fail the comparison below.
    copy_table(p.db(), "interface_details_temp", "interface_details_roll");
    const auto def = p.db().query("SELECT * FROM interface_details_def ORDER BY rowid");
    const auto roll = p.db().query("SELECT * FROM interface_details_roll ORDER BY rowid");
    // Without rows the loop below would compare nothing and pass.
    ASSERT_FALSE(def.empty());
    ASSERT_EQ(def.size(), roll.size());
    for (std::size_t i = 0; i < def.size(); ++i)
        for (std::size_t c = 0; c < def[i].values.size(); ++c)
            EXPECT_EQ(def[i].text(c), roll[i].text(c)) << "row " << i << " column " << c;
}

TEST(TableFamilies, IndexIsLargestOverAllDevicesPlusOne) {
    test::TestProgram p;
    empty_table(p.db(), "gropus_temp");
    // An emptied table gives 1, as if the largest index were 0.
    EXPECT_EQ(next_index(p.db(), "gropus_temp"), 1);
    p.db().run("INSERT INTO gropus_temp (\"index\", group_name, export_policy, dev_num) "
               "VALUES (5, 'g', 'p', 2)");
    // The row's dev_num of 2 does not limit the search: the largest index, 5, plus one gives 6.
    EXPECT_EQ(next_index(p.db(), "gropus_temp"), 6);
    // A table name that carries more SQL is refused with invalid_argument.
    EXPECT_THROW(next_index(p.db(), "gropus_temp; DROP TABLE x"), std::invalid_argument);
}

TEST(TableFamilies, DeviceLookupIgnoresCase) {
    test::TestProgram p;
    p.db().run("DELETE FROM dev_names");
    p.db().run("INSERT INTO dev_names (dev_num, dev_name) VALUES (1, 'R1'), (2, 'R2')");
    EXPECT_EQ(device_number(p.db(), "r2"), 2);
    EXPECT_EQ(device_number(p.db(), "R2"), 2);
    // R is a prefix of both names but matches neither, so the whole name must match.
    EXPECT_EQ(device_number(p.db(), "R"), std::nullopt);
    EXPECT_EQ(device_number(p.db(), "R%"), std::nullopt);  // no wildcard reaches the lookup
}

TEST(TableFamilies, NewAreaRowReadsNormalType) {
    test::TestProgram p;
    p.db().run("INSERT INTO area_temp (\"index\", area_num, dev_num) VALUES (1, 0, 1)");
    // The insert leaves area_type out, so this reads the column's default.
    EXPECT_EQ(p.db().query_one("SELECT area_type FROM area_temp")->text(std::size_t{0}), "D");
}

// Puts one row into every member of every family and the single tables.
void fill_everything(Database& db) {
    std::vector<std::string> tables = {"userlogin_info", "devmodel_info", "hostnames",
                                       "dev_names", "Device"};
    for (auto f : kFamilies)
        for (auto s : {"_temp", "_pmt", "_roll"}) tables.push_back(member(f, s));
    for (const auto& t : tables) {
        std::string cols, vals;
        for (const auto& c : db.table_columns(t)) {
            // Each column name is put in double quotes, as a column named index needs; with one
            // value of 1 per column, each table gets exactly one row.
            cols += (cols.empty() ? "\"" : ",\"") + c + "\"";
            vals += vals.empty() ? "1" : ",1";
        }
        db.run("INSERT INTO " + t + " (" + cols + ") VALUES (" + vals + ")");
    }
}

// Counts the rows of table t; the name goes into the SQL as it stands.
int rows(Database& db, const std::string& t) {
    return static_cast<int>(db.query_one("SELECT count(*) FROM " + t)->integer(std::size_t{0}));
}

TEST(TableFamilies, ClearConfigurationTablesEmptiesExactlyItsTables) {
    test::TestProgram p;
    fill_everything(p.db());
    // These two are counted before clearing because clear_configuration_tables must leave them as
    // they were.
    const int iface_temp = rows(p.db(), "interface_details_temp");
    const int iface_pmt = rows(p.db(), "interface_details_pmt");
    clear_configuration_tables(p.db());
    for (auto f : kFamilies) {
        // Every _roll table keeps its row, interface_details included.
        EXPECT_GT(rows(p.db(), member(f, "_roll")), 0) << f;
        if (f == "interface_details") continue;
        EXPECT_EQ(rows(p.db(), member(f, "_temp")), 0) << f;
        EXPECT_EQ(rows(p.db(), member(f, "_pmt")), 0) << f;
    }
    EXPECT_EQ(rows(p.db(), "interface_details_temp"), iface_temp);
    EXPECT_EQ(rows(p.db(), "interface_details_pmt"), iface_pmt);
    // Of the single tables, userlogin_info and devmodel_info are emptied and the other three keep
    // their rows.
    EXPECT_EQ(rows(p.db(), "userlogin_info"), 0);
    EXPECT_EQ(rows(p.db(), "devmodel_info"), 0);
    EXPECT_GT(rows(p.db(), "hostnames"), 0);
    EXPECT_GT(rows(p.db(), "dev_names"), 0);
    EXPECT_GT(rows(p.db(), "Device"), 0);
}

TEST(TableFamilies, ClearStpVlanTablesEmptiesSwitchTablesAndPoeSettings) {
    test::TestProgram p;
    fill_everything(p.db());
    // Values other than the reset ones, so the reset to 0 and to empty text checked at the end
    // shows.
    p.sim().network.poe_guard_band = 7;
    p.sim().network.poe_management = "static";
    clear_stp_vlan_tables(p.sim());
    for (auto f : {"stp_details", "stp_interfacedet", "vstp_details", "vstp_interfacedet",
                   "vlan_details", "vlan_interfacedet"}) {
        EXPECT_EQ(rows(p.db(), member(f, "_temp")), 0) << f;
        EXPECT_EQ(rows(p.db(), member(f, "_pmt")), 0) << f;
        EXPECT_GT(rows(p.db(), member(f, "_roll")), 0) << f;
    }
    // poe_details is not among the emptied families; only the PoE settings held in sim().network
    // are reset.
    EXPECT_GT(rows(p.db(), "poe_details_temp"), 0);
    EXPECT_EQ(p.sim().network.poe_guard_band, 0);
    EXPECT_EQ(p.sim().network.poe_management, "");
}

}  // namespace
}  // namespace trallis
