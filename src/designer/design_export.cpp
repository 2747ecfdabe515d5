#include "designer/design_export.h"

#include <map>

#include "designer/design_catalogue.h"
#include "designer/design_tables.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/model_limits.h"
#include "store/committed_network.h"
#include "store/config_text.h"
#include "store/own_files.h"
#include "store/set_stamp.h"
#include "store/switch_port_text.h"
#include "store/table_dump.h"
#include "store/table_families.h"

namespace trallis::designer {

namespace fs = std::filesystem;

namespace {

bool unassigned(const std::string& address) {
    return address.empty() || address == "UA" || address == "NA";
}

// The word that names an interface's options block.
std::string type_word(const std::string& name) {
    const auto dash = name.find('-');
    if (dash == std::string::npos) return name == "Ethernet0" ? "Ethernet" : name;
    const std::string prefix = trim_blanks(name.substr(0, dash));
    if (prefix == "ge") return "GigabitEthernet";
    if (prefix == "fe") return "FastEthernet";
    if (prefix == "se") return "serial";
    if (prefix == "so") return "sonet";
    return prefix;
}

constexpr std::string_view kOptions = "-options";

struct Port {
    std::string name;
    std::string address;
};

// Port `p` as the default text's interface block (`block`) with the port's
// name, the kind of its options block and its address in place of its own.
void router_interface(const std::vector<std::string>& block, const Port& p,
                      std::vector<std::string>& out) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::string& line = block[i];
        const std::string indent = indentation(line);
        if (i == 0)
            out.push_back(indent + "Begin " + p.name);
        else if (line_kind(line) == LineKind::block && block_words(line).ends_with(kOptions))
            out.push_back(indent + "Begin " + type_word(p.name) + std::string(kOptions));
        else if (line_kind(line) == LineKind::variable && variable_name(line) == "address")
            out.push_back(indent + "address = " +
                          (unassigned(p.address) ? "unassigned" : p.address));
        else
            out.push_back(line);
    }
}

void router_block(const std::string& host, const std::vector<Port>& ports,
                  const std::vector<std::string>& interface_block, std::vector<std::string>& out) {
    out.push_back(indented(0, "Begin " + host));
    out.push_back(indented(5, "Begin system"));
    out.push_back(indented(10, "backup-router = unassigned"));
    out.push_back(indented(10, "hostname = " + host));
    out.push_back(indented(10, "domain-name = unassigned"));
    out.push_back(indented(10, "name-server = unassigned"));
    out.push_back(indented(10, "Begin root-authentication"));
    out.push_back(indented(15, "encrypted-password = unassigned"));
    out.push_back(indented(10, "End"));
    out.push_back(indented(5, "End"));
    out.push_back(indented(5, "Begin interfaces"));
    out.push_back(indented(10, "Begin fxp0"));
    out.push_back(indented(15, "speed = unassigned"));
    out.push_back(indented(15, "Begin unit 0"));
    out.push_back(indented(20, "Begin family inet"));
    out.push_back(indented(25, "address = unassigned"));
    out.push_back(indented(20, "End"));
    out.push_back(indented(15, "End"));
    out.push_back(indented(10, "End"));
    for (const Port& p : ports) router_interface(interface_block, p, out);
    out.push_back(indented(5, "End"));
    out.push_back(indented(5, "Begin protocols"));
    for (const char* protocol : {"rip", "ospf", "bgp"}) {
        out.push_back(indented(10, std::string("Begin ") + protocol));
        out.push_back(indented(10, "End"));
    }
    out.push_back(indented(5, "End"));
    out.push_back(indented(5, "Begin policy-options"));
    out.push_back(indented(5, "End"));
    out.push_back(indented(0, "End"));
}

void unit_with_address(int blanks, std::vector<std::string>& out) {
    out.push_back(indented(blanks, "Begin unit 0"));
    out.push_back(indented(blanks + 5, "Begin family inet"));
    out.push_back(indented(blanks + 10, "address = unassigned"));
    out.push_back(indented(blanks + 5, "End"));
    out.push_back(indented(blanks, "End"));
}

