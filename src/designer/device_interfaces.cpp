#include "designer/device_interfaces.h"

#include <cmath>

#include "designer/design_catalogue.h"
#include "designer/designer_prompts.h"
#include "platform/text_util.h"

namespace trallis::designer {

namespace {

constexpr std::string_view kFixedSlot = "Fixed-Slot";

std::int64_t largest_srno(Database& db) {
    auto row = db.query_one("SELECT COALESCE(MAX(Srno), 0) FROM IP_Info");
    return row ? row->integer(0) : 0;
}

void insert_row(Database& db, const std::string& name, const std::string& host,
                const std::string& category, std::int64_t srno) {
    db.run("INSERT INTO IP_Info (mediatype, hostname, media_cat, Srno) VALUES (?, ?, ?, ?)", name,
           host, category, srno);
}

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

std::vector<BuiltIn> built_in_rows(Database& db, const std::string& model) {
    std::vector<BuiltIn> rows;
    for (const DbRow& r : db.query(
             "SELECT Media_Info.media_type, Media_Info.noofports FROM (Device_Models "
             "INNER JOIN PIM_SlotInfo ON Device_Models.device_id = PIM_SlotInfo.devmodel_id) "
             "INNER JOIN Media_Info ON PIM_SlotInfo.pim_id = Media_Info.pimslot_id "
             "WHERE Device_Models.device_model = ? COLLATE BINARY AND "
             "PIM_SlotInfo.pim_des = ? ORDER BY PIM_SlotInfo.pim_id, Media_Info.rowid",
             model, kFixedSlot))
        rows.push_back({r.text(0), static_cast<int>(r.integer(1))});
    return rows;
}

// Built-in ports of a model with modules: the J-series' Gigabit Ethernet
// ports and the M7i's Fast Ethernet ports; other rows name no port.
void add_module_model_ports(Database& db, const std::string& host, const std::string& model) {
    for (const BuiltIn& b : built_in_rows(db, model)) {
        std::string stem;
        if (is_j_series(model) && b.kind == "GigabitEthernet") stem = "ge-0/0/";
        if (model == "M7i" && b.kind == "FastEthernet") stem = "fe-1/3/";
        if (stem.empty()) continue;
        const std::int64_t base = largest_srno(db);
        for (int p = 0; p < b.ports; ++p)
            insert_row(db, stem + std::to_string(p), host, "Ethernet", base + p + 1);
    }
}

// Built-in ports of a model without modules (the PC: "Ethernet0").
void add_plain_model_ports(Database& db, const std::string& host, const std::string& model) {
    for (const BuiltIn& b : built_in_rows(db, model)) {
        const bool ge = b.kind == "GigabitEthernet";
        const std::string stem = ge ? "ge-0/0/" : b.kind;
        const std::int64_t base = largest_srno(db);
        for (int p = 0; p < b.ports; ++p)
            insert_row(db, stem + std::to_string(p), host, media_category(b.kind), base + p + 1);
    }
}

void add_switch_ports(Database& db, RandomSource& random, const std::string& host,
                      const std::string& model) {
    if (model.rfind("EX2200", 0) == 0) {
        std::int64_t srno = largest_srno(db);
        for (int p = 0; p < 4; ++p) insert_switch_port(db, "ge-0/1/" + std::to_string(p), host, ++srno);
        for (int p = 0; p < 16; ++p) insert_switch_port(db, "ge-0/0/" + std::to_string(p), host, ++srno);
    } else {
        // These models number their ports 1 to 16 whatever rows exist.
        for (int p = 0; p < 16; ++p) insert_switch_port(db, "ge-0/0/" + std::to_string(p), host, p + 1);
    }
    ensure_switch_mac(db, random, host);
}

bool takes_modules(Database& db, const std::string& model) {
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
    const double r = std::nearbyint(random.unit() * 862150000.0);
    return static_cast<int>(std::fmod(r, modulus));
}

std::string mac_tail(RandomSource& random) {
    std::string tail;
    for (int i = 0; i < 2; ++i) {
        tail += static_cast<char>('a' + draw(random, 6));
        tail += static_cast<char>('0' + draw(random, 10));
    }
    return tail;
}

bool all_digits(const std::string& s) {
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

void add_slot_interfaces(Database& db, const std::string& host,
                         const std::array<std::string, kSlotChoices>& choices) {
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string& entry = choices[i];
        const auto hash = entry.find('#');
        if (hash == std::string::npos) continue;
        const std::string code = entry.substr(hash + 1);
        const auto dash = code.find('-');
        if (dash == std::string::npos) continue;
        const std::string slot = trim(entry.substr(0, hash));
        const std::string type = trim(code.substr(dash + 1));
        const std::string count_text = trim(code.substr(0, dash));
        const int count = !all_digits(count_text)
                              ? 0
                              : std::atoi(count_text.c_str());
        const std::int64_t base = largest_srno(db);
        for (int p = 0; p < count && p < 64; ++p)
            insert_row(db, type + "-" + slot + "/" + std::to_string(p), host,
                       media_category(type), base + p + 1);
    }
}

void build_device_interfaces(Database& db, DesignerPrompts& prompts, RandomSource& random,
                             const std::string& host, const std::string& model) {
    if (kind_of_model(model) == DeviceKind::sw) {
        add_switch_ports(db, random, host, model);
        return;
    }
    if (!has_model_row(db, model)) return;
    if (!takes_modules(db, model)) {
        add_plain_model_ports(db, host, model);
        return;
    }
    std::array<std::string, kSlotChoices> choices{};
    if (kind_of_model(model) == DeviceKind::router) {
        SlotDialog dialog(db, model, host);
        prompts.choose_modules(dialog);
        choices = dialog.choices();
    }
    add_module_model_ports(db, host, model);
    add_slot_interfaces(db, host, choices);
}

std::string new_switch_mac(Database& db, RandomSource& random) {
    const std::string stem = "00A0.c914.";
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
    if (db.query_one("SELECT 1 FROM switch_macaddr WHERE dev_name = ?", host)) return;
    db.run("INSERT INTO switch_macaddr (mac_addr, dev_name) VALUES (?, ?)",
           new_switch_mac(db, random), host);
}

}  // namespace trallis::designer
