// The designer's moves: a device dragged to a new place, its cables' ends
// and labels following it.
#include "designer/designer.h"

#include "simulation/simulation.h"

namespace trallis::designer {

void Designer::move_device(double x, double y) {
    moving_device_ = move_armed_ = false;
    pointer_ = Pointer::normal;
    // A move that fails puts the lines back, as its transaction puts the
    // tables back.
    const std::vector<CableLine> before = cables_;
    try {
        move_device_ends(x, y);
    } catch (...) {
        cables_ = before;
        throw;
    }
}

void Designer::move_device_ends(double x, double y) {
    const auto old = placed_device(sim_.db, sel_hostname_);
    if (!old) return;
    Transaction t(sim_.db);
    const Point from{old->x, old->y}, to{whole(x), whole(y)};
    // Only the cables of the moved device: an end of another device's cable
    // that happens to lie under its icon stays where it is.
    for (const DbRow& r : sim_.db.query(
             "SELECT lineno, todevice FROM IP_Info WHERE hostname = ? AND lineno > 0", old->host)) {
        const int cable = static_cast<int>(r.integer(0));
        const auto far = placed_device(sim_.db, r.text(1));
        if (cable < 1 || cable > static_cast<int>(cables_.size()) || !far) continue;
        CableLine& line = cables_[cable - 1];
        follow_device(from, to, {far->x, far->y}, line.x1, line.y1, line.x2, line.y2);
    }
    sim_.db.run("UPDATE hostnames SET xpos = ?, ypos = ? WHERE hostname = ?", to.x, to.y,
                old->host);
    // The redraw places the labels anew; they are part of the move.
    repaint();
    t.commit();
}

}  // namespace trallis::designer
