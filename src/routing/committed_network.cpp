/*
 * Copies dev_names and the committed interface rows into memory, so later lookups scan vectors
 * instead of querying the database. load fills both vectors in rowid order. Each lookup returns
 * the first match in that order, as a pointer into rows_ that stays valid while the object lives.
 */
#include "routing/committed_network.h"

#include "platform/text_util.h"

namespace trallis {

CommittedNetwork CommittedNetwork::load(Database& db) {
    std::vector<std::pair<std::int64_t, std::string>> devices;
    for (const DbRow& r : db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid"))
        devices.emplace_back(r.integer(std::size_t{0}), r.text(1));

    std::vector<InterfaceRow> rows;
    // The inner join drops interface rows whose dev_num has no dev_names row.
    for (const DbRow& r : db.query(
             "SELECT d.dev_name, i.dev_num, i.interface_name, i.interface_ip, i.int_status, "
             "i.interface_mask, i.next_dev, i.next_interface_name, i.next_interface_ip, "
             "i.next_interface_mask, i.interface_group, i.interface_protocol "
             "FROM interface_details_pmt i JOIN dev_names d ON d.dev_num = i.dev_num "
             "ORDER BY i.rowid, d.rowid")) {
        InterfaceRow row;
        row.dev_name = r.text(0);
        row.dev_num = r.integer(1);
        row.interface_name = r.text(2);
        row.interface_ip = r.text(3);
        row.int_status = r.flag(4);
        row.interface_mask = r.text(5);
        row.next_dev = r.text(6);
        row.next_interface_name = r.text(7);
        row.next_interface_ip = r.text(8);
        row.next_interface_mask = r.text(9);
        row.interface_group = r.text(10);
        row.interface_protocol = r.text(11);
        rows.push_back(std::move(row));
    }
    return CommittedNetwork(std::move(devices), std::move(rows));
}

// Compared exactly, so when two rows hold one address, the one stored earlier wins.
const InterfaceRow* CommittedNetwork::row_of(std::string_view address) const {
    for (const InterfaceRow& r : rows_)
        if (r.interface_ip == address) return &r;
    return nullptr;
}

std::vector<const InterfaceRow*> CommittedNetwork::device_rows(std::string_view dev_name) const {
    std::vector<const InterfaceRow*> out;
    // Compared without regard to case: "R1" and "r1" both select the rows of device r1.
    for (const InterfaceRow& r : rows_)
        if (iequals(r.dev_name, dev_name)) out.push_back(&r);
    return out;
}

std::optional<std::int64_t> CommittedNetwork::device_number(std::string_view dev_name) const {
    for (const auto& [num, name] : devices_)
        if (iequals(name, dev_name)) return num;
    return std::nullopt;
}

}  // namespace trallis
