// The committed network: the one reader of interface_details_pmt, the
// committed interface rows, for routing, switching, the show outputs, the
// device pick and the designer's export.
//
// CommittedNetwork is the whole network read once (per reachability command:
// every lookup of the path search, the telnet switch and the host-name
// addresses is made on this copy instead of a query). The functions below it
// read the rows of one device, or every row, for the callers that need no
// more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"

namespace trallis {

// One row of interface_details_pmt with the name of its device ("" when
// dev_names holds no device of its number).
struct InterfaceRow {
    std::string dev_name;
    std::int64_t dev_num = 0;
    std::string interface_name;
    std::string interface_ip;
    bool int_status = false;
    std::string interface_mask;
    std::string next_dev;
    std::string next_interface_name;
    std::string next_interface_ip;
    std::string next_interface_mask;
    std::string interface_group;
    std::string interface_protocol;
};

// "UA" (unassigned) marks an address or a far end that a row lacks.
inline constexpr std::string_view kUnassigned = "UA";

// Whether the row is cabled: it names its far device.
[[nodiscard]] bool is_cabled(const InterfaceRow& row);
// Whether the row's routing mark is `mark` ("o" OSPF, "r" RIP), compared
// without regard to case.
[[nodiscard]] bool has_protocol(const InterfaceRow& row, std::string_view mark);

class CommittedNetwork {
public:
    // Reads dev_names and the committed interface rows of the devices it
    // names, in the order in which they were stored.
    [[nodiscard]] static CommittedNetwork load(Database& db);

    [[nodiscard]] const std::vector<InterfaceRow>& rows() const { return rows_; }
    // The first row that holds `address` (compared exactly); nullptr for none.
    [[nodiscard]] const InterfaceRow* row_of(std::string_view address) const;
    // The rows of a device, its name compared without regard to case.
    [[nodiscard]] std::vector<const InterfaceRow*> device_rows(std::string_view dev_name) const;
    // dev_num of a device name, compared without regard to case.
    [[nodiscard]] std::optional<std::int64_t> device_number(std::string_view dev_name) const;
    // The number of rows of dev_names.
    [[nodiscard]] std::size_t device_count() const { return devices_.size(); }

    // A network built from rows directly (tests).
    CommittedNetwork(std::vector<std::pair<std::int64_t, std::string>> devices,
                     std::vector<InterfaceRow> rows)
        : devices_(std::move(devices)), rows_(std::move(rows)) {}

private:
    std::vector<std::pair<std::int64_t, std::string>> devices_;  // dev_names in row order
    std::vector<InterfaceRow> rows_;
};

// The rows of the device that dev_names names `dev_name` (compared without
// regard to case), in stored order.
[[nodiscard]] std::vector<InterfaceRow> device_interfaces(Database& db, std::string_view dev_name);
// The rows stored under the device number `dev_num`, in stored order.
[[nodiscard]] std::vector<InterfaceRow> device_number_interfaces(Database& db,
                                                                 std::int64_t dev_num);
// Every row, in stored order, whether dev_names holds its device or not.
[[nodiscard]] std::vector<InterfaceRow> network_interfaces(Database& db);
// The first of `rows` for the interface `name` (compared without regard to
// case); nullptr for none.
[[nodiscard]] const InterfaceRow* find_interface(const std::vector<InterfaceRow>& rows,
                                                 std::string_view name);

// An address of a device's interface in an OSPF area.
struct AreaAddress {
    std::int64_t area_num = 0;
    std::string address;
};
// The addresses of the device's OSPF interfaces (marked "o", addressed) per
// committed area, in the order of the area rows, then of the interface rows.
[[nodiscard]] std::vector<AreaAddress> ospf_area_addresses(Database& db, std::string_view dev_name);

}  // namespace trallis