void switch_port(const Port& p, std::vector<std::string>& out) {
    for (std::string& line :
         switch_port_text(p.name, unassigned(p.address) ? "unassigned" : p.address))
        out.push_back(std::move(line));
}

void switch_block(const std::string& host, const std::vector<Port>& ports,
                  std::vector<std::string>& out) {
    out.push_back(indented(0, "Begin " + host));
    out.push_back(indented(5, "Begin system"));
    out.push_back(indented(10, "hostname = " + host));
    out.push_back(indented(5, "End"));
    out.push_back(indented(5, "Begin interfaces"));
    for (const Port& p : ports) switch_port(p, out);
    out.push_back(indented(10, "Begin vlan"));
    unit_with_address(15, out);
    out.push_back(indented(10, "End"));
    out.push_back(indented(10, "Begin me0"));
    unit_with_address(15, out);
    out.push_back(indented(10, "End"));
    out.push_back(indented(5, "End"));
    out.push_back(indented(0, "End"));
}

// Routers and the PC get the router's blocks; the switches their own.
bool router_skeleton(Database& db, const std::string& model) {
    const PaletteKind kind = kind_of_model(db, model);
    return kind == PaletteKind::router || kind == PaletteKind::pc;
}

// ---- tables ------------------------------------------------------------------

// The families whose committed rows the export builds from the design.
constexpr std::string_view kInterfaceFamily = "interface_details";
constexpr std::string_view kPoeFamily = "poe_details";

bool rebuilt_by_export(std::string_view family) {
    return family == kInterfaceFamily || family == kPoeFamily;
}

void rebuild_devices(Database& db) {
    db.run("DELETE FROM dev_names");
    db.run("DELETE FROM devmodel_info");
    int number = 0;
    for (const PlacedDevice& d : placed_devices(db)) {
        ++number;
        db.run("INSERT INTO dev_names (dev_num, dev_name) VALUES (?, ?)", number, d.host);
        db.run("INSERT INTO devmodel_info (devmodel_id, dev_name, devmodel_name) VALUES (?, ?, ?)",
               number, d.host, d.model);
    }
}

void rebuild_interfaces(Database& db) {
    db.run("DELETE FROM interface_details_pmt");
    for (const DbRow& r : db.query(
             "SELECT i.mediatype, i.ipadd, i.maskadd, i.todevice, i.tointerface, d.dev_num, "
             "f.ipadd, f.maskadd FROM IP_Info i INNER JOIN dev_names d ON d.dev_name = i.hostname "
             "LEFT JOIN IP_Info f ON f.hostname = i.todevice AND f.mediatype = i.tointerface "
             "ORDER BY i.rowid")) {
        const bool far = !r.is_null(6);
        db.run("INSERT INTO interface_details_pmt (interface_name, interface_ip, int_status, "
               "interface_mask, next_dev, next_interface_name, next_interface_ip, "
               "next_interface_mask, interface_group, interface_protocol, dev_num) "
               "VALUES (?, ?, 1, ?, ?, ?, ?, ?, 'UA', 'd', ?)",
               r.text(0), r.text(1), mask_for_tables(r.text(2)), r.text(3), r.text(4),
               far ? r.text(6) : std::string("UA"),
               far ? mask_for_tables(r.text(7)) : std::string("UA"), r.integer(5));
    }
}

// The PoE ports of the models whose limits name PoE ports; a device's rows
// pair with it by its number.
void build_poe_table(Database& db) {
    db.run("DELETE FROM poe_details_pmt");
    for (const DbRow& d :
         db.query("SELECT devmodel_id, devmodel_name FROM devmodel_info ORDER BY devmodel_id")) {
        const auto limits = model_limits(db, d.text(1));
        const std::string ports = limits ? limits->poe_ports : std::string("none");
        if (ports != "all" && ports != "first8" && ports != "pic0") continue;
        int taken = 0;
        for (const InterfaceRow& i : device_number_interfaces(db, d.integer(0))) {
            const std::string& name = i.interface_name;
            if (ports == "pic0") {  // the uplinks ge-0/1/x supply no power
                const auto parts = split(name, '/');
                if (parts.size() < 2 || parts[1] != "0") continue;
            }
            if (ports == "first8" && taken == 8) break;
            ++taken;
            db.run("INSERT INTO poe_details_pmt (int_name, int_status, dev_num) VALUES (?, ?, ?)",
                   name, std::int64_t{i.int_status}, d.integer(0));
        }
    }
}

