/*
 * Value checks for the command grammar. Each public check reads the typed value against the
 * simulation's current device, its tables and its model's limits. It returns whether the value
 * fits, and on some failures it adds to or replaces context.message. Interface names are checked
 * against the current device's rows and then by their form. VLAN checks ask the vlan queries. A
 * router ID must be the greatest address of the one device that holds it.
 */
#include "grammar/config_checks.h"

#include <array>
#include <charconv>
#include <optional>

#include "grammar/value_checks.h"
#include "grammar/vlan_queries.h"
#include "platform/text_util.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number ("15", "15.4", ".5"); none for anything else.
// A number as a number reader takes it: an optional sign, digits with at
// most one point, and an exponent ("+5", "15.4", "1e1"); no names such as
// "inf", no hexadecimal.
std::optional<double> decimal_value(std::string_view v) {
    if (v.size() > 30) return std::nullopt;
    // from_chars does not take a leading '+', so one is dropped here: "+5" reads as 5.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || !(is_digit(v.front()) || v.front() == '.' || v.front() == '-'))
        return std::nullopt;
    // A minus must be followed by a digit or a point: "-.5" passes, while "-" and "--5" do not.
    if (v.front() == '-' && (v.size() < 2 || !(is_digit(v[1]) || v[1] == '.'))) return std::nullopt;
    // Only digits, points, exponent letters and signs may appear, which keeps out names such as
    // "inf" that from_chars would read.
    for (char c : v)
        if (!is_digit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::nullopt;
    double d = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The whole text must be read: "1e" stops after "1" and is refused.
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return d;
}

// The interface types whose names read "<type>-<fpc>/<pic>/<port>".
bool is_slotted_type(std::string_view t) {
    static constexpr std::array<std::string_view, 7> kTypes = {"fe", "so", "ge", "se",
                                                               "e1", "t1", "t3"};
    for (auto k : kTypes)
        if (iequals(t, k)) return true;
    return false;
}

// The form of an interface name for the device kind.
bool interface_form_ok(const Simulation& sim, const std::string& v) {
    auto pieces = split(v, '-');
    if (pieces.size() == 2 && is_slotted_type(pieces[0])) {
        auto numbers = split(pieces[1], '/');
        if (numbers.size() != 3) return false;
        for (auto n : numbers)
            if (!number_check(n)) return false;
        // Switches take any numbers. Routers take fpc, pic and port only from 0 to 3, so
        // "ge-0/0/4" fails on a router. Other device kinds fail.
        if (sim.device.dev_type == DeviceKind::Switch) return true;
        if (sim.device.dev_type != DeviceKind::Router) return false;
        for (auto n : numbers)
            if (*digits_value(n) > 3) return false;
        return true;
    }
    // rfind from position 0 is a prefix test. A loopback passes only when the rest reads as the
    // number 0, as in "lo0".
    if (v.rfind("lo", 0) == 0) return digits_value(std::string_view(v).substr(2)) == std::uint64_t{0};
    return v.rfind("Ethernet0", 0) == 0 || v.rfind("e0", 0) == 0 || v.rfind("ethernet0", 0) == 0;
}

// The PIC number of a "<type>-<fpc>/<pic>/<port>" name, when it has one.
std::optional<std::uint64_t> pic_number(const std::string& v) {
    auto pieces = split(v, '-');
    if (pieces.size() != 2 || !is_slotted_type(pieces[0])) return std::nullopt;
    auto numbers = split(pieces[1], '/');
    // The PIC is the second number: "ge-0/1/2" gives 1.
    if (numbers.size() < 2) return std::nullopt;
    return digits_value(numbers[1]);
}

// The active device's interface rows: any interface named so. Asked as a
// test on the rows of that name, not as a join: for a join SQLite builds a
// throwaway index of dev_names at every run, and every statement that names
// an interface runs this (twice from the console, with the completion's walk).
bool device_has_interface(Simulation& sim, const std::string& name) {
    return sim.db
        .query_one(
            "SELECT i.interface_name FROM interface_details_temp AS i WHERE i.interface_name = ? "
            "AND EXISTS (SELECT 1 FROM dev_names AS d WHERE d.dev_num = i.dev_num AND d.dev_name = ?)",
            name, sim.device.cur_devname)
        .has_value();
}

bool router_id_rule(Simulation& sim, ValueContext& context, const std::string& value, bool local) {
    const std::string& typed = value;
    // Addresses other than 'UA' of the device that holds the typed address, kept to the current
    // device (local) or to other devices. Rowid order fixes greatest_address's first pick.
    const std::string sql = std::string(
        "SELECT interface_details_temp.interface_ip FROM interface_details_temp "
        "JOIN dev_names ON interface_details_temp.dev_num = dev_names.dev_num "
        "WHERE interface_details_temp.interface_ip <> 'UA' AND dev_names.dev_name ") +
        (local ? "=" : "<>") +
        " ? AND interface_details_temp.dev_num = "
        "(SELECT dev_num FROM interface_details_temp WHERE interface_ip = ?) "
        "ORDER BY interface_details_temp.rowid";
    std::vector<std::string> addresses;
    // An address held by several rows (the unassigned marker) names no device.
    auto holders = sim.db.query_one(
        "SELECT count(*) FROM interface_details_temp WHERE interface_ip = ?", typed);
    // The subquery takes a single device, so the list is asked for only when exactly one row holds
    // the address.
    if (holders && holders->integer(std::size_t{0}) == 1)
        for (const DbRow& r : sim.db.query(sql, sim.device.cur_devname, typed))
            addresses.push_back(r.text(std::size_t{0}));
    if (!addresses.empty() && greatest_address(addresses) == value) return true;
    context.message += "/router-id is not found";
    return false;
}

}  // namespace

