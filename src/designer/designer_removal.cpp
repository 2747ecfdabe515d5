// The designer's removals: a cable, a connection chosen from a device's
// menu, or a device with its cables.
#include "designer/designer.h"

#include "designer/cable_dialogs.h"
#include "simulation/simulation.h"

namespace trallis::designer {

// ---- removal -----------------------------------------------------------------

// Frees an interface row of a removed cable.
void Designer::free_interface(const std::string& host, const std::string& iface) {
    sim_.db.run(
        "UPDATE IP_Info SET connected = 0, todevice = 'UA', tointerface = 'UA', "
        "lineno = 0, label_x = 0, label_y = 0 WHERE hostname = ? AND mediatype = ?",
        host, iface);
}

// The cables above a removed one move down one number in the tables.
void Designer::renumber_cables_above(int cable) {
    sim_.db.run("UPDATE IP_Info SET lineno = lineno - 1 WHERE lineno > ?", cable);
}

// Takes cable `cable`'s line away; the lines above it move down one number.
void Designer::drop_cable(int cable) {
    if (cable >= 1 && cable <= static_cast<int>(cables_.size()))
        cables_.erase(cables_.begin() + cable - 1);
}

// The tables first, the line once they are written: a failure on the way
// leaves both as they were.
void Designer::remove_cable(const std::string& host, const std::string& iface) {
    auto row = sim_.db.query_one(
        "SELECT todevice, tointerface, lineno FROM IP_Info WHERE hostname = ? AND mediatype = ?",
        host, iface);
    if (!row) return;
    const int cable = static_cast<int>(row->integer(2));
    Transaction t(sim_.db);
    free_interface(host, iface);
    free_interface(row->text(0), row->text(1));
    if (cable > 0) renumber_cables_above(cable);
    t.commit();
    if (cable > 0) drop_cable(cable);
}

void Designer::remove_connection() {
    guarded([&] {
        std::vector<std::string> names;
        for (
            const DbRow& r : sim_.db.query(
                "SELECT mediatype FROM IP_Info WHERE hostname = ? AND connected <> 0 ORDER BY rowid",
                sel_hostname_))
            names.push_back(r.text(0));
        const std::string host = sel_hostname_;
        RemoveConnectionDialog dialog(prompts_, boundary(), std::move(names),
                                      [&](const std::string& iface) { remove_cable(host, iface); });
        dialogs_.remove_connections(dialog);
        repaint();
    });
}

// The device chosen by its menu, found by its name.
void Designer::do_remove_device() {
    const std::string host = sel_hostname_;
    // The lines follow once the tables are written, cable by cable in the
    // order the tables lost them.
    std::vector<int> dropped;
    Transaction t(sim_.db);
    while (auto r = sim_.db.query_one(
               "SELECT lineno, todevice, tointerface FROM IP_Info WHERE hostname = ? AND "
               "connected <> 0 AND lineno <> 0 ORDER BY lineno LIMIT 1",
               host)) {
        const int cable = static_cast<int>(r->integer(0));
        free_interface(r->text(1), r->text(2));
        sim_.db.run("DELETE FROM IP_Info WHERE hostname = ? AND lineno = ?", host, cable);
        renumber_cables_above(cable);
        dropped.push_back(cable);
    }
    sim_.db.run("DELETE FROM IP_Info WHERE hostname = ?", host);
    sim_.db.run("DELETE FROM hostnames WHERE hostname = ?", host);
    // A removed switch takes its MAC address with it: a stale address could
    // still win a spanning-tree election in the exported network.
    sim_.db.run("DELETE FROM switch_macaddr WHERE dev_name = ?", host);
    t.commit();
    for (int cable : dropped) drop_cable(cable);
    prompts_.message("The device and all its connections have been removed successfully",
                     "Device Removal Success", Icon::none);
    if (!sim_.db.query_one("SELECT hostname FROM hostnames")) {
        network_designed_ = false;
        router_count_ = switch_count_ = pc_count_ = 0;
    }
}

void Designer::remove_device() {
    guarded([&] {
        if (prompts_.ask("Are you sure you want to remove the Device", "Confirm Remove Device",
                         Icon::question, Buttons::yes_no) == Answer::yes)
            do_remove_device();
        repaint();
    });
}

}  // namespace trallis::designer
