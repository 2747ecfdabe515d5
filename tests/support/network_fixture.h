// Small committed networks for the path-search tests: ports by device and
// name, cables that fill in both ends, and the rows written into a database.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/database.h"
#include "store/committed_network.h"

namespace trallis::test {

class NetworkFixture {
public:
    // A device; devices are numbered in the order they are added.
    NetworkFixture& device(const std::string& name) {
        devices_.emplace_back(static_cast<std::int64_t>(devices_.size()) + 1, name);
        return *this;
    }
    // An enabled, uncabled port with an address ("UA" for none) and prefix.
    InterfaceRow& port(const std::string& dev, const std::string& name, const std::string& ip,
                       const std::string& mask = "24") {
        InterfaceRow row;
        row.dev_name = dev;
        row.dev_num = number_of(dev);
        row.interface_name = name;
        row.interface_ip = ip;
        row.int_status = true;
        row.interface_mask = ip == "UA" ? "UA" : mask;
        row.next_dev = row.next_interface_name = row.next_interface_ip = row.next_interface_mask = "UA";
        row.interface_group = "UA";
        row.interface_protocol = "d";
        rows_.push_back(row);
        return rows_.back();
    }
    InterfaceRow& at(const std::string& dev, const std::string& name) {
        for (InterfaceRow& r : rows_)
            if (r.dev_name == dev && r.interface_name == name) return r;
        throw std::runtime_error("no port " + dev + " " + name);
    }
    // A cable between two ports: each end names the other.
    NetworkFixture& cable(const std::string& dev_a, const std::string& if_a,
                          const std::string& dev_b, const std::string& if_b) {
        InterfaceRow& a = at(dev_a, if_a);
        InterfaceRow& b = at(dev_b, if_b);
        point(a, b);
        point(b, a);
        return *this;
    }
    // Two addressed ports and the cable between them, in one line.
    NetworkFixture& link(const std::string& dev_a, const std::string& if_a, const std::string& ip_a,
                         const std::string& dev_b, const std::string& if_b, const std::string& ip_b,
                         const std::string& mask = "24") {
        port(dev_a, if_a, ip_a, mask);
        port(dev_b, if_b, ip_b, mask);
        return cable(dev_a, if_a, dev_b, if_b);
    }

    CommittedNetwork build() const { return CommittedNetwork(devices_, rows_); }

    // Replaces dev_names and interface_details_pmt with these rows.
    void write(Database& db) const {
        db.run("DELETE FROM dev_names");
        db.run("DELETE FROM interface_details_pmt");
        for (const auto& [num, name] : devices_)
            db.run("INSERT INTO dev_names (dev_num, dev_name) VALUES (?, ?)", num, name);
        for (const InterfaceRow& r : rows_)
            db.run("INSERT INTO interface_details_pmt (interface_name, interface_ip, int_status, "
                   "interface_mask, next_dev, next_interface_name, next_interface_ip, "
                   "next_interface_mask, interface_group, interface_protocol, dev_num) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   r.interface_name, r.interface_ip, r.int_status ? 1 : 0, r.interface_mask,
                   r.next_dev, r.next_interface_name, r.next_interface_ip, r.next_interface_mask,
                   r.interface_group, r.interface_protocol, r.dev_num);
    }

private:
    std::int64_t number_of(const std::string& dev) const {
        for (const auto& [num, name] : devices_)
            if (name == dev) return num;
        throw std::runtime_error("no device " + dev);
    }
    static void point(InterfaceRow& from, const InterfaceRow& to) {
        from.next_dev = to.dev_name;
        from.next_interface_name = to.interface_name;
        from.next_interface_ip = to.interface_ip;
        from.next_interface_mask = to.interface_mask;
    }

    std::vector<std::pair<std::int64_t, std::string>> devices_;
    std::vector<InterfaceRow> rows_;
};

}  // namespace trallis::test
