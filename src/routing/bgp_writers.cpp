/*
 * Stores the active device's BGP statements in the candidate tables: BGP_details_temp holds one
 * identity row per device, and BGP_negdetails_temp holds group and neighbour rows. Each writer
 * resolves the device through current_device_number, then updates an existing row or inserts a new
 * one. set_bgp_group_parameter refuses settings until the device has a non-zero AS. clear_bgp
 * empties the candidate and committed tables alike.
 */
#include "routing/bgp_writers.h"

#include <charconv>

#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The typed digits as a number (the value checks accepted them; 0 otherwise).
std::int64_t number_of(const std::string& digits) {
    // from_chars must consume every digit: "65000x" stops early and gives 0, and so do an empty
    // string and a number beyond the int64 range.
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

// True when the group has a row of neighbour `address` on the device.
bool bgp_neighbor_exists(Database& db, const std::string& group, const std::string& address,
                         std::int64_t dev) {
    return db
        .query_one(
            "SELECT 1 FROM BGP_negdetails_temp WHERE dev_num = ? AND group_name = ? "
            "AND peer_address = ?",
            dev, group, address)
        .has_value();
}

bool has_local_as(Simulation& sim, std::int64_t dev) {
    return sim.db
        .query_one("SELECT 1 FROM BGP_details_temp WHERE dev_num = ? AND as_number <> 0", dev)
        .has_value();
}

// Sets `column` of every row of the group, or makes the group's row with it.
template <typename Value>
void set_group_column(Simulation& sim, const std::string& group, std::int64_t dev,
                      const std::string& column, const Value& value) {
    // Every row of the group gets the value, neighbour rows included; a group without rows gets
    // one row holding only its name, this column and the device.
    if (bgp_group_exists(sim.db, group, dev)) {
        sim.db.run("UPDATE BGP_negdetails_temp SET " + column +
                       " = ? WHERE group_name = ? AND dev_num = ?",
                   value, group, dev);
    } else {
        sim.db.run("INSERT INTO BGP_negdetails_temp (group_name, " + column +
                       ", dev_num) VALUES (?, ?, ?)",
                   group, value, dev);
    }
}

}  // namespace

void set_routing_options_bgp_identity(Simulation& sim, const std::string& keyword,
                                      const std::string& value) {
    const std::int64_t dev = current_device_number(sim);
    // Checked once, so setting router-id and then autonomous-system updates the same row instead
    // of adding a second one.
    const bool has_row =
        sim.db.query_one("SELECT 1 FROM BGP_details_temp WHERE dev_num = ?", dev).has_value();
    if (keyword == "router-id") {
        if (has_row)
            sim.db.run("UPDATE BGP_details_temp SET router_id = ? WHERE dev_num = ?", value, dev);
        else
            sim.db.run("INSERT INTO BGP_details_temp (router_id, dev_num) VALUES (?, ?)", value,
                       dev);
    } else if (keyword == "autonomous-system") {
        // Digits that do not parse are stored as 0, which has_local_as then counts as no AS.
        const std::int64_t as = number_of(value);
        if (has_row)
            sim.db.run("UPDATE BGP_details_temp SET as_number = ? WHERE dev_num = ?", as, dev);
        else
            sim.db.run("INSERT INTO BGP_details_temp (as_number, dev_num) VALUES (?, ?)", as, dev);
    }
}

bool bgp_group_exists(Database& db, const std::string& group, std::int64_t dev_num) {
    return db
        .query_one("SELECT 1 FROM BGP_negdetails_temp WHERE dev_num = ? AND group_name = ?",
                   dev_num, group)
        .has_value();
}

void set_bgp_group_peer_as(Simulation& sim, const BgpGroupStatement& s) {
    set_group_column(sim, s.group, current_device_number(sim), "peer_as", number_of(s.value));
}

bool set_bgp_group_parameter(Simulation& sim, const BgpGroupStatement& s) {
    const std::int64_t dev = current_device_number(sim);
    if (!has_local_as(sim, dev)) {
        // "group G" alone creates nothing and needs no AS.
        if (s.parameter.empty()) return true;
        sim.statement.cmd_output = kNoLocalAs;
        return false;
    }
    // Once an AS is set, a statement whose second word is not "group" is accepted but stores
    // nothing.
    if (s.group_word != "group") return true;
    if (s.parameter == "type") {
        set_group_column(sim, s.group, dev, "type_name", s.value);
    } else if (s.parameter == "peer-as") {
        set_bgp_group_peer_as(sim, s);
    } else if (s.parameter == "hold-time") {
        set_group_column(sim, s.group, dev, "hold_time", number_of(s.value));
    } else if (s.parameter == "neighbor" && (s.extra.empty() || s.extra == "peer-as")) {
        // A neighbour already in the group stays one peer.
        if (!bgp_neighbor_exists(sim.db, s.group, s.value, dev))
            sim.db.run(
                "INSERT INTO BGP_negdetails_temp (group_name, peer_address, dev_num) "
                "VALUES (?, ?, ?)",
                s.group, s.value, dev);
        if (s.extra == "peer-as")
            sim.db.run(
                "UPDATE BGP_negdetails_temp SET peer_as = ? "
                "WHERE group_name = ? AND peer_address = ? AND dev_num = ?",
                number_of(s.extra_value), s.group, s.value, dev);
    }
    // A parameter not matched above, or a neighbour with another sixth word, stores nothing but is
    // still accepted.
    return true;
}

void clear_bgp(Simulation& sim, const std::string& what) {
    const std::int64_t dev = current_device_number(sim);
    // Any other word clears nothing.
    if (what == "table") {
        sim.db.run("DELETE FROM BGP_details_temp WHERE dev_num = ?", dev);
        sim.db.run("DELETE FROM BGP_details_pmt WHERE dev_num = ?", dev);
    } else if (what == "neighbor") {
        sim.db.run("DELETE FROM BGP_negdetails_pmt WHERE dev_num = ?", dev);
        sim.db.run("DELETE FROM BGP_negdetails_temp WHERE dev_num = ?", dev);
    }
}

}  // namespace trallis
