// The committed interface rows of the whole network, read once per
// reachability command: every lookup of the path search, the telnet switch
// and the host-name addresses is made on this copy instead of a query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"

namespace trallis {

// One row of interface_details_pmt with the name of its device.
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

}  // namespace trallis
