#include "database_builder.h"

#include <algorithm>
#include <set>

#include "platform/database.h"
#include "platform/text_file.h"
#include "store/table_families.h"

namespace trallis::mkdb {

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Words of the top-level blocks that every device block of the default text opens.
std::set<std::string> top_blocks(const std::vector<std::string>& lines) {
    std::set<std::string> blocks;
    for (const std::string& l : lines) {
        // Device blocks open at column 0; their first-level blocks five blanks in.
        if (l.rfind("     Begin ", 0) == 0 && l.size() > 11 && l[11] != ' ')
            blocks.insert(trim(l.substr(11)));
    }
    return blocks;
}

void check_families(Database& db, std::vector<std::string>& messages, const std::string& file) {
    for (auto family : kFamilies) {
        std::vector<std::string> suffixes = {"_temp", "_pmt", "_roll"};
        if (family == "interface_details") suffixes.push_back("_def");
        const auto reference = db.table_columns(member(family, "_temp"));
        if (reference.empty()) {
            messages.push_back(file + ":0: table " + member(family, "_temp") + " is missing");
            continue;
        }
        for (const auto& s : suffixes) {
            const auto cols = db.table_columns(member(family, s));
            if (cols != reference)
                messages.push_back(file + ":0: table " + member(family, s) +
                                   " differs from " + member(family, "_temp") +
                                   " in its columns or their order");
        }
    }
}

void insert_rows(Database& db, const GrammarBuilder& g) {
    for (const GrammarRow& r : g.rows()) {
        const std::string table = "commands" + std::to_string(r.level);
        std::vector<DbValue> v = {r.index,
                                  r.ref,
                                  r.command,
                                  r.command_desc,
                                  std::int64_t{r.nextlevel},
                                  std::int64_t{r.leaf_stmt},
                                  std::int64_t{r.nextcmd_same_hierarchy}};
        for (const auto& var : r.routvar) v.push_back(var);
        std::string sql = "INSERT INTO " + table +
                          " (\"index\", ref, command, command_desc, nextlevel, leaf_stmt, "
                          "nextcmd_same_hierarchy, routvar1, routvar2, routvar3, routvar4";
        if (r.level == 1) {
            sql += ", commandmode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
            v.push_back(r.commandmode);
        } else {
            sql += ") VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        }
        db.run_values(sql, v);
    }
    for (const ConfigModeVerb& verb : g.verbs())
        db.run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)", verb.command,
               verb.command_desc);
}

}  // namespace

BuildResult build_database(const fs::path& data_dir, const fs::path& out) {
    BuildResult result;
    auto& msgs = result.messages;

    GrammarBuilder grammar;
    std::vector<fs::path> files;
    const fs::path gdir = data_dir / "grammar";
    if (fs::is_directory(gdir))
        for (const auto& e : fs::directory_iterator(gdir))
            if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        if (f.filename() == "configmode.txt")
            grammar.add_configmode_text(f.string(), join_crlf(read_lines(f)));
        else
            grammar.add_file(f.string());
    }
    for (const DataError& e : grammar.errors()) msgs.push_back(e.text());

    // Every variable a statement writes lives in a block of the default text.
    const fs::path jcf = data_dir / "jconfig_def.jcf";
    const auto blocks = top_blocks(read_lines(jcf));
    std::string top_word;
    for (const GrammarRow& r : grammar.rows()) {
        if (r.level == 1) top_word = r.commandmode == "cm" ? r.command : "";
        bool has_vars = std::any_of(r.routvar.begin(), r.routvar.end(),
                                    [](const std::string& v) { return !v.empty(); });
        if (has_vars && !top_word.empty() && r.level > 1 && !blocks.count(top_word))
            msgs.push_back(r.file + ":" + std::to_string(r.line) + ": variable " + r.routvar[0] +
                           " has no block '" + top_word + "' in " + jcf.string());
    }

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
                db->exec_script(read_text(schema));
            } catch (const DatabaseError& e) {
                msgs.push_back(schema.string() + ":0: " + e.what());
            }
            if (msgs.empty()) check_families(*db, msgs, schema.string());
            if (msgs.empty() && fs::is_regular_file(defaults)) {
                try {
                    db->exec_script(read_text(defaults));
                } catch (const DatabaseError& e) {
                    msgs.push_back(defaults.string() + ":0: " + e.what());
                }
            }
            if (msgs.empty()) insert_rows(*db, grammar);
            if (msgs.empty()) t.commit();
        }
    } catch (const DatabaseError& e) {
        msgs.push_back(out.string() + ":0: " + e.what());
    }
    if (!msgs.empty()) {
        fs::remove(scratch, ec);
        return result;
    }
    fs::rename(scratch, out, ec);
    if (ec) {
        msgs.push_back(out.string() + ":0: cannot write: " + ec.message());
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace trallis::mkdb
