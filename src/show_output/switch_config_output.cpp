/*
 * Renders a switch's configuration. braced_device_config copies the device's block of the
 * committed text, and its per-line callback inserts the VLAN unit blocks ahead of the "me0{" line.
 * When that block closes, the VLANs, spanning-tree, per-VLAN spanning-tree and PoE blocks follow,
 * then the final brace. Every reader keys its rows by current_device_number, so all follow the
 * active device.
 */
#include "show_output/switch_config_output.h"

#include <string>

#include "platform/text_util.h"
#include "show_output/router_config_output.h"
#include "show_output/switch_config_blocks.h"
#include "show_output/show_text.h"
#include "simulation/simulation.h"
#include "simulation/device_lookup.h"

namespace trallis {

namespace {

// Counts the active switch's VLAN rows to size the reservation; 0 when the query yields no row.
std::size_t vlan_count(Simulation& sim) {
    auto row = sim.db.query_one("SELECT count(*) FROM vlan_details_pmt WHERE dev_ref = ?",
                                current_device_number(sim));
    return row ? static_cast<std::size_t>(row->integer(std::size_t{0})) : 0;
}

}  // namespace

void append_vlan_units_config(Simulation& sim, std::string& out) {
    // Rows with unit number 0 are skipped, and rowid order keeps the table's entry order.
    for (const DbRow& r : sim.db.query(
             "SELECT logical_interface_number, address FROM vlan_details_pmt "
             "WHERE dev_ref = ? AND logical_interface_number <> 0 ORDER BY rowid",
             current_device_number(sim))) {
        // Each closing brace stands one column left of its opening line, e.g. "vlan{" at 11 and
        // its "}" at 10.
        append_indented(out, 11, "vlan{");
        append_indented(out, 16, "unit ", r.text(std::size_t{0}), "{");
        append_indented(out, 21, "family inet{");
        append_indented(out, 25, "address = ", r.text(std::size_t{1}));
        append_indented(out, 20, "}");
        append_indented(out, 15, "}");
        append_indented(out, 10, "}");
    }
}

void append_vlans_config(Simulation& sim, std::string& out) {
    // The column indices below follow this SELECT order (0 vlan_id to 6 l3interface); the lines
    // are written sorted by keyword instead.
    for (const DbRow& r : sim.db.query(
             "SELECT vlan_id, vlan_name, primary_vlanname, vlan_range, description, "
             "mac_table_aging, l3interface FROM vlan_details_pmt WHERE dev_ref = ? ORDER BY rowid",
             current_device_number(sim))) {
        // Each VLAN gets its own "vlans{" wrapper, so three VLANs give three blocks.
        append_indented(out, 6, "vlans{");
        append_indented(out, 11, r.text(std::size_t{1}), "{");
        append_indented(out, 15, "description = ", r.text(std::size_t{4}));
        append_indented(out, 15, "l3-interface = ", r.text(std::size_t{6}));
        append_indented(out, 15, "mac-table-aging-time = ", r.text(std::size_t{5}));
        append_indented(out, 15, "primary-vlan = ", r.text(std::size_t{2}));
        append_indented(out, 15, "vlan-id = ", r.text(std::size_t{0}));
        append_indented(out, 15, "vlan-range = ", r.text(std::size_t{3}));
        append_indented(out, 10, "}");
        append_indented(out, 5, "}");
    }
}

void render_switch_config(Simulation& sim, std::string& out) {
    auto each = [&sim](std::string_view line, std::string& converted) {
        // Both tests must hold: "Begin" in the raw line and "me0{" as the trimmed converted line.
        if (line.find("Begin") != std::string_view::npos && trim_blanks(converted) == "me0{") {
            // The VLAN units stand just before the management interface; their
            // text ends with a line end, which leaves one empty line between.
            std::string units;
            append_vlan_units_config(sim, units);
            // A switch with no unit VLAN gets no insertion and no empty line.
            if (!units.empty()) converted.insert(0, units + std::string(kCrLf));
        }
    };
    // Room for the whole output: the block, the VLANs (both lists) and the
    // blocks from the tables.
    auto reserve = [&](std::size_t block) {
        // Example: a 8000-byte block, 3 VLANs and 2000 bytes of table blocks add
        // 8000+2000+1536+2000+4096 = 17632 bytes of room.
        out.reserve(out.size() + block + block / 4 + vlan_count(sim) * 512 +
                    switch_blocks_size(sim) + 4096);
    };
    // An unclosed block ends the output at the copied text.
    if (!braced_device_config(sim, out, each, reserve).closed) return;
    out += kCrLf;
    append_vlans_config(sim, out);
    out += kCrLf;
    append_stp_config(sim, out);
    // The table blocks end without a line end, so each CR LF ends the previous block's "}" line.
    out += kCrLf;
    append_vstp_config(sim, out);
    out += kCrLf;
    append_poe_config(sim, out);
    out += kCrLf;
    out += "}";
}

}  // namespace trallis
