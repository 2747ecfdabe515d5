#include "store/table_dump.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"
#include "store/set_stamp.h"
#include "store/table_families.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// The tables that open a saved configuration, before the families: the
// devices and their models, each naming the devices in the column below.
constexpr std::array<std::string_view, 2> kDeviceTables = {"dev_names", "devmodel_info"};
constexpr std::string_view kDeviceNameColumn = "dev_name";

// The committed members of the families with `role`, in the family table's
// order.
std::vector<std::string> committed_members(FamilyRole role) {
    std::vector<std::string> out;
    for (const TableFamily& f : kTableFamilies)
        if (f.has(role)) out.push_back(member(f.name, "_pmt"));
    return out;
}

// The sections of a saved configuration, in order (hostnames follows apart).
const std::vector<std::string>& saved_tables() {
    static const std::vector<std::string> tables = [] {
        std::vector<std::string> out(kDeviceTables.begin(), kDeviceTables.end());
        for (std::string& t : committed_members(kSaved)) out.push_back(std::move(t));
        return out;
    }();
    return tables;
}

// The committed switch settings of a saved configuration, after those above.
const std::vector<std::string>& switch_tables() {
    static const std::vector<std::string> tables = committed_members(kSwitchSettings);
    return tables;
}

// The candidate member of a committed family table ("interface_details_pmt"
// gives "interface_details_temp"); "" for a table of no family.
std::string candidate_of(std::string_view table) {
    for (const TableFamily& f : kTableFamilies)
        if (iequals(member(f.name, "_pmt"), table)) return member(f.name, "_temp");
    return {};
}

// The other sections that our writers produce: the host names of a saved
// configuration, and the MAC addresses of a designer export. The reader
// accepts these and those above, and no others.
constexpr std::array<std::string_view, 2> kOtherDumpTables = {"hostnames", "switch_macaddr"};
// The sections that every dump has always held: without its devices, their
// models and their interfaces a file describes no network.
constexpr std::array<std::string_view, 3> kRequiredTables = {"dev_names", "devmodel_info",
                                                             "interface_details_pmt"};

// The lines that end a description: a description line that reads as one
// of them is written with a blank in front (and read back without it).
constexpr std::string_view kPictureMarker = "<netpath>";
constexpr std::string_view kCoordinatesMarker = "<dev_coordinates>";
constexpr Markers kDescriptionEnds = {kPictureMarker, kCoordinatesMarker};

bool is_yes_no(std::string_view table, std::string_view column) {
    for (const TableFamily& f : kTableFamilies) {
        if (f.yes_no_column.empty() || !iequals(f.yes_no_column, column)) continue;
        if (table.size() > f.name.size() && istarts_with(table, f.name) &&
            table[f.name.size()] == '_')
            return true;
    }
    return false;
}

// A dump section's table as our lists spell it; none for any other name.
std::optional<std::string> dump_table_name(std::string_view name) {
    for (const std::string& t : saved_tables())
        if (iequals(t, name)) return t;
    for (const std::string& t : switch_tables())
        if (iequals(t, name)) return t;
    for (auto t : kOtherDumpTables)
        if (iequals(t, name)) return std::string(t);
    return std::nullopt;
}

enum class ColumnKind { text, integer, number, yes_no };

struct ColumnInfo {
    std::string name;
    ColumnKind kind = ColumnKind::text;
    bool nullable = false;  // an empty value reads as NULL
};

std::vector<ColumnInfo> table_layout(Database& db, std::string_view table) {
    std::vector<ColumnInfo> cols;
    for (const DbRow& r : db.table_info(table)) {
        ColumnInfo c;
        c.name = r.text(std::size_t{0});
        const std::string type = r.text(std::size_t{1});
        c.nullable = !r.flag(2);
        if (is_yes_no(table, c.name))
            c.kind = ColumnKind::yes_no;
        else if (iequals(type, "INTEGER"))
            c.kind = ColumnKind::integer;
        else if (iequals(type, "NUMERIC") || iequals(type, "REAL"))
            c.kind = ColumnKind::number;
        cols.push_back(std::move(c));
    }
    return cols;
}