std::string greatest_address(const std::vector<std::string>& addresses) {
    if (addresses.empty()) return {};
    auto joined = [](const std::string& a) -> std::optional<std::string> {
        auto parts = split(a, '.');
        if (parts.size() != 4) return std::nullopt;
        std::string s;
        for (auto p : parts) s.append(p);
        return s;
    };
    std::string best = addresses.front();
    for (std::size_t i = 1; i < addresses.size(); ++i) {
        auto a = joined(best);
        auto b = joined(addresses[i]);
        if (a && b && *a < *b) best = addresses[i];
    }
    return best;
}

bool interface_name_check(Simulation& sim, ValueContext& context, const std::string& value) {
    // The name must be one of the current device's interfaces before its form matters. This
    // failure adds to the caller's message; the later poe failures replace it.
    if (!device_has_interface(sim, value)) {
        context.message += "or particular interface not found for this router/switch";
        return false;
    }
    const bool form_ok = interface_form_ok(sim, value);
    if (context.words[0] != "poe") return form_ok;
    const auto limits = model_limits(sim.db, sim.device.dev_model);
    const std::string ports = limits ? limits->poe_ports : std::string();
    // On "first8" models, exactly ge-0/0/0 to ge-0/0/7 pass, whatever the form check said.
    if (ports == "first8") {
        static constexpr std::array<std::string_view, 8> kFirstEight = {
            "ge-0/0/0", "ge-0/0/1", "ge-0/0/2", "ge-0/0/3",
            "ge-0/0/4", "ge-0/0/5", "ge-0/0/6", "ge-0/0/7"};
        for (auto p : kFirstEight)
            if (value == p) return true;
        context.message = "This command is supported only for first 8 ports";
        return false;
    }
    // On "pic0" models, a name on PIC 1 or higher, such as "ge-0/1/0", is refused; any other name
    // falls back to its form.
    if (ports == "pic0") {
        auto pic = pic_number(value);
        if (pic && *pic > 0) {
            context.message = "This command is not supported for uplink ports";
            return false;
        }
    }
    return form_ok;
}

