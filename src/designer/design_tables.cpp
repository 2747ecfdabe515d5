/*
 * Reads the placed devices from the hostnames table joined with the model table, in host_id order;
 * looking up one host scans that whole list.
 */
#include "designer/design_tables.h"

#include "platform/text_util.h"

namespace trallis::designer {

std::vector<PlacedDevice> placed_devices(Database& db) {
    std::vector<PlacedDevice> out;
    // The inner join leaves out a hostname whose devtempid matches no model row.
    for (const DbRow& r : db.query(
             "SELECT devicetemplate.device, hostnames.hostname, hostnames.xpos, hostnames.ypos "
             "FROM devicetemplate INNER JOIN hostnames ON devicetemplate.Sno = hostnames.devtempid "
             "ORDER BY hostnames.host_id"))
        out.push_back({r.text(0), r.text(1), static_cast<int>(r.integer(2)),
                       static_cast<int>(r.integer(3))});
    return out;
}

std::optional<PlacedDevice> placed_device(Database& db, const std::string& host) {
    // Names are compared ignoring case, so the first of two hosts differing only in case is
    // returned.
    for (PlacedDevice& d : placed_devices(db))
        if (iequals(d.host, host)) return std::move(d);
    return std::nullopt;
}

}  // namespace trallis::designer
