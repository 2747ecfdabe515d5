#include "routing/reachability.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/text_util.h"
#include "routing/subnet_arithmetic.h"
#include "simulation/console_device.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

constexpr std::string_view kHopTimes = "0.500 ms 0.500 ms 0.500 ms ";

std::string hop_line(std::size_t number, const std::string& address) {
    return std::string(kCrLf) + std::to_string(number) + " " + address + " " + std::string(kHopTimes);
}

// The trace of a found path: a line per address, and one more for the
// destination when the path ends at the device that holds it rather than at
// the destination itself.
std::string trace_text(const std::string& ip_add, const Path& path) {
    std::string out = "Tracing route to  " + ip_add + ", 30 hops max, 40 byte packets";
    for (std::size_t k = 0; k < path.size(); ++k) out += hop_line(k + 1, path[k]);
    if (path.back() != ip_add) out += hop_line(path.size() + 1, ip_add);
    return out;
}

// The host name that dev_list gives a device, or its device name when the
// list does not hold it.
std::string host_of(const Simulation& sim, std::size_t devices, const std::string& dev_name) {
    for (std::size_t i = 0; i < devices; ++i)
        if (sim.network.dev_list[i][0] == dev_name) return sim.network.dev_list[i][1];
    return dev_name;
}

std::string device_of_host(const Simulation& sim, std::size_t devices, const std::string& host) {
    for (std::size_t i = 0; i < devices; ++i)
        if (sim.network.dev_list[i][1] == host) return sim.network.dev_list[i][0];
    return host;
}

// The origin's address toward the reached device: its first interface cabled
// to it, else its last interface ("" when it has none).
std::string tty_from(const CommittedNetwork& network, const std::string& origin,
                     const std::string& reached) {
    std::string address;
    for (const InterfaceRow* row : network.device_rows(origin)) {
        address = row->interface_ip;
        if (iequals(row->next_dev, reached)) break;
    }
    return address;
}

}  // namespace

std::vector<std::string> find_host_ips(const CommittedNetwork& network, std::string_view dev_name) {
    std::vector<std::string> out;
    for (const InterfaceRow* row : network.device_rows(dev_name))
        if (is_address_value(row->interface_ip)) out.push_back(row->interface_ip);
    return out;
}

bool own_address(const Simulation& sim, const CommittedNetwork& network, std::string_view address) {
    return std::any_of(network.rows().begin(), network.rows().end(), [&](const InterfaceRow& row) {
        return row.interface_ip == address && row.dev_name == sim.device.cur_devname &&
               is_address_value(row.interface_ip) && row.int_status;
    });
}

bool route_ping(const Simulation& sim, const SearchTables& tables) {
    if (own_address(sim, tables.network, sim.progress.dest_address)) return true;
    return path_find_dynamic(tables, sim.device.cur_devname, sim.progress.dest_address).has_value();
}

bool route_trace(Simulation& sim, const SearchTables& tables, const std::string& ip_add) {
    sim.progress.dest_address = ip_add;
    if (own_address(sim, tables.network, ip_add)) {
        sim.statement.cmd_output = std::string(kCrLf) + "Tracing route to  " + ip_add + " , 30 hops max, 40 byte packets";
        return true;
    }
    const auto path = path_find_dynamic(tables, sim.device.cur_devname, ip_add);
    if (!path) return false;
    sim.statement.cmd_output = trace_text(ip_add, *path);
    return true;
}

bool route_telnet(Simulation& sim, const CommittedNetwork& network, const std::string& telneted_dev) {
    if (!own_address(sim, network, sim.progress.dest_address) &&
        !path_find(network, sim.device.cur_devname, sim.progress.dest_address))
        return false;
    resolve_telneted_device(sim, network, telneted_dev);
    return true;
}

void resolve_telneted_device(Simulation& sim, const CommittedNetwork& network,
                             const std::string& telnet_dev_name) {
    const std::size_t devices = std::min<std::size_t>(network.device_count(), kMaxDevices);
    sim.telnet.telnet_origin_hostname = sim.device.cur_hostname;
    sim.telnet.telnet_origin_devname = sim.device.cur_devname;

    std::string dev_name;
    std::string host;
    if (sim.progress.dest_is_hostname) {
        host = telnet_dev_name;
        dev_name = device_of_host(sim, devices, host);
    } else {
        const InterfaceRow* row = network.row_of(sim.progress.dest_address);
        dev_name = row ? row->dev_name : sim.device.cur_devname;
        host = host_of(sim, devices, dev_name);
    }
    // The far device's console opens in operational mode, whatever mode the
    // telnet was typed in, and its grammar and outputs are its own.
    switch_console_device(sim, dev_name, host, CliMode::Operational);

    sim.db.run("INSERT INTO userlogin_info (user_name, time_info, tty_from, ref) VALUES (?, ?, ?, ?)",
               sim.telnet.telnet_origin_hostname, time_text(sim.clock.now()),
               tty_from(network, sim.telnet.telnet_origin_devname, dev_name),
               network.device_number(dev_name).value_or(0));
}

}  // namespace trallis
