// The designer's moves: a device dragged to a new place, its cables' ends
// and labels following it.
#include "designer/designer.h"

#include <cassert>

#include "simulation/simulation.h"

namespace trallis::designer {

namespace fs = std::filesystem;

// ---- moves -------------------------------------------------------------------

void Designer::move_device(double x, double y) {
    moving_device_ = move_armed_ = false;
    pointer_ = Pointer::normal;
    // The lines live only here: a move that fails puts them back, as its
    // transaction puts the tables back.
    const std::vector<CableLine> before = canvas_.lines;
    try {
        move_device_ends(x, y);
    } catch (...) {
        canvas_.lines = before;
        throw;
    }
}

void Designer::move_device_ends(double x, double y) {
    assert(sel_device_index_ >= 0 && sel_device_index_ < static_cast<int>(positions_.size()));
    const PositionRow old = positions_[sel_device_index_];
    const int nx = whole(x), ny = whole(y);
    Transaction t(sim_.db);
    // Only the cables of the moved device: an end of another device's cable
    // that happens to lie under its icon stays where it is.
    for (const DbRow& r :
         sim_.db.query("SELECT lineno FROM IP_Info WHERE hostname = ? AND lineno > 0", old.host)) {
        const int cable = static_cast<int>(r.integer(0));
        if (cable < 1 || cable > cable_count()) continue;
        CableLine& line = canvas_.lines[cable - 1];
        follow_icon(old.x, old.y, x, y, line.x1, line.y1, line.x2, line.y2);
    }
    sim_.db.run("UPDATE hostnames SET xpos = ?, ypos = ? WHERE hostname = ?", nx, ny,
                sel_hostname_);
    // The redraw places the labels anew; they are part of the move.
    repaint();
    t.commit();
    positions_[sel_device_index_] = {nx, ny, drag_model_, sel_hostname_};
}

}  // namespace trallis::designer
