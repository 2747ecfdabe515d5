#include "routing/path_search.h"

#include <algorithm>
#include <set>

#include "routing/subnet_arithmetic.h"

namespace trallis {

namespace {

bool subnet_of(const InterfaceRow& row) {
    return same_subnet(row.interface_ip, row.interface_mask, row.next_interface_ip,
                       row.next_interface_mask);
}

// One search from one device. Each start address explores with a visited set
// of its own, so the rule of one start never hides a path of another; every
// address is tried at most once per start, which bounds the search on cyclic
// networks.
class Search {
public:
    Search(const CommittedNetwork& network, std::string_view from_device,
           std::string_view destination, const SearchOptions& options)
        : network_(network), destination_(destination), options_(options) {
        for (const InterfaceRow& row : network_.rows())
            if (row.dev_name == from_device && is_address_value(row.interface_ip))
                starts_.push_back(&row);
    }

    std::optional<Path> run() {
        for (const InterfaceRow* start : starts_)
            if (from_start(*start)) return path_;
        return std::nullopt;
    }

private:
    // The candidates of one reached device, in the order they are tried
    // (last first), and the length of the path up to the arrival address.
    struct Frame {
        std::vector<const InterfaceRow*> candidates;
        std::size_t base = 0;
    };

    bool from_start(const InterfaceRow& start) {
        visited_ = {start.interface_ip};
        frames_.clear();
        path_.clear();
        if (options_.enabled_starts_only && !start.int_status) return false;
        rule_ = options_.rule_of_start ? options_.rule_of_start(start) : HopRule{};
        if (!hop_valid(start, true)) return false;
        const std::string& far = start.next_interface_ip;
        visited_.insert(far);
        path_ = {start.interface_ip, far};
        if (far == destination_ || reach(start)) return true;
        return explore();
    }

    // Tries the waiting candidates, those of the device reached last first.
    bool explore() {
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            if (frame.candidates.empty()) {
                frames_.pop_back();
                continue;
            }
            const InterfaceRow& near = *frame.candidates.back();
            frame.candidates.pop_back();
            const std::size_t base = frame.base;  // `frame` may move below
            if (!visited_.insert(near.interface_ip).second) continue;
            const std::string& far = near.next_interface_ip;
            if (!is_address_value(far) || !hop_valid(near, false)) continue;
            visited_.insert(far);
            path_.resize(base);
            path_.push_back(near.interface_ip);
            path_.push_back(far);
            if (far == destination_ || reach(near)) return true;
        }
        return false;
    }

    // The hop from `near` to its far end: the far end holds an address of
    // another device, is enabled, and the cable's ends share a subnet (tested
    // on the far end's row for the first hop, on the near row later); then the
    // start's rule.
    bool hop_valid(const InterfaceRow& near, bool first_hop) const {
        const std::string& far_address = near.next_interface_ip;
        if (!is_address_value(far_address) || is_start_address(far_address)) return false;
        if (!interfaceup_check(network_, far_address)) return false;
        if (!route_subnetcal(network_, first_hop ? far_address : near.interface_ip)) return false;
        return !rule_.hop || rule_.hop(near);
    }

    bool transit_allowed(const InterfaceRow& hop_row, const InterfaceRow& other) const {
        return !rule_.transit || rule_.transit(hop_row, other);
    }

    // The device at the far end of `hop_row`'s cable: true when it holds the
    // destination on an enabled interface; otherwise its usable interfaces
    // wait as candidates.
    bool reach(const InterfaceRow& hop_row) {
        const auto rows = network_.device_rows(hop_row.next_dev);
        for (const InterfaceRow* row : rows)
            if (row->interface_ip == destination_ && row->int_status &&
                transit_allowed(hop_row, *row))
                return true;
        Frame frame{{}, path_.size()};
        for (const InterfaceRow* row : rows)
            if (row->interface_ip != hop_row.next_interface_ip && is_address_value(row->interface_ip) &&
                row->int_status && !visited_.contains(row->interface_ip) &&
                transit_allowed(hop_row, *row))
                frame.candidates.push_back(row);
        if (!frame.candidates.empty()) frames_.push_back(std::move(frame));
        return false;
    }

    bool is_start_address(std::string_view address) const {
        return std::any_of(starts_.begin(), starts_.end(),
                           [&](const InterfaceRow* s) { return s->interface_ip == address; });
    }

    const CommittedNetwork& network_;
    std::string destination_;
    const SearchOptions& options_;
    std::vector<const InterfaceRow*> starts_;
    std::set<std::string, std::less<>> visited_;
    std::vector<Frame> frames_;
    Path path_;
    HopRule rule_;
};

}  // namespace

std::optional<Path> search_path(const CommittedNetwork& network, std::string_view from_device,
                                std::string_view destination, const SearchOptions& options) {
    return Search(network, from_device, destination, options).run();
}

std::optional<Path> path_find(const CommittedNetwork& network, std::string_view from_device,
                              std::string_view destination) {
    return search_path(network, from_device, destination, SearchOptions{});
}

bool route_subnetcal(const CommittedNetwork& network, std::string_view address) {
    const InterfaceRow* row = network.row_of(address);
    return row && subnet_of(*row);
}

bool interfaceup_check(const CommittedNetwork& network, std::string_view address) {
    const InterfaceRow* row = network.row_of(address);
    return row && row->int_status;
}

}  // namespace trallis