bool vlan_id_check(Simulation& sim, ValueContext& context, const std::string& value) {
    // The model's bound holds for show too, so that every VLAN a statement
    // could give an id can be shown; a model without VLANs shows up to 4095.
    const auto limits = model_limits(sim.db, sim.device.dev_model);
    const std::int64_t model_max = limits ? limits->vlan_id_max : 0;
    // Example for show on a model with no bound: 4095 passes if it exists, and 4096 fails with no
    // message.
    if (context.words[0] == "show") {
        const auto max = static_cast<std::uint64_t>(model_max > 0 ? model_max : 4095);
        auto id = digits_value(value);
        if (!id || *id > max) return false;
        if (*id == 1 || vlan_id_exists(sim, value)) return true;
        context.message = "This vlan number doesn't exist in vlan database";
        return false;
    }
    // Outside show, a model without a VLAN bound takes no id, and ids over the bound fail with no
    // message.
    if (model_max <= 0) return false;
    auto id = digits_value(value);
    if (!id || *id > static_cast<std::uint64_t>(model_max)) return false;
    // Id 1 counts as existing for show and is refused here as the default.
    if (*id == 1) {
        context.message = "VLAN " + value + "is the default vlan give a different number";
        return false;
    }
    if (vlan_id_exists(sim, value)) {
        context.message = "This Vlan number already exists,give a different number";
        return false;
    }
    return true;
}

bool vlan_id_number_check(Simulation& sim, ValueContext& context, const std::string& value) {
    if (!number_check(value)) return false;
    if (vlan_id_exists(sim, value)) return true;
    context.message = "Vlan number doesn't exist";
    return false;
}

bool vlanid_name_all_check(Simulation& sim, ValueContext& context, const std::string& value) {
    // "all", in any letter case, needs at least one VLAN on the device, and a number needs that
    // id. Both fail without a message; only a missing name gets one.
    if (iequals(value, "all")) return device_has_vlans(sim);
    if (number_check(value)) return vlan_id_exists(sim, value);
    if (vlan_name_exists(sim, value)) return true;
    context.message = "vlan name or vlan id doesn't exist or there is no entry in the vlan database";
    return false;
}

bool vlan_logical_interface_check(Simulation& sim, ValueContext& context,
                                  const std::string& value) {
    // "vlan.5" gives unit "5". The unit is checked before the "vlan" prefix, so "foo.5" with unit
    // 5 present fails silently.
    auto pieces = split(value, '.');
    if (pieces.size() < 2) return false;
    if (!vlan_unit_exists(sim, std::string(pieces[1]))) {
        context.message = "This logical interface number doesnt exist, first configure it";
        return false;
    }
    return pieces[0] == "vlan";
}

bool logical_unit_vlanid_check(Simulation& sim, ValueContext& context, const std::string& value) {
    if (vlan_id_exists(sim, value)) return true;
    context.message = "This vlan number doesn't exist";
    return false;
}

bool vlan_members_check(Simulation& sim, ValueContext& context, const std::string& value) {
    if (vlan_name_exists(sim, value)) return true;
    context.message = "This vlan member doesn't exist";
    return false;
}

bool maxpower_watts_check(Simulation& sim, ValueContext&, const std::string& value) {
    const auto limits = model_limits(sim.db, sim.device.dev_model);
    if (!limits || limits->poe_max_watts <= 0) return false;
    auto w = decimal_value(value);
    // Example with a bound of 15.4: "15.4" and "1e1" pass, "15.5" and "-1" do not.
    return w && *w >= 0 && *w <= limits->poe_max_watts;
}

bool router_id_check(Simulation& sim, ValueContext& context, const std::string& value) {
    return router_id_rule(sim, context, value, false);
}

bool local_router_id_check(Simulation& sim, ValueContext& context, const std::string& value) {
    return router_id_rule(sim, context, value, true);
}

bool bgp_next_hop_check(Simulation& sim, ValueContext& context, const std::string& value,
                        bool address_ok) {
    // The value must be the next_interface_ip of one of the current device's interfaces. When it
    // is, the result is the caller's own address_ok.
    const bool far_end =
        sim.db
            .query_one(
                "SELECT interface_details_temp.interface_name FROM interface_details_temp "
                "JOIN dev_names ON interface_details_temp.dev_num = dev_names.dev_num "
                "WHERE dev_names.dev_name = ? AND interface_details_temp.next_interface_ip = ?",
                sim.device.cur_devname, value)
            .has_value();
    if (!far_end) {
        context.message += " or neighbor ip address is not configured";
        return false;
    }
    return address_ok;
}

}  // namespace trallis
