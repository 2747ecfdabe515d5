#include "database_builder.h"

#include <algorithm>
#include <map>

#include "config_text_check.h"
#include "device_models_check.h"

#include "platform/database.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/table_families.h"

namespace trallis::mkdb {

namespace fs = std::filesystem;

namespace {

// Every member of every family of the family table stands in the schema with
// the columns of its _temp member in their order, a family's yes/no column
// among them; and every table named as a family member belongs to one.
void check_families(Database& db, std::vector<std::string>& messages, const std::string& file) {
    auto fail = [&](const std::string& what) { messages.push_back(file + ":0: " + what); };
    for (const TableFamily& f : kTableFamilies) {
        // The _temp member is the reference: its column list, in order, is what each other member
        // must equal, and an empty list means the table does not exist.
        const std::string temp = member(f.name, "_temp");
        const auto reference = db.table_columns(temp);
        if (reference.empty()) {
            fail("table " + temp + " is missing");
            continue;
        }
        for (std::string_view suffix : member_suffixes(f)) {
            const std::string table = member(f.name, suffix);
            // Vector comparison, so the same columns in a different order also fail.
            if (db.table_columns(table) != reference)
                fail("table " + table + " differs from " + temp + " in its columns or their order");
        }
        const auto is_yes_no = [&](const std::string& c) { return iequals(c, f.yes_no_column); };
        // A family with no yes/no column skips this; otherwise the column is searched for
        // case-insensitively.
        if (!f.yes_no_column.empty() && std::none_of(reference.begin(), reference.end(), is_yes_no))
            fail("table " + temp + " lacks its yes/no column " + std::string(f.yes_no_column));
    }
    // Second pass: every table of the schema, in creation order, whose name ends in a suffix
    // shared by all families must belong to a known family.
    for (const DbRow& r :
         db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")) {
        const std::string table = r.text(0);
        // The suffixes every family has (_def names single tables too).
        for (std::string_view suffix : member_suffixes(TableFamily{})) {
            // The name must be longer than the suffix, so a table named exactly a suffix is not
            // taken for a member; the suffix compares case-insensitively.
            const bool named_as_member =
                table.size() > suffix.size() &&
                iequals(std::string_view(table).substr(table.size() - suffix.size()), suffix);
            if (named_as_member && !is_known_table(table))
                fail("table " + table +
                     " is named as a family member, but its family is not in the family table");
        }
    }
}


}  // namespace

void insert_grammar_rows(Database& db, const GrammarBuilder& g) {
    for (const SourceRow& r : g.rows()) {
        // Rows go to the table of their level, commands1 to commands10, since the reader refuses
        // levels deeper than ten.
        const std::string table = "commands" + std::to_string(r.level);
        // The seven fixed values come first in the order of the column list below, the three flags
        // stored as integers, followed by the variable slots.
        std::vector<DbValue> v = {std::int64_t{r.index},
                                  r.ref,
                                  r.command,
                                  r.command_desc,
                                  std::int64_t{r.nextlevel},
                                  std::int64_t{r.leaf_stmt},
                                  std::int64_t{r.nextcmd_same_hierarchy}};
        for (const auto& var : r.routvar) v.push_back(var);
        // "index" is quoted because INDEX is an SQL keyword. The seven fixed columns plus routvar1
        // to routvar4 make the eleven placeholders, which match only while routvar has four
        // entries.
        std::string sql = "INSERT INTO " + table +
                          " (\"index\", ref, command, command_desc, nextlevel, leaf_stmt, "
                          "nextcmd_same_hierarchy, routvar1, routvar2, routvar3, routvar4";
        // Only first-level rows store the CLI mode, as a twelfth value; rows below level 1 take
        // their mode from their parents.
        if (r.level == 1) {
            sql += ", commandmode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
            v.push_back(std::string(cli_mode_code(r.mode)));
        } else {
            sql += ") VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        }
        db.run_values(sql, v);
    }
    // Configuration-mode verbs go to a table of their own, with no index or ref.
    for (const ConfigModeVerb& verb : g.verbs())
        db.run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)", verb.command,
               verb.command_desc);
}