std::vector<std::string> table_dump_lines(Database& db, const std::optional<std::string>& description) {
    std::vector<std::string> out;
    append_table_section(db, "dev_names", out);
    append_table_section(db, "devmodel_info", out);
    for (const TableFamily& f : kTableFamilies) {
        if (!f.has(kExported)) continue;
        // The switches' MAC addresses stand just before the PoE rows, where
        // every export has had them.
        if (f.name == kPoeFamily) append_table_section(db, "switch_macaddr", out);
        // An export starts a new network: rows that an earlier simulation
        // left in the other committed tables belong to other devices.
        append_table_section(db, member(f.name, "_pmt"), out, rebuilt_by_export(f.name));
    }
    append_table_section(db, "hostnames", out);
    if (description)
        append_description(*description, out);
    else
        append_description(" ", out);
    return out;
}

}  // namespace

Outcome<std::vector<std::string>> default_interface_block(const fs::path& default_text) {
    const Outcome<std::string> bytes = read_text_checked(default_text);
    if (!bytes) return bytes.failure().about(default_text);
    const std::vector<std::string> lines = lines_of(*bytes);
    const Failure none = Failure::of(FailureKind::malformed, "it holds no whole interface block")
                             .about(default_text);
    if (lines.empty() || line_kind(lines[0]) != LineKind::block) return none;
    const BlockSearch interfaces = search_block(lines, block_words(lines[0]), "interfaces");
    if (!interfaces.found()) return none;
    const std::size_t begin = interfaces.target + 1;
    if (begin >= lines.size() || line_kind(lines[begin]) != LineKind::block) return none;
    const std::size_t end = block_end(lines, begin);
    if (end >= lines.size()) return none;
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end) + 1);
}

std::vector<std::string> configuration_skeleton(Database& db,
                                                const std::vector<std::string>& interface_block) {
    std::vector<std::string> out;
    // Every device's ports in one reading of the table (host names match
    // whatever their case, as the table compares them).
    std::map<std::string, std::vector<Port>> ports_of;
    for (const DbRow& i : db.query("SELECT hostname, mediatype, ipadd FROM IP_Info ORDER BY rowid"))
        ports_of[to_lower(i.text(0))].push_back({i.text(1), i.text(2)});
    for (const PlacedDevice& d : placed_devices(db)) {
        const auto found = ports_of.find(to_lower(d.host));
        const std::vector<Port> ports =
            found == ports_of.end() ? std::vector<Port>{} : found->second;
        if (router_skeleton(db, d.model))
            router_block(d.host, ports, interface_block, out);
        else
            switch_block(d.host, ports, out);
    }
    return out;
}

Canvas export_picture(const Canvas& canvas) {
    Canvas picture = canvas;
    for (CableLine& l : picture.lines) l.width = 1;
    return picture;
}

std::string mask_for_tables(const std::string& mask) {
    if (mask == "255.255.255.0") return "24";
    if (mask == "255.255.0.0") return "16";
    if (mask == "255.0.0.0") return "8";
    return mask;
}

namespace {

// The design file `design` when a file of the export into `files` (its
// text, table dump or picture) would replace it, whether by its own name or
// by a link to it; fails when a file cannot be looked at.
Outcome<std::optional<fs::path>> export_over_design(const fs::path& design, const SetFiles& files) {
    // A file of the export that is a link to the design, or the design
    // under another name, would replace the design all the same: the
    // design is what is named.
    for (const fs::path& file : {files.text, files.tables, files.picture}) {
        if (fs::absolute(file).lexically_normal() == fs::absolute(design).lexically_normal())
            return std::optional<fs::path>(design);
        const Outcome<bool> same = one_file(file, design);
        if (!same) return same.failure();
        if (*same) return std::optional<fs::path>(design);
    }
    return std::optional<fs::path>();
}

}  // namespace

