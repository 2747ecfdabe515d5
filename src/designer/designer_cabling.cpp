// The designer's cables: a connector dragged onto a device, the far end
// picked, the interfaces chosen, and the labels of a new cable.
#include "designer/designer.h"

#include "designer/cable_dialogs.h"
#include "simulation/simulation.h"

namespace trallis::designer {

namespace {

constexpr std::string_view kNoFreeInterfaces = "There are no free interfaces for this device";

}  // namespace

// ---- cabling -----------------------------------------------------------------

std::vector<std::string> Designer::free_interfaces(const std::string& host) {
    std::vector<std::string> names;
    for (const DbRow& r :
         sim_.db.query("SELECT mediatype FROM IP_Info WHERE hostname = ? AND connected = 0 AND "
                       "media_cat = ? AND todevice <> 'NA' ORDER BY rowid",
                       host, cable_category_))
        names.push_back(r.text(0));
    return names;
}

void Designer::start_cable(const std::string& connector, double x, double y) {
    // A connector dropped while a cable is being drawn starts nothing: the
    // cable being drawn has no interface rows yet.
    if (cable_drawing_) return;
    pointer_ = Pointer::normal;
    const auto device = device_at(x, y);
    if (!device) return;
    const Connector c = *connector_of(connector);
    cable_category_ = std::string(c.category);
    cable_from_host_ = cable_to_host_ = device->host;
    auto names = free_interfaces(cable_from_host_);
    if (names.empty()) {
        prompts_.message(std::string(kNoFreeInterfaces), "", Icon::critical);
        return;
    }
    InterfacePicker picker(prompts_, std::move(names));
    dialogs_.pick_interface(picker);
    if (!picker.chosen()) return;
    cable_from_if_ = *picker.chosen();
    drawing_ = CableLine{whole(x), whole(y), device->x + 35, device->y + 20, c.colour, c.width};
    cable_drawing_ = true;
    show_cables();
}

bool Designer::improper_selection() {
    const Answer a = prompts_.ask(
        "Please select the appropriate place to make the Connection.\r\n"
        "Click on Cancel to cancel this connection",
        "Improper Selection", Icon::none, Buttons::ok_cancel);
    if (a != Answer::cancel) return false;
    give_up_cable();
    return true;
}

void Designer::give_up_cable() {
    if (!cable_drawing_) return;
    cable_drawing_ = false;
    drawing_.reset();
    show_cables();
}

void Designer::pick_far_end(double x, double y) {
    if (const auto far = device_at(x, y, cable_from_host_)) {
        cable_to_host_ = far->host;
        auto names = free_interfaces(cable_to_host_);
        if (!names.empty()) {
            cable_drawing_ = false;
            InterfacePicker picker(prompts_, std::move(names));
            dialogs_.pick_interface(picker);
            if (!picker.chosen()) {
                cable_drawing_ = true;  // the line keeps following the pointer
                return;
            }
            pointer_ = Pointer::normal;
            finish_cable(*picker.chosen());
            return;
        }
        prompts_.message(std::string(kNoFreeInterfaces), "", Icon::critical);
    }
    pointer_ = Pointer::normal;
    improper_selection();
}

// The two rows and both labels are written together; a cable whose rows
// cannot be written is given up, so no line stands without its rows.
void Designer::finish_cable(const std::string& far_if) {
    CableLine line = *drawing_;
    line.x2 = press_x_;
    line.y2 = press_y_;
    drawing_.reset();
    cables_.push_back(line);
    const int cable = static_cast<int>(cables_.size());
    try {
        Transaction t(sim_.db);
        // A label position of 0 across means no label: each end gets one,
        // placed by the drawing below.
        const char* sql =
            "UPDATE IP_Info SET todevice = ?, tointerface = ?, lineno = ?, connected = 1, "
            "label_x = 1, label_y = 0 WHERE hostname = ? AND mediatype = ?";
        sim_.db.run(sql, cable_from_host_, cable_from_if_, cable, cable_to_host_, far_if);
        sim_.db.run(sql, cable_to_host_, far_if, cable, cable_from_host_, cable_from_if_);
        repaint();
        t.commit();
    } catch (...) {
        cables_.pop_back();
        throw;
    }
}

}  // namespace trallis::designer