GrammarBuilder read_grammar(const fs::path& data_dir) {
    GrammarBuilder grammar;
    // A missing grammar directory yields no files and so an empty grammar.
    std::vector<fs::path> files;
    const fs::path gdir = data_dir / "grammar";
    if (fs::is_directory(gdir))
        for (const auto& e : fs::directory_iterator(gdir))
            if (e.path().extension() == ".txt") files.push_back(e.path());
    // Sorting fixes the reading order, which matters because automatic indexes are handed out in
    // reading order, so the same sources always give the same indexes.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        // configmode.txt holds verbs, not rows, and goes to a separate reader.
        if (f.filename() == "configmode.txt")
            grammar.add_configmode_text(f.string(), join_crlf(read_lines_strict(f)));
        else
            grammar.add_file(f.string());
    }
    // Runs after every file is read because duplicate and prefix checks compare rows across files.
    grammar.check_whole_grammar();
    return grammar;
}

BuildResult build_database(const fs::path& data_dir, const fs::path& out) {
    BuildResult result;
    auto& msgs = result.messages;

    const GrammarBuilder grammar = read_grammar(data_dir);
    // Grammar errors do not stop the schema script, but they block every later step, since each
    // waits for an empty message list.
    for (const DataError& e : grammar.errors()) msgs.push_back(e.text());
    const fs::path jcf = data_dir / "jconfig_def.jcf";

    // All writing goes to a scratch file beside out; a leftover from an earlier failed build is
    // removed first, and a failure of that removal is ignored through ec.
    const fs::path scratch = out.string() + ".building";
    std::error_code ec;
    fs::remove(scratch, ec);
    try {
        auto db = Database::open_or_create(scratch);
        const fs::path schema = data_dir / "schema.sql";
        const fs::path defaults = data_dir / "defaults.sql";
        if (!fs::is_regular_file(schema)) {
            msgs.push_back(schema.string() + ":0: missing");
        } else {
            Transaction t(*db);
            try {
                db->exec_script(read_text_strict(schema));
            } catch (const DatabaseError& e) {
                msgs.push_back(schema.string() + ":0: " + e.what());
            }
            // The family check runs only when the schema and grammar gave no messages, so a
            // half-made schema adds no follow-on messages.
            if (msgs.empty()) check_families(*db, msgs, schema.string());
            // defaults.sql, like device_models.sql below, is optional: a missing file is simply
            // skipped.
            if (msgs.empty() && fs::is_regular_file(defaults)) {
                try {
                    db->exec_script(read_text_strict(defaults));
                } catch (const DatabaseError& e) {
                    msgs.push_back(defaults.string() + ":0: " + e.what());
                }
            }
            // The designer's reference rows.
            const fs::path models = data_dir / "device_models.sql";
            if (msgs.empty() && fs::is_regular_file(models)) {
                try {
                    db->exec_script(read_text_strict(models));
                } catch (const DatabaseError& e) {
                    msgs.push_back(models.string() + ":0: " + e.what());
                }
                if (msgs.empty())
                    for (const std::string& m : check_device_models(*db, models.string()))
                        msgs.push_back(m);
            }
            // Every variable a statement writes has its block and line in
            // the default text, for the kinds of the default devices.
            if (msgs.empty()) {
                // The device kinds come from the Device_def rows that the schema and defaults have
                // filled, each stored number turned into a kind by device_kind_from_stored.
                std::map<std::string, DeviceKind> kinds;
                for (const auto& row : db->query("SELECT Device_Name, Dev_Index FROM Device_def"))
                    kinds[row.text(0)] = device_kind_from_stored(row.integer(1), "Device_def");
                for (const DataError& e : check_variables(grammar, read_text_blocks(read_lines_strict(jcf)),
                                                          kinds, jcf.filename().string()))
                    msgs.push_back(e.text());
            }
            // Grammar rows are inserted only after every check, and the transaction is committed
            // only if no step reported anything.
            if (msgs.empty()) insert_grammar_rows(*db, grammar);
            if (msgs.empty()) t.commit();
        }
    } catch (const DatabaseError& e) {
        // A database failure outside the script runs, such as opening the scratch file, is
        // reported against out.
        msgs.push_back(out.string() + ":0: " + e.what());
    } catch (const FailureError& e) {
        msgs.push_back("cannot read: " + e.failure().text());
    }
    // db was declared inside the try block, so its scope has ended before the scratch file is
    // removed or renamed.
    if (!msgs.empty()) {
        fs::remove(scratch, ec);
        return result;
    }
    // out is touched only by this rename, so a failed build leaves an earlier out in place.
    fs::rename(scratch, out, ec);
    if (ec) {
        msgs.push_back(out.string() + ":0: cannot write: " + ec.message());
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace trallis::mkdb