std::optional<std::int64_t> parse_whole(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// The value of one value line converted for its column; none when the text
// does not fit the column.
std::optional<DbValue> convert(const std::string& text, const ColumnInfo& column) {
    if (text.empty() && column.nullable && column.kind != ColumnKind::text) return DbValue{nullptr};
    switch (column.kind) {
        case ColumnKind::text:
            return DbValue{text};
        case ColumnKind::yes_no:
            if (iequals(text, "True")) return DbValue{std::int64_t{1}};
            if (iequals(text, "False")) return DbValue{std::int64_t{0}};
            if (auto v = parse_whole(text)) return DbValue{std::int64_t{*v != 0 ? 1 : 0}};
            return std::nullopt;
        case ColumnKind::integer:
            if (auto v = parse_whole(text)) return DbValue{*v};
            return std::nullopt;
        case ColumnKind::number: {
            if (auto v = parse_whole(text)) return DbValue{*v};
            if (text.empty()) return std::nullopt;
            char* end = nullptr;
            const double d = std::strtod(text.c_str(), &end);
            if (end != text.c_str() + text.size()) return std::nullopt;
            return DbValue{d};
        }
    }
    return std::nullopt;
}

std::string value_text(const DbRow& row, std::size_t pos, ColumnKind kind) {
    if (row.is_null(pos)) return {};
    if (kind == ColumnKind::yes_no) return row.flag(pos) ? "True" : "False";
    return row.text(pos);
}

std::string quoted_name(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The switch families after a load: their committed rows are the dump's (none
// when it has no section of them), and the candidate rows the same.
void load_switch_families(Database& db, const TableDump& dump) {
    for (const TableFamily& f : kTableFamilies) {
        if (!f.has(kSwitchSettings)) continue;
        const std::string table = member(f.name, "_pmt");
        const bool loaded = std::any_of(dump.sections.begin(), dump.sections.end(),
                                        [&](const DumpSection& s) { return s.table == table; });
        if (!loaded) empty_table(db, table);
        copy_table(db, table, member(f.name, "_temp"));
    }
}

const DumpSection* find_section(const TableDump& dump, std::string_view table) {
    for (const DumpSection& s : dump.sections)
        if (s.table == table) return &s;
    return nullptr;
}

// What makes a dump whole beyond its lines: the sections every dump holds,
// each once, and device names that are present and unique.
std::string dump_fault(const TableDump& dump, const std::vector<std::vector<ColumnInfo>>& layouts) {
    for (std::size_t i = 0; i < dump.sections.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (dump.sections[i].table == dump.sections[j].table)
                return "section <" + dump.sections[i].table + "> twice";
    for (auto table : kRequiredTables)
        if (!find_section(dump, table)) return "no section <" + std::string(table) + ">";
    for (std::size_t i = 0; i < dump.sections.size(); ++i) {
        const DumpSection& s = dump.sections[i];
        if (std::find(kDeviceTables.begin(), kDeviceTables.end(), s.table) == kDeviceTables.end())
            continue;
        std::size_t col = 0;
        while (col < layouts[i].size() && !iequals(layouts[i][col].name, kDeviceNameColumn)) ++col;
        assert(col < layouts[i].size());
        std::vector<std::string> seen;
        for (const auto& row : s.rows) {
            const std::string& name = row[col];
            if (name.empty()) return "an empty device name in <" + s.table + ">";
            for (const auto& other : seen)
                if (iequals(other, name)) return "device " + name + " twice in <" + s.table + ">";
            seen.push_back(name);
        }
    }
    return {};
}

Outcome<TableDump> whole_dump(TableDump dump, const std::vector<std::vector<ColumnInfo>>& layouts,
                              const fs::path& file) {
    const std::string fault = dump_fault(dump, layouts);
    if (fault.empty()) return dump;
    return Failure::of(FailureKind::malformed, file.filename().string() + ": " + fault);
}

}  // namespace

std::vector<std::string> dump_device_names(const TableDump& dump) {
    std::vector<std::string> names;
    const DumpSection* s = find_section(dump, "dev_names");
    if (!s) return names;
    for (const auto& row : s->rows)
        if (row.size() >= 2) names.push_back(row[1]);
    return names;
}

fs::path tbl_path_for(const fs::path& path) {
    fs::path out = path;
    out.replace_extension(".tbl");
    return out;
}

// ---- writing ---------------------------------------------------------------

void append_table_section(Database& db, std::string_view table, std::vector<std::string>& out,
                          bool with_rows, std::string_view rows_from) {
    auto name = dump_table_name(table);
    if (!name) throw std::invalid_argument("not a table of a dump file: " + std::string(table));
    out.push_back("<" + std::string(*name) + ">");
    if (!with_rows) return;
    const auto layout = table_layout(db, *name);
    const std::string source = rows_from.empty() ? *name : std::string(rows_from);
    for (const DbRow& row : db.query("SELECT * FROM " + source + " ORDER BY rowid")) {
        for (std::size_t c = 0; c < layout.size(); ++c)
            out.push_back(layout[c].name + " : " + value_text(row, c, layout[c].kind));
        out.push_back("[EOR]");
    }
}

void append_description(std::string_view description, std::vector<std::string>& out) {
    out.push_back("<description>");
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = description.find('\n', start);
        std::string_view piece =
            description.substr(start, nl == std::string_view::npos ? std::string_view::npos
                                                                   : nl - start);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        out.push_back(escape_marker_line(piece, kDescriptionEnds));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

std::vector<std::string> saved_table_lines(Simulation& sim, SavedTables which) {
    std::vector<std::string> lines;
    auto append = [&](const std::string& table) {
        append_table_section(sim.db, table, lines, true,
                             which == SavedTables::candidate ? candidate_of(table) : std::string());
    };
    for (const std::string& table : saved_tables()) append(table);
    for (const std::string& table : switch_tables()) append(table);
    // A load empties the tables that its dump has no section of, so the
    // switches' MAC addresses of an exported network are saved with it;
    // otherwise saving and loading it again would lose them.
    append_table_section(sim.db, "switch_macaddr", lines);
    append_table_section(sim.db, "hostnames", lines, sim.network.diagram_by_hosts);
    append_description(sim.network.net_description, lines);
    lines.emplace_back(kPictureMarker);
    lines.push_back(sim.network.net_picture_path);
    return lines;
}

void note_tables_saved(Simulation& sim) {
    // A network drawn by host positions needs no hot-spot file.
    if (sim.network.diagram_by_hosts) sim.network.net_table_path.clear();
}

Outcome<void> save_tables(Simulation& sim, const fs::path& file) {
    if (Outcome<void> written = write_lines(file, saved_table_lines(sim)); !written) return written;
    note_tables_saved(sim);
    return {};
}

// ---- reading ---------------------------------------------------------------

std::string too_large_for_a_network(const fs::path& file) {
    return file.string() + " is larger than any network of six devices makes (" +
           std::to_string(kLargestNetworkFile / (1024 * 1024)) + " MiB at most)";
}

Outcome<std::string> read_network_file(const fs::path& file) {
    Outcome<std::string> bytes = read_text_checked(file, kLargestNetworkFile);
    if (bytes) return bytes;
    if (bytes.failure().kind == FailureKind::refused)
        return Failure::of(FailureKind::refused, too_large_for_a_network(file));
    Failure failure = bytes.failure();
    // A folder, a FIFO or a device in a file's place is said as what it is;
    // otherwise, and when the lookup fails too, the read's own reason.
    const Outcome<std::optional<struct stat>> standing = look_up(file);
    const bool no_file = standing && *standing && !S_ISREG((*standing)->st_mode);
    failure.reason = "cannot read " + file.string() + ": " +
                     (no_file ? "it is " + kind_in_words((*standing)->st_mode) + ", not a file"
                              : failure.reason);
    return failure;
}

Outcome<TableDump> read_table_dump(Database& db, const fs::path& file) {
    const Outcome<std::optional<struct stat>> standing = look_up(file);
    // A link loop, a name too long: the system's words, never "missing".
    if (!standing) {
        Failure failure = Failure::of_system(standing.failure().error);
        failure.reason = "cannot read " + file.string() + ": " + failure.reason;
        return failure;
    }
    if (!*standing) return Failure::of(FailureKind::missing, "missing file " + file.string());
    // A folder, a FIFO or a device in a file's place is said as what it is.
    if (const mode_t mode = (*standing)->st_mode; !S_ISREG(mode))
        return Failure::of(FailureKind::refused, "cannot read " + file.string() + ": it is " +
                                                     kind_in_words(mode) + ", not a file");
    Outcome<std::string> read = read_text_checked(file, kLargestNetworkFile);
    if (!read) {
        Failure failure = read.failure();
        failure.reason = failure.kind == FailureKind::refused
                             ? too_large_for_a_network(file)
                             : "cannot read " + file.string() + ": " + failure.reason;
        return failure;
    }
    const std::string& bytes = *read;
    const auto malformed = [&](const std::string& what) {
        return Failure::of(FailureKind::malformed, file.filename().string() + what);
    };
    if (bytes.find('\0') != std::string::npos) return malformed(": a NUL byte");
    std::vector<std::string> lines = lines_of(bytes);

    TableDump dump;
    dump.stamp = take_set_stamp(lines);
    // Line numbers in messages count the file's own lines.
    const std::size_t first_line = dump.stamp ? 2 : 1;
    std::vector<std::vector<ColumnInfo>> layouts;
    std::vector<std::string> values;  // of the row being collected
    auto fail = [&](std::size_t n, const std::string& what) {
        return malformed(" line " + std::to_string(n + first_line) + ": " + what);
    };

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line == "<description>") {
            if (!values.empty()) return fail(n, "row without [EOR]");
            std::string text;
            bool first = true;
            for (++n; n < lines.size(); ++n) {
                if (lines[n] == kPictureMarker) {
                    dump.picture_path = n + 1 < lines.size() ? lines[n + 1] : std::string();
                    // Only the hot spots of a lab follow the picture's name.
                    if (n + 2 < lines.size() && lines[n + 2] != kCoordinatesMarker)
                        for (std::size_t after = n + 2; after < lines.size(); ++after)
                            if (!lines[after].empty())
                                return fail(after, "a line after the last section");
                    break;
                }
                if (lines[n] == kCoordinatesMarker) break;
                if (!first) text += "\r\n";
                text += unescape_marker_line(lines[n], kDescriptionEnds);
                first = false;
            }
            dump.description = std::move(text);
            return whole_dump(std::move(dump), layouts, file);
        }
        if (line.size() >= 2 && line.front() == '<' && line.back() == '>') {
            if (!values.empty()) return fail(n, "row without [EOR]");
            const std::string name = line.substr(1, line.size() - 2);
            auto table = dump_table_name(name);
            if (!table) return fail(n, "unknown section " + line);
            dump.sections.push_back(DumpSection{std::string(*table), {}});
            layouts.push_back(table_layout(db, *table));
            continue;
        }
        if (dump.sections.empty()) return fail(n, "line outside a section");
        const auto& layout = layouts.back();
        if (line == "[EOR]") {
            if (values.size() != layout.size())
                return fail(n, "row of " + std::to_string(values.size()) + " values, table has " +
                                   std::to_string(layout.size()) + " columns");
            dump.sections.back().rows.push_back(std::move(values));
            values.clear();
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return fail(n, "value line without ':'");
        if (values.size() >= layout.size()) return fail(n, "more values than columns");
        std::string value = trim(std::string_view(line).substr(colon + 1));
        if (!convert(value, layout[values.size()]))
            return fail(n, "value '" + value + "' does not fit column " +
                               layout[values.size()].name);
        values.push_back(std::move(value));
    }
    if (!values.empty()) return fail(lines.size(), "row without [EOR] at the end of the file");
    return whole_dump(std::move(dump), layouts, file);
}

namespace {

// Replaces the rows of `into` (the section's table, or a table of the same
// columns) with the rows of a checked section.
void put_section_rows(Database& db, const DumpSection& section, const std::string& into) {
    const auto layout = table_layout(db, section.table);
    empty_table(db, into);
    std::string cols;
    std::string marks;
    for (std::size_t c = 0; c < layout.size(); ++c) {
        if (c) {
            cols += ",";
            marks += ",";
        }
        cols += quoted_name(layout[c].name);
        marks += "?";
    }
    const std::string sql = "INSERT INTO " + into + " (" + cols + ") VALUES (" + marks + ")";
    for (const auto& row : section.rows) {
        std::vector<DbValue> args;
        args.reserve(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) args.push_back(*convert(row[c], layout[c]));
        db.run_values(sql, args);
    }
}

}  // namespace

void apply_table_dump(Database& db, const TableDump& dump) {
    Transaction t(db);
    // Nothing of the network before stays: a table without a section holds
    // no rows after the load.
    for (const std::string& table : saved_tables())
        if (!find_section(dump, table)) empty_table(db, table);
    for (auto table : kOtherDumpTables)
        if (!find_section(dump, table)) empty_table(db, table);
    for (const DumpSection& section : dump.sections) put_section_rows(db, section, section.table);
    for (const TableFamily& f : kTableFamilies)
        if (f.has(kSaved)) copy_table(db, member(f.name, "_pmt"), member(f.name, "_temp"));
    load_switch_families(db, dump);
    clear_spanning_tree_tables(db);
    empty_table(db, "Device");
    fill_device_table_from_models(db);
    t.commit();
}

bool same_devices(Database& db, const TableDump& dump) {
    const DumpSection* devices = find_section(dump, "dev_names");
    if (!devices) return false;
    const auto current = db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid");
    if (current.size() != devices->rows.size()) return false;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const auto& row = devices->rows[i];
        if (row.size() != 2 || !iequals(row[1], current[i].text(std::size_t{1}))) return false;
        const auto number = parse_whole(row[0]);
        if (!number || *number != current[i].integer(std::size_t{0})) return false;
    }
    return true;
}

void apply_dump_to_candidates(Database& db, const TableDump& dump) {
    Transaction t(db);
    for (const TableFamily& f : kTableFamilies) {
        if (!f.has(kSaved) && !f.has(kSwitchSettings)) continue;
        const std::string candidate = member(f.name, "_temp");
        if (const DumpSection* section = find_section(dump, member(f.name, "_pmt")))
            put_section_rows(db, *section, candidate);
        else
            empty_table(db, candidate);
    }
    t.commit();
}

void apply_dump_trailer(Simulation& sim, const TableDump& dump) {
    if (dump.description) sim.network.net_description += *dump.description;
    if (dump.picture_path) {
        sim.network.net_picture_path = *dump.picture_path;
        sim.network.net_table_path = tbl_path_for(sim.network.net_picture_path).string();
    }
    // The hostnames table holds the rows of the dump's section now: told
    // from the dump, so that nothing is read once the load is made.
    const DumpSection* hosts = find_section(dump, "hostnames");
    sim.network.diagram_by_hosts = hosts && !hosts->rows.empty();
}

void fill_device_table_from_models(Database& db) {
    // A device that the dump gives no model row is a router of the model that
    // the opening network's routers have, never a model the network before
    // left behind; its row is kept, so that its outputs and saves agree.
    db.run(
        "INSERT INTO devmodel_info (devmodel_id, dev_name, devmodel_name) "
        "SELECT dev_num, dev_name, ? FROM dev_names WHERE NOT EXISTS "
        "(SELECT 1 FROM devmodel_info WHERE devmodel_info.dev_name = dev_names.dev_name) "
        "ORDER BY rowid",
        default_router_model(db));
    for (const DbRow& row : db.query("SELECT * FROM devmodel_info ORDER BY rowid")) {
        const std::string name = row.text(std::size_t{1});
        const std::string model = row.text(std::size_t{2});
        const auto limits = model_limits(db, model);
        if (!limits)
            throw DatabaseError("device " + name + " has an unknown model '" + model + "'");
        db.run("INSERT INTO Device (Dev_Index, Dev_Cat, Device_Name) VALUES (?, ?, ?)",
               stored_device_kind(limits->kind), model, name);
    }
}

}  // namespace trallis
