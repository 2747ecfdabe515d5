/*
 * Builds the IP_Info interface rows of a newly placed device and answers which interface names a
 * model can have. build_device_interfaces takes one path by the model's kind: switches get a fixed
 * port list and a row in switch_macaddr; models that take no modules get ports from their built-in
 * slot rows; models that take modules get their built-in ports, then the ports of the modules
 * chosen in the slot dialog, which only routers open. New rows number their Srno on from the
 * largest already in the table. module_port and interface_category read back the names written
 * here.
 */
#include "designer/device_interfaces.h"

#include <cmath>

#include "designer/design_catalogue.h"
#include "designer/dialog_host.h"
#include "platform/text_util.h"
#include "simulation/model_series.h"

namespace trallis::designer {

namespace {

// COALESCE turns the MAX of an empty table from null into 0, so the first rows ever added get Srno
// 1, 2, ...
std::int64_t largest_srno(Database& db) {
    auto row = db.query_one("SELECT COALESCE(MAX(Srno), 0) FROM IP_Info");
    return row ? row->integer(0) : 0;
}

void insert_row(Database& db, const std::string& name, const std::string& host,
                const std::string& category, std::int64_t srno) {
    db.run("INSERT INTO IP_Info (mediatype, hostname, media_cat, Srno) VALUES (?, ?, ?, ?)", name,
           host, category, srno);
}

// Switch ports carry 'NA' as address and mask and are always of category Ethernet.
void insert_switch_port(Database& db, const std::string& name, const std::string& host,
                        std::int64_t srno) {
    db.run("INSERT INTO IP_Info (mediatype, ipadd, maskadd, hostname, media_cat, Srno) "
           "VALUES (?, 'NA', 'NA', ?, 'Ethernet', ?)",
           name, host, srno);
}

struct BuiltIn {
    std::string kind;
    int ports = 0;
};

// The model's built-in slot rows.
std::vector<BuiltIn> built_in_rows(Database& db, const std::string& model) {
    std::vector<BuiltIn> rows;
    for (const SlotMediaRow& r : slot_media_rows(db, model))
        if (r.built_in) rows.push_back({r.media_type, r.ports});
    return rows;
}

// Names run from stem+0 to stem+(count-1): stem "ge-0/0/" with count 2 gives ge-0/0/0 and
// ge-0/0/1; a count of zero or less adds nothing.
void add_numbered(std::vector<PortSpec>& ports, const std::string& stem, int count,
                  const std::string& category) {
    for (int p = 0; p < count; ++p) ports.push_back({stem + std::to_string(p), category});
}

// Built-in ports of a model with modules, by their kind: Gigabit Ethernet
// ports at ge-0/0/ (the J-series'), Fast Ethernet ports at fe-1/3/ (the
// M7i's); rows of other kinds name no port.
std::vector<PortSpec> module_model_ports(Database& db, const std::string& model) {
    std::vector<PortSpec> ports;
    for (const BuiltIn& b : built_in_rows(db, model)) {
        if (b.kind == "GigabitEthernet") add_numbered(ports, "ge-0/0/", b.ports, "Ethernet");
        if (b.kind == "FastEthernet") add_numbered(ports, "fe-1/3/", b.ports, "Ethernet");
    }
    return ports;
}

// Built-in ports of a model without modules (the PC: "Ethernet0").
std::vector<PortSpec> plain_model_ports(Database& db, const std::string& model) {
    std::vector<PortSpec> ports;
    // Only GigabitEthernet gets the ge-0/0/ stem; any other kind is its own stem, so a kind
    // "Ethernet" row with 1 port gives "Ethernet0" of category Ethernet.
    for (const BuiltIn& b : built_in_rows(db, model))
        add_numbered(ports, b.kind == "GigabitEthernet" ? "ge-0/0/" : b.kind, b.ports,
                     media_category(b.kind));
    return ports;
}

bool is_ex2200(Database& db, const std::string& model) {
    return model_series(db, model) == kEx2200Switches;
}

std::vector<PortSpec> switch_ports(Database& db, const std::string& model) {
    std::vector<PortSpec> ports;
    // EX2200 switches get ge-0/1/0 to ge-0/1/3 first, then every switch gets ge-0/0/0 to
    // ge-0/0/15: 20 rows or 16.
    if (is_ex2200(db, model)) add_numbered(ports, "ge-0/1/", 4, "Ethernet");
    add_numbered(ports, "ge-0/0/", 16, "Ethernet");
    return ports;
}

// Each row numbered on from the largest Srno of the table.
void insert_ports(Database& db, const std::string& host, const std::vector<PortSpec>& ports) {
    // Read once and incremented before each insert: with a largest Srno of 40, three ports get 41,
    // 42 and 43.
    std::int64_t srno = largest_srno(db);
    for (const PortSpec& p : ports) insert_row(db, p.name, host, p.category, ++srno);
}

void add_switch_ports(Database& db, RandomSource& random, const std::string& host,
                      const std::string& model) {
    // The EX2200 models number their ports on; the others 1 to 16 whatever
    // rows exist.
    std::int64_t srno = is_ex2200(db, model) ? largest_srno(db) : 0;
    for (const PortSpec& p : switch_ports(db, model)) insert_switch_port(db, p.name, host, ++srno);
    // Runs after the port rows; a switch that already has a MAC row keeps it.
    ensure_switch_mac(db, random, host);
}

bool takes_modules(Database& db, const std::string& model) {
    // Only the first matching row by rowid counts, matched case-sensitively; a missing row or a
    // null configure both mean no modules.
    auto row = db.query_one(
        "SELECT configure FROM Device_Models WHERE device_model = ? COLLATE BINARY "
        "ORDER BY rowid LIMIT 1",
        model);
    return row && !row->is_null(0) && row->flag(0);
}

bool has_model_row(Database& db, const std::string& model) {
    return db.query_one("SELECT 1 FROM Device_Models WHERE device_model = ? COLLATE BINARY",
                        model)
        .has_value();
}

// One random draw scaled as the old generator's: nearest whole number of
// unit * 862150000, halves to even.
int draw(RandomSource& random, int modulus) {
    // With unit() at 0.5, r is 431075000, so draw(random, 6) gives 2 and draw(random, 10) gives 0.
    const double r = std::nearbyint(random.unit() * 862150000.0);
    return static_cast<int>(std::fmod(r, modulus));
}

std::string mac_tail(RandomSource& random) {
    std::string tail;
    for (int i = 0; i < 2; ++i) {
        // Letter a to f, then digit 0 to 9, twice over: 6*10*6*10 = 3600 possible tails.
        tail += static_cast<char>('a' + draw(random, 6));
        tail += static_cast<char>('0' + draw(random, 10));
    }
    return tail;
}

bool all_digits(const std::string& s) {
    // Accepts one to four decimal digits only, so atoi stays within int; an empty, signed or
    // longer string is refused.
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool mac_in_use(Database& db, const std::string& mac) {
    return db.query_one("SELECT 1 FROM switch_macaddr WHERE mac_addr = ?", mac).has_value();
}

}  // namespace

std::string media_category(std::string_view kind) {
    // Matching is exact and case-sensitive: "GE" or "Se" fall through and come back unchanged.
    if (kind == "GigabitEthernet" || kind == "FastEthernet" || kind == "ge" || kind == "fe" ||
        kind == "Ethernet")
        return "Ethernet";
    if (kind == "se") return "Serial";
    if (kind == "so") return "Sonet";
    if (kind == "t1") return "T1";
    if (kind == "t3") return "T3";
    if (kind == "e1") return "E1";
    return std::string(kind);
}

std::string ports_of_kind(int ports, std::string_view kind) {
    // Only exactly 1 takes the singular: ports_of_kind(1, "se") gives "1 Serial port",
    // ports_of_kind(0, "so") "0 Sonet ports".
    return std::to_string(ports) + " " + media_category(kind) + (ports == 1 ? " port" : " ports");
}

void add_slot_interfaces(Database& db, const std::string& host,
                         const std::array<std::string, kSlotChoices>& choices) {
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string& entry = choices[i];
        const auto hash = entry.find('#');
        if (hash == std::string::npos) continue;
        // For " 2/1 #4-se": code is "4-se", slot trims to "2/1", type "se", count 4, giving
        // se-2/1/0 to se-2/1/3 up to kMaxModulePorts; a count text like "x" gives 0 rows.
        const std::string code = entry.substr(hash + 1);
        const auto dash = code.find('-');
        if (dash == std::string::npos) continue;
        const std::string slot = trim(entry.substr(0, hash));
        const std::string type = trim(code.substr(dash + 1));
        const std::string count_text = trim(code.substr(0, dash));
        const int count = !all_digits(count_text)
                              ? 0
                              : std::atoi(count_text.c_str());
        // Read afresh for each entry, after the previous entry's rows went in, so every entry
        // numbers on from the last.
        const std::int64_t base = largest_srno(db);
        for (int p = 0; p < count && p < kMaxModulePorts; ++p)
            insert_row(db, type + "-" + slot + "/" + std::to_string(p), host,
                       media_category(type), base + p + 1);
    }
}

std::vector<PortSpec> built_in_ports(Database& db, const std::string& model) {
    // A switch model needs no Device_Models row; any other model without one has no built-in
    // ports.
    if (kind_of_model(db, model) == PaletteKind::sw) return switch_ports(db, model);
    if (!has_model_row(db, model)) return {};
    return takes_modules(db, model) ? module_model_ports(db, model) : plain_model_ports(db, model);
}

void build_device_interfaces(Database& db, DialogHost& dialogs, RandomSource& random,
                             const std::string& host, const std::string& model) {
    if (kind_of_model(db, model) == PaletteKind::sw) {
        add_switch_ports(db, random, host, model);
        return;
    }
    if (!has_model_row(db, model)) return;
    if (!takes_modules(db, model)) {
        insert_ports(db, host, plain_model_ports(db, model));
        return;
    }
    // Stays all empty for a non-router model that takes modules, so add_slot_interfaces adds
    // nothing and only its built-in ports are built.
    std::array<std::string, kSlotChoices> choices{};
    if (kind_of_model(db, model) == PaletteKind::router) {
        SlotDialog dialog(db, model, host);
        dialogs.choose_modules(dialog);
        choices = dialog.choices();
    }
    // Built-in rows go in before the slot rows, so the slot rows' Srno numbers follow theirs.
    insert_ports(db, host, module_model_ports(db, model));
    add_slot_interfaces(db, host, choices);
}

std::optional<std::string> interface_category(Database& db, const std::string& model,
                                              const std::string& name) {
    for (const PortSpec& p : built_in_ports(db, model))
        if (p.name == name) return p.category;
    // A name outside the built-in ports is looked at as a module port only for a router that takes
    // modules.
    if (kind_of_model(db, model) != PaletteKind::router || !takes_modules(db, model))
        return std::nullopt;
    const auto port = module_port(name);
    if (!port || port->number >= kMaxModulePorts) return std::nullopt;
    // The dialog is built with an empty host only to list the model's slots; the name is accepted
    // when a module of that slot has the name's type.
    for (const ModuleSlot& slot : SlotDialog(db, model, "").module_slots()) {
        if (slot.slot != port->slot) continue;
        for (const SlotModule& m : slot.modules)
            if (m.type == port->type) return media_category(m.type);
    }
    return std::nullopt;
}

std::optional<ModulePort> module_port(const std::string& name) {
    const auto dash = name.find('-');
    // The slash is the last one, so the slot may hold slashes: "t1-1/0/0" gives type t1, slot 1/0,
    // number 0; "ge-0/0/07" is refused since "7" differs from "07", and "Ethernet0", with no dash,
    // gives none.
    const auto slash = name.rfind('/');
    if (dash == std::string::npos || slash == std::string::npos || slash < dash)
        return std::nullopt;
    const std::string port = name.substr(slash + 1);
    // Written as add_slot_interfaces writes a number: no sign, no leading 0.
    const int number = all_digits(port) ? std::atoi(port.c_str()) : -1;
    if (number < 0 || std::to_string(number) != port) return std::nullopt;
    return ModulePort{name.substr(0, dash), name.substr(dash + 1, slash - dash - 1), number};
}

std::string new_switch_mac(Database& db, RandomSource& random) {
    const std::string stem = "00A0.c914.";
    // Up to 64 random tails are tried, each checked against switch_macaddr.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string mac = stem + mac_tail(random);
        if (!mac_in_use(db, mac)) return mac;
    }
    // Crowded: take the first free address in order.
    for (char a = 'a'; a <= 'f'; ++a)
        for (char b = '0'; b <= '9'; ++b)
            for (char c = 'a'; c <= 'f'; ++c)
                for (char d = '0'; d <= '9'; ++d) {
                    std::string mac = stem + a + b + c + d;
                    if (!mac_in_use(db, mac)) return mac;
                }
    throw DatabaseError("no free switch MAC address is left");
}

void ensure_switch_mac(Database& db, RandomSource& random, const std::string& host) {
    // Repeated calls for one host add no second row.
    if (db.query_one("SELECT 1 FROM switch_macaddr WHERE dev_name = ?", host)) return;
    db.run("INSERT INTO switch_macaddr (mac_addr, dev_name) VALUES (?, ?)",
           new_switch_mac(db, random), host);
}

}  // namespace trallis::designer
