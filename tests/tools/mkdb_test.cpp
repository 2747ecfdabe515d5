#include <gtest/gtest.h>

#include "database_builder.h"
#include "grammar_source.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis::mkdb {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> errors_of(const std::string& text) {
    GrammarBuilder g;
    g.add_text("g.txt", text);
    std::vector<std::string> out;
    for (const auto& e : g.errors()) out.push_back(e.text());
    return out;
}

TEST(GrammarSource, RowsGetLevelsParentsAndKindsFromTheTree) {
    GrammarBuilder g;
    g.add_text("g.txt",
               "[router switch cm]\n"
               "show next : Show information\n"
               "    interfaces next : Interfaces\n"
               "        end_cmd : carriage return\n"
               "        <interface-name> vars=a,b : An interface\n");
    ASSERT_TRUE(g.errors().empty()) << g.errors()[0].text();
    // Every row once per kind, each copy under its own parent.
    ASSERT_EQ(g.rows().size(), 8u);
    const auto& r = g.rows();
    EXPECT_EQ(r[0].command, "show");
    EXPECT_EQ(r[0].ref, 1);
    EXPECT_EQ(r[1].ref, 2);
    EXPECT_EQ(r[0].commandmode, "cm");
    EXPECT_EQ(r[2].ref, r[0].index);
    EXPECT_EQ(r[3].ref, r[1].index);
    EXPECT_NE(r[2].index, r[3].index);
    EXPECT_EQ(r[6].routvar[1], "b");
    EXPECT_EQ(r[6].level, 3);
}

TEST(GrammarSource, BadRowsAreRefusedWithFileAndLine) {
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {"[router cm]\nset next index=40000 : x\n    a : y\n", "g.txt:2: Index 40000"},
        {"[router cm]\nset next : x\n", "g.txt:2: row 'set' has nextlevel but no children"},
        {"[router cm]\nset next : x\n    <no-such-word> : y\n", "g.txt:3: unknown placeholder"},
        {"[router cm]\nset : x\n    a : y\n", "g.txt:3: row has a parent without 'next'"},
        {"[router cm]\nset next : x\n        a : y\n", "g.txt:3: row is indented more"},
        {"a : x\n", "g.txt:1: row before the first section header"},
        {"[router cm]\nset bogus : x\n", "g.txt:2: unknown attribute"},
    };
    for (const auto& c : cases) {
        auto errs = errors_of(c.text);
        ASSERT_FALSE(errs.empty()) << c.text;
        EXPECT_EQ(errs[0].rfind(c.expect, 0), 0u) << errs[0];
    }
}

TEST(GrammarSource, AnEleventhLevelIsRefused) {
    std::string text = "[router cm]\n";
    for (int level = 1; level <= 11; ++level)
        text += std::string(static_cast<std::size_t>(4 * (level - 1)), ' ') + "w" +
                std::to_string(level) + (level < 11 ? " next" : "") + " : d\n";
    auto errs = errors_of(text);
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs[0].find("g.txt:12: level 11 is deeper than ten levels"), std::string::npos)
        << errs[0];
}

TEST(DatabaseBuilder, BuildsFromTheShippedDataAndRefusesBadData) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(test::data_folder(), data, fs::copy_options::recursive);
    auto ok = build_database(data, dir.path() / "ok.db");
    ASSERT_TRUE(ok.ok) << (ok.messages.empty() ? "" : ok.messages[0]);
    auto db = Database::open_existing(dir.path() / "ok.db");
    EXPECT_GT(db->query("SELECT * FROM configmode_cmds1").size(), 0u);

    ASSERT_TRUE(write_lines(data / "grammar" / "zz_bad.txt",
                            {"[router cm]", "set next : x", "    <nonsense> : y"}));
    auto bad = build_database(data, dir.path() / "bad.db");
    EXPECT_FALSE(bad.ok);
    ASSERT_FALSE(bad.messages.empty());
    EXPECT_NE(bad.messages[0].find("zz_bad.txt:3: unknown placeholder word <nonsense>"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "bad.db"));
}

}  // namespace
}  // namespace trallis::mkdb
