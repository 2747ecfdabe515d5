/*
 * Reads the committed interface rows of interface_details_pmt into InterfaceRow values, either
 * once for the whole network as a CommittedNetwork or per call for one device or every row. Every
 * query selects the same columns with a device name first, so read_rows fills a row by fixed
 * positions. The named form takes that name from a join with dev_names; the unnamed form selects
 * an empty name, and name_rows fills it in afterwards. CommittedNetwork's lookups are linear scans
 * of its stored rows and return pointers into them.
 */
#include "store/committed_network.h"

#include <map>

#include "platform/text_util.h"

namespace trallis {

namespace {

// The columns of an InterfaceRow, the device's name first, from the rows "i".
constexpr std::string_view kRowColumns =
    "i.dev_num, i.interface_name, i.interface_ip, i.int_status, i.interface_mask, i.next_dev, "
    "i.next_interface_name, i.next_interface_ip, i.next_interface_mask, i.interface_group, "
    "i.interface_protocol FROM interface_details_pmt i ";
// The rows with the names of their devices, only of the devices dev_names holds.
const std::string kNamedRows =
    "SELECT d.dev_name, " + std::string(kRowColumns) + "JOIN dev_names d ON d.dev_num = i.dev_num ";
// The rows whether dev_names holds their devices or not; the names are set
// apart (name_rows).
const std::string kAllRows = "SELECT '', " + std::string(kRowColumns);

// The rows of a prepared and bound statement of the columns above, read
// straight from it: the network is read whole for many outputs.
std::vector<InterfaceRow> read_rows(Statement& s) {
    std::vector<InterfaceRow> rows;
    while (s.step()) {
        // Column 0 is the device name in both query forms (d.dev_name or the literal ''), so each
        // later index is one past its place in kRowColumns; any nonzero int_status reads as true.
        InterfaceRow& row = rows.emplace_back();
        row.dev_name = s.column_text(0);
        row.dev_num = s.column_int(1);
        row.interface_name = s.column_text(2);
        row.interface_ip = s.column_text(3);
        row.int_status = s.column_int(4) != 0;
        row.interface_mask = s.column_text(5);
        row.next_dev = s.column_text(6);
        row.next_interface_name = s.column_text(7);
        row.next_interface_ip = s.column_text(8);
        row.next_interface_mask = s.column_text(9);
        row.interface_group = s.column_text(10);
        row.interface_protocol = s.column_text(11);
    }
    return rows;
}

// Gives each row the first name that dev_names gives its number ("" for none).
void name_rows(Database& db, std::vector<InterfaceRow>& rows) {
    std::map<std::int64_t, std::string> names;
    // try_emplace keeps the first name read, in rowid order, when dev_names holds one number
    // twice; a row whose number has no name keeps the empty text that kAllRows gave it.
    for (const DbRow& r : db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid"))
        names.try_emplace(r.integer(std::size_t{0}), r.text(1));
    for (InterfaceRow& row : rows) {
        auto it = names.find(row.dev_num);
        if (it != names.end()) row.dev_name = it->second;
    }
}

}  // namespace

// Only the mark "UA", in any case, counts as uncabled; an empty next_dev counts as cabled.
bool is_cabled(const InterfaceRow& row) { return !iequals(row.next_dev, kUnassigned); }

bool has_protocol(const InterfaceRow& row, std::string_view mark) {
    return iequals(row.interface_protocol, mark);
}

CommittedNetwork CommittedNetwork::load(Database& db) {
    std::vector<std::pair<std::int64_t, std::string>> devices;
    for (const DbRow& r : db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid"))
        devices.emplace_back(r.integer(std::size_t{0}), r.text(1));
    // The join drops rows whose device dev_names lacks, and gives a row once per name when
    // dev_names holds its number under two names.
    return CommittedNetwork(std::move(devices),
                            read_rows(db.prepare(kNamedRows + "ORDER BY i.rowid, d.rowid")));
}

const InterfaceRow* CommittedNetwork::row_of(std::string_view address) const {
    for (const InterfaceRow& r : rows_)
        if (r.interface_ip == address) return &r;
    return nullptr;
}

// The pointers point into this network's rows and last as long as it does.
std::vector<const InterfaceRow*> CommittedNetwork::device_rows(std::string_view dev_name) const {
    std::vector<const InterfaceRow*> out;
    for (const InterfaceRow& r : rows_)
        if (iequals(r.dev_name, dev_name)) out.push_back(&r);
    return out;
}

std::optional<std::int64_t> CommittedNetwork::device_number(std::string_view dev_name) const {
    for (const auto& [num, name] : devices_)
        if (iequals(name, dev_name)) return num;
    return std::nullopt;
}

std::vector<InterfaceRow> device_interfaces(Database& db, std::string_view dev_name) {
    Statement& s = db.prepare(kNamedRows + "WHERE d.dev_name = ? ORDER BY i.rowid, d.rowid");
    s.bind(1, dev_name);
    return read_rows(s);
}

// kAllRows has no join, so rows of a number that dev_names lacks still come back, with an empty
// name.
std::vector<InterfaceRow> device_number_interfaces(Database& db, std::int64_t dev_num) {
    Statement& s = db.prepare(kAllRows + "WHERE i.dev_num = ? ORDER BY i.rowid");
    s.bind(1, dev_num);
    std::vector<InterfaceRow> rows = read_rows(s);
    name_rows(db, rows);
    return rows;
}

std::vector<InterfaceRow> network_interfaces(Database& db) {
    std::vector<InterfaceRow> rows = read_rows(db.prepare(kAllRows + "ORDER BY i.rowid"));
    name_rows(db, rows);
    return rows;
}

const InterfaceRow* find_interface(const std::vector<InterfaceRow>& rows, std::string_view name) {
    for (const InterfaceRow& r : rows)
        if (iequals(r.interface_name, name)) return &r;
    return nullptr;
}

std::vector<AreaAddress> ospf_area_addresses(Database& db, std::string_view dev_name) {
    std::vector<AreaAddress> out;
    // One entry per area, OSPF interface and matching interface row: an interface listed under two
    // areas gives an entry for each, and one unaddressed ('UA') or marked other than 'o' gives
    // none.
    for (const DbRow& r :
         db.query("SELECT a.area_num, i.interface_ip FROM area_pmt a "
                  "JOIN dev_names d ON a.dev_num = d.dev_num "
                  "JOIN ospf_interfaces_pmt o ON o.ref = a.\"index\" "
                  "JOIN interface_details_pmt i ON i.dev_num = a.dev_num "
                  "AND i.interface_name = o.interface_name "
                  "WHERE d.dev_name = ? AND i.interface_protocol = 'o' AND i.interface_ip <> 'UA' "
                  "ORDER BY a.rowid, i.rowid, o.rowid",
                  dev_name))
        out.push_back({r.integer(std::size_t{0}), r.text(std::size_t{1})});
    return out;
}

}  // namespace trallis