std::string export_failed_message(const fs::path& jcf, const std::string& why) {
    return "The network could not be exported to " + jcf.string() + ": " + why +
           "; nothing was written";
}

std::variant<ClearedExport, std::string> check_export(const Simulation& sim, const fs::path& jcf,
                                                      const fs::path& design) {
    const auto refused = [&](const std::string& why) { return export_failed_message(jcf, why); };
    const auto failed = [&](const Failure& failure) { return refused(failure.text()); };
    Outcome<SetFiles> decided = set_files(jcf);
    if (!decided) return failed(decided.failure());
    const SetFiles& files = *decided;
    const Outcome<std::optional<OwnFile>> own =
        own_file_among(sim, {files.given, files.text, files.tables, files.picture});
    if (!own) return failed(own.failure());
    if (*own) return own_file_refusal(**own);
    // The design being read stays a design file.
    if (!design.empty()) {
        const Outcome<std::optional<fs::path>> over =
            export_over_design(fs::absolute(design), files);
        if (!over) return failed(over.failure());
        if (*over)
            return "The export to " + jcf.string() + " would replace " + (*over)->string() +
                   ", the design file being read; nothing was written";
    }
    // A name ending in .tbl or .jpg would put one file of the export over another.
    if (files.text == files.tables || files.text == files.picture)
        return refused("the export writes its picture and its tables beside it, in " +
                       files.tables.filename().string() + " and " +
                       files.picture.filename().string() +
                       ", so its name may not end in .tbl or .jpg");
    if (const auto link = set_write_refusal(files, SetPicture::written)) {
        // A refusal of the names says why in its own words; a file that
        // could not be looked at, in the system's, naming it.
        if (link->kind == FailureKind::refused) return refused(link->reason);
        return failed(*link);
    }
    return ClearedExport(std::move(*decided));
}

Outcome<void> export_design(Database& db, const fs::path& default_text, const ExportInput& in,
                            PictureRenderer* renderer, const ClearedExport& cleared) {
    const SetFiles& paths = cleared.files();
    const fs::path& jcf = paths.given;
    const fs::path& tbl = paths.tables;
    const fs::path& jpg = paths.picture;
    const std::optional<std::string> picture =
        renderer ? renderer->bmp(export_picture(in.canvas)) : std::nullopt;
    if (!picture) {
        return Failure::of(FailureKind::system,
                           "The network picture could not be drawn; nothing was exported");
    }
    const Outcome<std::vector<std::string>> interface_block = default_interface_block(default_text);
    if (!interface_block) {
        Failure failure = interface_block.failure();
        failure.reason = "The default configuration " + default_text.string() +
                         " could not be read: " + failure.reason + "; nothing was exported";
        return failure;
    }
    Transaction t(db);
    rebuild_devices(db);
    rebuild_interfaces(db);
    build_poe_table(db);
    // The text and the dump carry the stamp of the set; the picture is
    // replaced with them all the same.
    FileSet files(SetWriting{Flush::flushed, in.journal_folder});
    std::vector<std::string> tables = table_dump_lines(db, in.description);
    tables.insert(tables.begin(), set_stamp_line(files.id()));
    std::vector<std::string> text = configuration_skeleton(db, *interface_block);
    text.insert(text.begin(), set_stamp_line(files.id()));

    Outcome<void> written = files.stage_lines(paths.text, text);
    if (written) written = files.stage(jpg, *picture);
    if (written) written = files.stage_lines(tbl, tables);
    if (written) written = files.land();
    if (!written) {
        // The words name the file of the set that the step was about, as
        // the other saves tell it.
        Failure step = written.failure();
        step.reason = failure_words(step, in.journal_folder);
        Failure failure = step;
        failure.reason = export_failed_message(jcf, step.text());
        return failure;
    }
    t.commit();
    files.keep();
    return {};
}

}  // namespace trallis::designer
