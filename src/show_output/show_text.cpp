/*
 * Provides shared column padding and looks up the active device's hardware model by the device's
 * name.
 */
#include "show_output/show_text.h"

#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/table_families.h"

namespace trallis {

void append_padded(std::string& out, std::string_view value, std::size_t width) {
    out += value;
    // Only a shorter value is padded: "ge-0/0/1" (8 characters) at width 12 gets four blanks.
    if (value.size() < width) out.append(width - value.size(), ' ');
}

std::string padded(std::string_view value, std::size_t width) {
    std::string out;
    append_padded(out, value, width);
    return out;
}

std::string hardware_model(Simulation& sim) {
    // The model row is joined through the device's number; with several matches, the lowest rowids
    // win.
    auto row = sim.db.query_one(
        "SELECT devmodel_info.devmodel_name FROM devmodel_info "
        "JOIN dev_names ON dev_names.dev_num = devmodel_info.devmodel_id "
        "WHERE dev_names.dev_name = ? ORDER BY devmodel_info.rowid, dev_names.rowid",
        sim.device.cur_devname);
    return row ? row->text(std::size_t{0}) : default_router_model(sim.db);
}

}  // namespace trallis
